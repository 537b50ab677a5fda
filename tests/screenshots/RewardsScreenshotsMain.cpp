// rewards-screenshots — pictures of the rewards on the game screen, on the desktop backends (a
// GLFW window, the GLES2 renderer) with the outside services every entry point installs
// (GameServices: our ad network, the consent service, the event log in memory) on an online
// headless platform, starting on the loading scene as the game does, for the screenshot test
// to compare.
//
//   rewards-screenshots OUT_DIR
//
// Writes offline.png (the offline reward popup of a player back after an hour), bonus.png (a
// speed bonus running, started from its popup with a rewarded ad watched to its end) and
// shop.png (the free money popup). Every frame is a fixed 1/60 s; the popups and the offer are
// answered by mouse clicks through the window's input path, the consent form and our terms too.
// Exit status 0 when every picture was written, 1 otherwise.
#include <functional>
#include <iostream>
#include <memory>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/Calendar.h"
#include "engine/core/Log.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/prefs/MemoryPreferences.h"
#include "engine/world/Screen.h"
#include "game/ads/AdsManager.h"
#include "game/ads/TarnwickCustomSettings.h"
#include "game/progress/SaveFormat.h"
#include "game/scenes/SampleScene.h"
#include "game/setup/GameScenes.h"
#include "game/setup/GameServices.h"
#include "sdk/events/MemoryEventStore.h"
#include "tests/screenshots/DesktopShooter.h"

namespace {

constexpr int kFramesPerSecond = 60;
const std::string kPopups = "ShellCanvas/Popups/";
const std::string kRow = "RewardsCanvas/SafeArea/OfferRow/";
const std::string kConsent = "ConsentCanvas/ConsentDialog/Card/Consent";
const std::string kTermsAccept = "LoadingCanvas/TermsPanel/Card/Accept";

/// Runs frames until `done` holds, at most `seconds`; false (said) when it never did.
bool RunUntil(screenshots::DesktopShooter& s, double seconds, const std::function<bool()>& done,
              const char* what) {
    for (int i = 0; i < static_cast<int>(seconds * kFramesPerSecond); ++i) {
        if (done()) {
            return true;
        }
        s.Run(1);
    }
    std::cerr << "rewards-screenshots: no " << what << " within " << seconds << " s\n";
    return false;
}

bool Shown(engine::Runtime& rt, const std::string& path) {
    const engine::GameObject* o = rt.FindPath(path);
    return o != nullptr && o->ActiveInHierarchy();
}

/// Waits up to `seconds` for `path` and clicks it, as a player answers what comes up.
bool Answer(screenshots::DesktopShooter& s, const std::string& path, double seconds) {
    return RunUntil(
               s, seconds, [&] { return Shown(s.Rt(), path); }, path.c_str()) &&
           s.Click(path);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: rewards-screenshots OUT_DIR\n";
        return 2;
    }
    const std::string out = argv[1];
    engine::Log::SetEnabled(false);
    screenshots::DesktopShooter s("rewards-screenshots");
    std::string error;
    if (!s.Open(540, 960, &error)) {
        std::cerr << "rewards-screenshots: " << error << "\n";
        return 1;
    }
    engine::Runtime& rt = s.Rt();
    // A player who last saved an hour ago, long past the tutorial and the rate-us question.
    const std::int64_t hourAgo =
        engine::SystemCalendar().UtcNowTicks() - 3600 * engine::kTicksPerSecond;
    rt.SetService<engine::PreferencesStore>(std::make_unique<engine::MemoryPreferences>(
        engine::PreferenceTable{{"lastSessionDate", game::SaveFormat::WriteDate(hourAgo)},
                                {"RateUsStatus", std::string("0")},
                                {"TutorialStep", 100}}));
    rt.EmplaceService<engine::Audio>(rt, nullptr);
    auto& platform = static_cast<engine::HeadlessPlatform&>(
        rt.SetService<engine::Platform>(std::make_unique<engine::HeadlessPlatform>(rt)));
    platform.SetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    platform.SetHeadResponse(Tarnwick::TarnwickCustomSettings::Load().connectivityProbeUrl,
                             {engine::HttpResult::Success, 200, false, ""});
    s.feed = [&] {  // told the window's surface every frame
        const int w = s.Window().FramebufferWidth();
        const int h = s.Window().FramebufferHeight();
        platform.SetSurface(
            {.width = w,
             .height = h,
             .dpi = engine::Screen::Of(rt).Dpi(),
             .safeArea = {0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h)}});
    };
    game::GameServices::Install(
        rt, [](const auto&) { return std::make_unique<sdk::events::MemoryEventStore>(); });
    game::GameScenes::Register(rt, {.shell = true});
    rt.LoadScene(game::GameScenes::kFirstScene);

    bool ok = true;

    // The player's first start: the consent form, then our terms before any advertisement.
    ok &= Answer(s, kConsent, 15.0);
    ok &= RunUntil(
        s, 15.0, [&] { return rt.ActiveSceneName() == game::SampleScene::kName; }, "game scene");
    if (Shown(rt, kTermsAccept)) {
        ok &= s.Click(kTermsAccept);
    }
    ok &= RunUntil(
        s, 10.0,
        [] { return Tarnwick::AdsManager::HasLoadedAd(Tarnwick::EAdType::REWARDED, true); },
        "a rewarded advertisement");
    s.Run(kFramesPerSecond);  // the popup's triple claim shows it ready
    ok &= s.Shoot(out + "/offline.png");
    ok &= s.Click(kPopups + "OfflineRewardPopup/Panel/Claim");

    ok &= RunUntil(
        s, 40.0,
        [&] {
            engine::GameObject* offer = rt.FindPath(kRow + "SpeedBonus");
            return offer != nullptr && offer->ActiveInHierarchy();
        },
        "speed offer");  // 30 s in
    ok &= s.Click(kRow + "SpeedBonus");
    s.Run(kFramesPerSecond / 2);
    ok &= s.Click(kPopups + "SpeedBonusPopup/Panel/Rewarded");
    s.Run(6 * kFramesPerSecond);  // the advertisement's countdown
    ok &= s.Click("AdNetworkCanvas/FullScreenAd/Content/Close");
    s.Run(2 * kFramesPerSecond);
    ok &= s.Shoot(out + "/bonus.png");

    ok &= s.Click(kRow + "ShopButton");
    s.Run(kFramesPerSecond);
    ok &= s.Shoot(out + "/shop.png");
    return ok ? 0 : 1;
}
