// SampleAdControl — what the two sample controls (AdButton, InterstitialButton) share: the
// button of their own object, bound to `OnClick` at start, disabled while an advertisement runs
// and enabled again when it ends.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
}

namespace Tarnwick {

class SampleAdControl : public engine::Component {
public:
    void Start() override;
    virtual void OnClick() = 0;

protected:
    void SetButtonEnabled(bool enabled) const;
    /// The button, for a callback that may outlive the control.
    engine::Ref<engine::Button> ButtonRef() const { return m_button; }

private:
    engine::Ref<engine::Button> m_button;
};

}  // namespace Tarnwick
