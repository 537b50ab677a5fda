/*
 * Builds a modal consent form and turns its button presses into calls to two handlers. The
 * constructor lays a backdrop over the given canvas, puts a card on it and fills the card from the
 * settings and texts; the three answer buttons all lead to `Answer`, the link to its own handler.
 * The listeners capture `this`, so the dialog must stay at one address while its objects exist.
 * The result handler may destroy the dialog during the press, which is why handlers are run from
 * copies.
 */
#include "sdk/consent/ConsentDialog.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "sdk/common/OverlayPalette.h"
#include "sdk/common/OverlayUi.h"
#include "sdk/consent/ConsentSettings.h"

namespace consentsvc {
namespace {

using engine::Color;
using engine::Vector2;
using sdkcommon::RectPlacement;

// [SECTION] layout, canvas units
constexpr Color kBackdrop{0.0f, 0.0f, 0.0f, 0.65f};
using P = sdkcommon::OverlayPalette;
constexpr Vector2 kCardSize{940.0f, 1180.0f};
// These points serve as anchor and pivot at once through `RectPlacement::At`, so offsets from the
// top are negative and offsets from the bottom positive.
constexpr Vector2 kTop{0.5f, 1.0f};
constexpr Vector2 kBottom{0.5f, 0.0f};
constexpr Vector2 kTopRight{1.0f, 1.0f};
constexpr Vector2 kButtonSize{780.0f, 136.0f};
constexpr Vector2 kCloseSize{190.0f, 84.0f};
constexpr float kTitleY = -150.0f;
constexpr Vector2 kTitleSize{760.0f, 100.0f};
constexpr float kTextY = -250.0f;
constexpr Vector2 kTextSize{820.0f, 440.0f};
// Heights of the lower edges above the card's bottom. The decline button covers 200 to 336 and the
// consent button starts at 360, a gap of 24; the link covers 70 to 150. A change to `kButtonSize`
// shifts these gaps.
constexpr float kConsentY = 360.0f;
constexpr float kDeclineY = 200.0f;
constexpr float kLinkY = 70.0f;
constexpr Vector2 kLinkSize{500.0f, 80.0f};

}  // namespace

ConsentDialog::ConsentDialog(engine::Runtime& runtime, engine::Canvas& canvas,
                             const ConsentSettings& settings, const Texts& texts,
                             std::function<void(ConsentChoice)> onResult,
                             std::function<void()> onPrivacyPolicy)
    : rt_(runtime), onResult_(std::move(onResult)), onPrivacyPolicy_(std::move(onPrivacyPolicy)) {
    const sdkcommon::OverlayUi ui(rt_);
    engine::Image* backdrop =
        ui.Panel(&canvas.GetGameObject(), "ConsentDialog", RectPlacement::Stretch(), kBackdrop);
    // The backdrop is the root of everything built here, so destroying it takes the card and
    // buttons along and leaves the canvas for the next dialog.
    root_ = engine::Ref<engine::GameObject>(&backdrop->GetGameObject());
    engine::GameObject* card = &ui.Panel(&backdrop->GetGameObject(), "Card",
                                         RectPlacement::At({0.5f, 0.5f}, {}, kCardSize), P::kLight,
                                         engine::SpriteShape::RoundedRectangle, 48.0f)
                                    ->GetGameObject();

    ui.Text(card, "Title", RectPlacement::At(kTop, {0.0f, kTitleY}, kTitleSize), texts.title, 64.0f,
            P::kInk);
    engine::TextLabel* body =
        ui.Text(card, "Text", RectPlacement::At(kTop, {0.0f, kTextY}, kTextSize), texts.body, 44.0f,
                P::kInk);
    body->vertical = engine::TextAlignV::Top;

    // Makes one listener per button, each with its own copy of the choice.
    const auto answer = [this](ConsentChoice choice) { return [this, choice] { Answer(choice); }; };
    ui.Button(card, "Consent", RectPlacement::At(kBottom, {0.0f, kConsentY}, kButtonSize),
              settings.consentButton, 52.0f, P::kPrimary, Color::White())
        ->onClick.AddListener(answer(ConsentChoice::Granted));
    ui.Button(card, "Decline", RectPlacement::At(kBottom, {0.0f, kDeclineY}, kButtonSize),
              settings.declineButton, 52.0f, P::kSecondary, P::kInk)
        ->onClick.AddListener(answer(ConsentChoice::Denied));
    ui.Button(card, "Close", RectPlacement::At(kTopRight, {-36.0f, -36.0f}, kCloseSize),
              settings.closeButton, 40.0f, P::kSecondary, P::kInk)
        ->onClick.AddListener(answer(ConsentChoice::None));
    if (!settings.privacyPolicyUrl.empty()) {
        ui.Button(card, "PrivacyPolicy", RectPlacement::At(kBottom, {0.0f, kLinkY}, kLinkSize),
                  "Privacy policy", 40.0f, Color::Clear(), P::kPrimary)
            ->onClick.AddListener([this] {
                // The local copy keeps the function alive should the handler destroy the dialog;
                // an empty handler makes the link do nothing.
                if (std::function<void()> open = onPrivacyPolicy_) {
                    open();
                }
            });
    }
}

ConsentDialog::~ConsentDialog() {
    // The reference can be empty if the object was already destroyed elsewhere, for instance along
    // with its canvas.
    if (engine::GameObject* root = root_.Get()) {
        rt_.Destroy(root);
    }
}

void ConsentDialog::Answer(ConsentChoice choice) const {
    // The handler destroys this dialog: run a copy.
    if (std::function<void(ConsentChoice)> result = onResult_) {
        // `this` may be gone once the call returns, so no member may be touched after it.
        result(choice);
    }
}

}  // namespace consentsvc
