// sdk-screenshots — pictures of what our ad network and consent service draw over a game, on
// the desktop backends (a GLFW window, the GLES2 renderer), for the screenshot test to compare.
//
//   sdk-screenshots OUT_DIR
//
// Writes consent.png (the consent form), banner.png (the banner strip at the bottom), rewarded.png
// (a rewarded ad two seconds into its countdown), interstitial.png (an interstitial with its close
// control) and banner-top-notch.png (the strip at the top of a phone with a notch). Every frame
// is a fixed 1/60 s and the form and the cards are answered by mouse clicks through the window's
// input path. Exit status 0 when every picture was written, 1 otherwise.
#include <iostream>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/desktop/DesktopPlatform.h"
#include "engine/prefs/MemoryPreferences.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/world/Camera.h"
#include "engine/world/Input.h"
#include "engine/world/LineRenderer.h"
#include "engine/world/Screen.h"
#include "engine/world/SpriteRenderer.h"
#include "sdk/ads/AdNetwork.h"
#include "sdk/ads/BannerAd.h"
#include "sdk/ads/InterstitialAd.h"
#include "sdk/ads/RewardedAd.h"
#include "sdk/consent/ConsentService.h"
#include "tests/screenshots/DesktopShooter.h"

namespace {

// A stand-in for the game under the ads: a map with one line, and a header.
void BuildGame(engine::Runtime& rt) {
    engine::GameObject* cam = rt.CreateObject("Main Camera");
    cam->GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->orthographicSize = 5.0f;
    camera->backgroundColor = {0.93f, 0.94f, 0.90f, 1.0f};
    auto* line = rt.CreateObject("Line")->AddComponent<engine::LineRenderer>();
    line->SetPosition(0, {-2.0f, -3.0f, 0.0f});
    line->SetPosition(1, {2.0f, 3.0f, 0.0f});
    line->startWidth = line->endWidth = 0.25f;
    line->startColor = line->endColor = {0.88f, 0.27f, 0.48f, 1.0f};
    for (float t : {-1.0f, 0.0f, 1.0f}) {
        engine::GameObject* s = rt.CreateObject("Station");
        s->GetTransform().SetPosition({2.0f * t, 3.0f * t, 0.0f});
        auto* sprite = s->AddComponent<engine::SpriteRenderer>();
        sprite->size = {0.6f, 0.6f};
        sprite->color = engine::Color::White();
        sprite->sortingOrder = 2;
    }
    engine::GameObject* canvas = rt.CreateObject("GameCanvas");
    canvas->AddComponent<engine::Canvas>();
    engine::GameObject* header = rt.CreateObject("Header", canvas);
    auto* rect = header->AddComponent<engine::RectTransform>();
    rect->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    rect->pivot = {0.5f, 1.0f};
    rect->sizeDelta = {0.0f, 220.0f};
    header->AddComponent<engine::Image>()->color = {0.09f, 0.13f, 0.17f, 1.0f};
    engine::GameObject* title = rt.CreateObject("Title", header);
    title->AddComponent<engine::RectTransform>()->Stretch();
    auto* label = title->AddComponent<engine::TextLabel>();
    label->text = "Rushline";
    label->fontSize = 72.0f;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: sdk-screenshots OUT_DIR\n";
        return 2;
    }
    const std::string out = argv[1];
    engine::Log::SetEnabled(false);
    screenshots::DesktopShooter s("sdk-screenshots");
    std::string error;
    if (!s.Open(540, 960, &error)) {
        std::cerr << "sdk-screenshots: " << error << "\n";
        return 1;
    }
    engine::Runtime& rt = s.Rt();
    rt.SetService<engine::PreferencesStore>(std::make_unique<engine::MemoryPreferences>());
    auto& platform = static_cast<engine::DesktopPlatform&>(rt.SetService<engine::Platform>(
        std::make_unique<engine::DesktopPlatform>(rt, engine::AppInfo{"com.rushline.sdk", "0"})));
    s.feed = [&] {  // as the game does: the window's size and density, the platform's safe area
        platform.SetSurfaceSize(s.Window().FramebufferWidth(), s.Window().FramebufferHeight(),
                                engine::Screen::Of(rt).Dpi());
    };
    BuildGame(rt);
    adnet::AdNetworkSettings adSettings = adnet::AdNetworkSettings::Load();
    adSettings.ApplyOptions("revenueJitter=0");
    auto& network = rt.EmplaceService<adnet::AdNetwork>(rt, adSettings);
    auto& consent =
        rt.EmplaceService<consentsvc::ConsentService>(rt, consentsvc::ConsentSettings::Load());

    bool ok = true;
    consent.RequestConsentInfoUpdate(
        [&](const auto&) { consent.LoadAndShowConsentFormIfRequired([](const auto&) {}); });
    s.Run(60);
    ok &= s.Shoot(out + "/consent.png");
    ok &= s.Click("ConsentCanvas/ConsentDialog/Card/Consent");

    network.SetHasUserConsent(true);
    network.Initialize(network.Settings().appKey);
    s.Run(40);
    adnet::BannerConfiguration bottom;
    bottom.size = network.AdaptiveBannerSize();
    auto banner = network.CreateBannerAd("rushline-banner", bottom);
    auto rewarded = network.CreateRewardedAd("rushline-rewarded");
    auto interstitial = network.CreateInterstitialAd("rushline-interstitial");
    banner->Load();
    rewarded->Load();
    interstitial->Load();
    s.Run(90);
    ok &= s.Shoot(out + "/banner.png");

    rewarded->Show("screenshot");
    s.Run(120);
    ok &= s.Shoot(out + "/rewarded.png");
    ok &= s.Click("AdNetworkCanvas/FullScreenAd/Content/Close");

    interstitial->Show("screenshot");
    s.Run(150);
    ok &= s.Shoot(out + "/interstitial.png");
    ok &= s.Click("AdNetworkCanvas/FullScreenAd/Content/Close");

    platform.SetSafeAreaSimulation(engine::SafeAreaSimulation::Notch());
    adnet::BannerConfiguration top = bottom;
    top.position = adnet::BannerPosition::TopCenter;
    banner = network.CreateBannerAd("rushline-banner", top);
    banner->Load();
    s.Run(60);
    ok &= s.Shoot(out + "/banner-top-notch.png");
    return ok ? 0 : 1;
}
