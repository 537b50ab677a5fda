/*
 * Builds the start scene: a loading screen on each load, and the long-lived advertising and
 * analytics objects when this runtime has none yet. The screen comes first because the terms flow
 * on the advertising object takes the screen's rectangle as the parent of its panel. Both
 * long-lived objects are put together while inactive and switched on as the last step. Whether
 * they exist is asked of their manager classes, not of the scene.
 */
#include "game/scenes/LoadingScene.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/AdsManager.h"
#include "game/ads/MediationComp.h"
#include "game/ads/TarnwickCustomSettings.h"
#include "game/analytics/AnalyticsManager.h"
#include "game/analytics/AttributionComp.h"
#include "game/analytics/EventAnalyticsComp.h"
#include "game/analytics/PlaytimeDataSaver.h"
#include "game/analytics/RevenueAnalyticsComp.h"
#include "game/analytics/SocialSdkManager.h"
#include "game/consent/TermsAndPrivacyPolicyFlow.h"
#include "game/consent/TermsPanelTemplate.h"
#include "game/consent/UITermsPanel.h"
#include "game/progress/LoadingGameMode.h"
#include "game/progress/LoadingTextAnimation.h"
#include "game/ui/UiKit.h"

namespace game {
namespace {

// Returns the canvas object, which carries the caption animation and the loading mode as well, so
// that the terms panel can be attached to the same canvas.
engine::GameObject& BuildScreen(const UiKit& kit) {
    using L = ScreenLayout::Loading;
    engine::GameObject& canvas =
        kit.Canvas(LoadingScene::kCanvas, ScreenLayout::Sorting::kLoading).GetGameObject();
    UiKit::Fill(kit.Stretched("Back", canvas), Palette::kHeaderBackground);
    kit.Text("Title", canvas, L::kTitle, {.font = L::kTitleFont}, "Rushline");
    engine::TextLabel& caption =
        kit.Text("Caption", canvas, L::kCaption,
                 {.font = L::kCaptionFont, .align = engine::TextAlignH::Left},
                 LoadingTextAnimation::kCaption);
    auto* animation = canvas.AddComponent<LoadingTextAnimation>();
    animation->m_Text = engine::Ref<engine::TextLabel>(&caption);
    canvas.AddComponent<LoadingGameMode>();
    return canvas;
}

// The components come in the order the editor lists them, each object built while inactive so
// that every component finds the others at creation.
void BuildAdsObject(const UiKit& kit, engine::GameObject& screen,
                    const Tarnwick::TarnwickCustomSettings* settings) {
    engine::Runtime& rt = kit.Runtime();
    engine::GameObject* o = rt.CreateObject(LoadingScene::kAdsObject);
    o->SetActive(false);
    o->AddComponent<Tarnwick::MediationComp>();
    auto* flow = o->AddComponent<Tarnwick::TermsAndPrivacyPolicyFlow>();
    // Both panel references are filled in while the object is still inactive, so the flow has them
    // by the time it is switched on.
    flow->m_termsPanelTemplate = engine::Ref<Tarnwick::UITermsPanel>(
        Tarnwick::TermsPanelTemplate::Build(kit, settings ? settings->termsPrivacyLink : ""));
    flow->m_termsPanelParentCanvas =
        engine::Ref<engine::RectTransform>(screen.GetComponent<engine::RectTransform>());
    auto* ads = o->AddComponent<Tarnwick::AdsManager>();
    // Settings may be null; the manager then keeps the interstitial policy it was constructed
    // with.
    if (settings != nullptr) {
        ads->m_icd = settings->interstitialPolicy;
    }
    o->SetActive(true);
}

// Follows the same pattern as the advertising object, with nothing to configure: the order of the
// components and the late activation are all that matter here.
void BuildAnalyticsObject(engine::Runtime& rt) {
    engine::GameObject* o = rt.CreateObject(LoadingScene::kAnalyticsObject);
    o->SetActive(false);
    o->AddComponent<TarnwickAnalytics::EventAnalyticsComp>();
    o->AddComponent<Tarnwick::PlaytimeDataSaver>();
    o->AddComponent<TarnwickAnalytics::AttributionComp>();
    o->AddComponent<Tarnwick::RevenueAnalyticsComp>();
    o->AddComponent<SocialSdkManager>();
    o->AddComponent<TarnwickAnalytics::AnalyticsManager>();
    o->SetActive(true);
}

// A single instance of this run (a test may hold an earlier game's runtime too).
template <class T>
bool HasInstance(const engine::Runtime& rt) {
    const T* registered = T::Registered();
    // Compares the runtimes by address, so an instance that belongs to another runtime counts as
    // absent. If runtime A holds a manager and B builds this scene, B still gets its own.
    return registered != nullptr && &registered->GetRuntime() == &rt;
}

}  // namespace

// Only records the builder; nothing is created until the runtime loads the scene under this name.
void LoadingScene::Register(engine::Runtime& rt) {
    rt.RegisterScene(kName, [](engine::Runtime& runtime, engine::Scene&) { Build(runtime); });
}

void LoadingScene::Build(engine::Runtime& rt) {
    const UiKit kit = UiKit::Create(rt);
    engine::GameObject& screen = BuildScreen(kit);
    // The two objects are checked separately, so if just one of them is there, the other is still
    // built. A second load of the scene in the same run renews the screen and leaves existing
    // managers alone.
    if (!HasInstance<Tarnwick::AdsManager>(rt)) {
        BuildAdsObject(kit, screen, Tarnwick::TarnwickCustomSettings::For(rt));
    }
    if (!HasInstance<TarnwickAnalytics::AnalyticsManager>(rt)) {
        BuildAnalyticsObject(rt);
    }
}

}  // namespace game
