// LoadingTextAnimation — the loading screen's caption: "Loading" followed by no, one, two and
// three dots, changing every `m_Period` seconds of game time, starting with no dots on the first
// frame.
//
// Frame phase: Update. Without a text label it only counts.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class TextLabel;
}

namespace game {

class LoadingTextAnimation : public engine::Component {
public:
    static constexpr const char* kCaption = "Loading";
    static constexpr int kMaxDots = 3;

    // ---- set in the scene ----------------------------------------------------------------------
    float m_Period = 0.5f;  ///< seconds of game time between two captions
    engine::Ref<engine::TextLabel> m_Text;

    void Update() override;

private:
    std::string m_Sb;
    float m_NextAnimTime = 0.0f;
    int m_DotsCounts = 0;
};

}  // namespace game
