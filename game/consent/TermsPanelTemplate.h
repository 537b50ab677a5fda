// TermsPanelTemplate — a plain template of the terms panel, until the game's UI kit gives it
// its real look: a dim backdrop over the whole screen that takes every touch, a card with a
// title, a short text, "Accept", "Privacy policy" and "Terms of use".
//
// Object names, for tests: TermsPanel/Card/Accept, …/Privacy, …/Terms, …/Title, …/Text.
// The template lives in the active scene's template store (destroyed with that scene).
#pragma once

#include <string>

namespace engine {
class Runtime;
}

namespace Tarnwick {

class UITermsPanel;

class TermsPanelTemplate {
public:
    static constexpr const char* kName = "TermsPanel";

    /// A new template whose privacy buttons open `privacyLink`.
    static UITermsPanel* Build(engine::Runtime& runtime, const std::string& privacyLink);
};

}  // namespace Tarnwick
