// BasePopup — the base of every modal window of the game: a scene object under the popup root,
// hidden until shown through `Popup::Show<T>()`.
//
// At creation the close button `m_Close` is bound to the virtual `Close`, so a popup that
// overrides Close gets its own behaviour from the button too. Each time the popup becomes
// visible `OnShown` runs, which refreshes it through `UpdateView`, and its title is handed to the
// platform's screen reader (Platform::Announce). `Close` hides the popup's
// object and then raises `Closed`, the event the popup root unwinds its stack on.
//
// `Closed` belongs to the run (ShellSession): it outlives the reload of the game scene, so
// whoever subscribes must unsubscribe when destroyed (the popup root does).
//
// Frame phase: Awake (binding), OnEnable (shown); Close runs in the phase that calls it, usually
// Input with a click.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiEvent.h"
#include "game/ui/UiKit.h"

namespace engine {
class Runtime;
}

namespace game {

class BasePopup : public engine::Component {
public:
    /// Where the kit puts a popup's title (UiKit::Popup).
    static constexpr const char* kTitlePath = "Panel/Title";

    /// The popup's close button (may be empty).
    engine::Ref<engine::Button> m_Close;

    /// Raised after any popup of `runtime` closed.
    static engine::Event<>& Closed(engine::Runtime& runtime);

    /// Makes the frame the kit built (UiKit::Popup) a popup of type P: the component goes on its
    /// root, bound to its close button.
    template <class P>
    static P& Attach(const PopupFrame& frame) {
        P* popup = frame.root->AddComponent<P>();
        popup->m_Close = engine::Ref<engine::Button>(frame.close);
        return *popup;
    }

    BasePopup() = default;
    /// A copy (instantiation) keeps the references, not the listeners of the original.
    BasePopup(const BasePopup& other) : engine::Component(other), m_Close(other.m_Close) {}

    /// Hides the popup, then raises Closed.
    virtual void Close();
    /// Refreshes what the popup shows; runs each time it becomes visible.
    virtual void UpdateView() {}

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void RemapReferences(const engine::CloneMap& map) override;

protected:
    /// Runs each time the popup becomes visible: UpdateView.
    virtual void OnShown();
    /// Adds `listener` to `button`'s click and remembers it, so it is removed on destroy.
    void Listen(const engine::Ref<engine::Button>& button, std::function<void()> listener);

private:
    struct Binding {
        engine::Ref<engine::Button> button;
        engine::ListenerId id;
    };
    void AnnounceTitle();

    std::vector<Binding> bindings_;
};

}  // namespace game
