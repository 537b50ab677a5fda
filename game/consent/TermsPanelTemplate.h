// TermsPanelTemplate — the template of the game's terms panel, built with the UI kit: a dim
// backdrop over the whole screen that takes every touch, and a card with a title, what we ask
// and why, "Accept", "Privacy policy" and "Terms of use". Places are ScreenLayout::Terms.
//
// Object names, for tests: TermsPanel/Card/Accept, …/Privacy, …/Terms, …/Title, …/Text.
// The template lives in the active scene's template store (destroyed with that scene).
#pragma once

#include <string>

namespace engine {
class Runtime;
}
namespace game {
class UiKit;
}

namespace Tarnwick {

class UITermsPanel;

class TermsPanelTemplate {
public:
    static constexpr const char* kName = "TermsPanel";
    static constexpr const char* kTitle = "Before you start";
    static constexpr const char* kText =
        "Rushline is free and shows ads. To play, please accept our terms of use and our "
        "privacy policy: what the game keeps on this device, and that nothing leaves it "
        "without your consent.";

    /// A new template whose privacy buttons open `privacyLink`.
    static UITermsPanel* Build(const game::UiKit& kit, const std::string& privacyLink);
    /// The same with a kit of its own (a scene that has none).
    static UITermsPanel* Build(engine::Runtime& runtime, const std::string& privacyLink);
};

}  // namespace Tarnwick
