/*
 * Builds the terms panel as a template object: a full-screen backdrop at the root, a card on it,
 * and the texts and buttons on the card. The panel component gets references to the buttons here
 * and binds their clicks later, in its own Awake. The overload that takes a runtime only makes a
 * kit and hands over to the other one.
 */
#include "game/consent/TermsPanelTemplate.h"

#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/consent/UITermsPanel.h"
#include "game/ui/UiKit.h"

namespace Tarnwick {

UITermsPanel* TermsPanelTemplate::Build(const game::UiKit& kit, const std::string& privacyLink) {
    using L = game::ScreenLayout::Terms;
    using game::Palette;
    engine::GameObject* root = kit.Runtime().CreateTemplate(kName);
    root->AddComponent<engine::RectTransform>()->Stretch();
    game::UiKit::Fill(*root, Palette::kBackdrop);  // nothing of the game takes a touch meanwhile
    engine::GameObject& card =
        kit.Panel("Card", *root, L::kCard, Palette::kPopupPanel).GetGameObject();
    kit.Text("Title", card, L::kTitle, {.font = L::kTitleFont, .color = Palette::kInk}, kTitle);
    kit.Text("Text", card, L::kText, {.font = L::kTextFont, .color = Palette::kBody}, kText);
    // On the root and not on the card: UITermsPanel::Hide destroys the component's own object, so
    // the backdrop has to go with it.
    auto* panel = root->AddComponent<UITermsPanel>();
    panel->AcceptButton = engine::Ref<engine::Button>(
        &kit.Button("Accept", card, L::kAccept, Palette::kPrimary, "Accept and play"));
    panel->PrivacyButton = engine::Ref<engine::Button>(&kit.Button(
        "Privacy", card, L::kPrivacy, Palette::kSecondary, "Privacy policy", L::kLinkFont));
    panel->TermsButton = engine::Ref<engine::Button>(
        &kit.Button("Terms", card, L::kTerms, Palette::kSecondary, "Terms of use", L::kLinkFont));
    // May be empty; both link buttons then ignore clicks.
    panel->PrivacyLink = privacyLink;
    return panel;
}

UITermsPanel* TermsPanelTemplate::Build(engine::Runtime& runtime, const std::string& privacyLink) {
    return Build(game::UiKit::Create(runtime), privacyLink);
}

}  // namespace Tarnwick
