#include "game/consent/TermsPanelTemplate.h"

#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/consent/UITermsPanel.h"
#include "sdk/common/OverlayPalette.h"
#include "sdk/common/OverlayUi.h"

namespace Tarnwick {
namespace {

using sdkcommon::OverlayPalette;
using sdkcommon::RectPlacement;

constexpr engine::Color kBackdrop{0.0f, 0.0f, 0.0f, 0.6f};
constexpr engine::Vector2 kCardSize{920.0f, 860.0f};
constexpr engine::Vector2 kButtonSize{640.0f, 120.0f};
constexpr engine::Vector2 kLinkSize{360.0f, 96.0f};

engine::Button* AddButton(const sdkcommon::OverlayUi& ui, engine::GameObject* card,
                          const char* name, float x, float y, engine::Vector2 size,
                          const char* caption, engine::Color fill, engine::Color text) {
    return ui.Button(card, name, RectPlacement::At({0.5f, 0.0f}, {x, y}, size), caption, 40.0f,
                     fill, text);
}

}  // namespace

UITermsPanel* TermsPanelTemplate::Build(engine::Runtime& runtime, const std::string& privacyLink) {
    const sdkcommon::OverlayUi ui(runtime);
    engine::GameObject* root = runtime.CreateTemplate(kName);
    auto* rect = root->AddComponent<engine::RectTransform>();
    rect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect->sizeDelta = {};
    ui.Panel(root, "Backdrop", RectPlacement::Stretch(), kBackdrop);
    engine::GameObject* card =
        &ui.Panel(root, "Card", RectPlacement::At({0.5f, 0.5f}, {}, kCardSize),
                  OverlayPalette::kLight, engine::SpriteShape::RoundedRectangle, 32.0f)
             ->GetGameObject();
    ui.Text(card, "Title", RectPlacement::At({0.5f, 1.0f}, {0.0f, -90.0f}, {820.0f, 100.0f}),
            "Before you start", 56.0f, OverlayPalette::kInk);
    ui.Text(card, "Text", RectPlacement::At({0.5f, 1.0f}, {0.0f, -200.0f}, {820.0f, 260.0f}),
            "Rushline shows ads. Please accept our terms of use and privacy policy to play.", 38.0f,
            OverlayPalette::kInk);
    auto* panel = root->AddComponent<UITermsPanel>();
    panel->AcceptButton = AddButton(ui, card, "Accept", 0.0f, 260.0f, kButtonSize, "Accept",
                                    OverlayPalette::kPrimary, OverlayPalette::kLight);
    panel->PrivacyButton =
        AddButton(ui, card, "Privacy", -200.0f, 100.0f, kLinkSize, "Privacy policy",
                  OverlayPalette::kSecondary, OverlayPalette::kInk);
    panel->TermsButton = AddButton(ui, card, "Terms", 200.0f, 100.0f, kLinkSize, "Terms of use",
                                   OverlayPalette::kSecondary, OverlayPalette::kInk);
    panel->PrivacyLink = privacyLink;
    return panel;
}

}  // namespace Tarnwick
