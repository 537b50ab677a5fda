// ConsentDialog — the consent service's form on its own canvas: the consent form and the
// privacy-options form share this layout.
//
// What it is for: a dim backdrop over the whole screen that takes every touch, and a card with
// the title, the text, the buttons "Consent" and "Do not consent", a "Close" control and, when
// a privacy policy address is set, a "Privacy policy" link. Object names, for tests:
// ConsentCanvas/ConsentDialog/Card/Consent, .../Decline, .../Close, .../PrivacyPolicy,
// .../Title, .../Text. A button press calls `onResult` with the choice (None for Close); the
// link calls `onPrivacyPolicy`.
//
// Frame phase: built by the ConsentService; its buttons answer in the Input phase. Destroying
// the dialog removes it.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "sdk/consent/ConsentTypes.h"

namespace engine {
class Canvas;
}

namespace consentsvc {

struct ConsentSettings;

class ConsentDialog {
public:
    struct Texts {
        std::string title;
        std::string body;
    };
    ConsentDialog(engine::Runtime& runtime, engine::Canvas& canvas, const ConsentSettings& settings,
                  const Texts& texts, std::function<void(ConsentChoice)> onResult,
                  std::function<void()> onPrivacyPolicy);
    ConsentDialog(const ConsentDialog&) = delete;
    ConsentDialog& operator=(const ConsentDialog&) = delete;
    ~ConsentDialog();

private:
    void Answer(ConsentChoice choice) const;

    engine::Runtime& rt_;
    engine::Ref<engine::GameObject> root_;
    std::function<void(ConsentChoice)> onResult_;
    std::function<void()> onPrivacyPolicy_;
};

}  // namespace consentsvc
