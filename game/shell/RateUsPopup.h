// RateUsPopup — asks the player once in a while to rate the game in the platform store.
//
// The answer is `Status`, stored as decimal text under "RateUsStatus" (a 64-bit integer):
//   −1  never answered (also a missing or empty key): the popup may be offered;
//    0  answered excellent (or text that does not read as an integer): never offered again;
//   other: local calendar time in 100-ns ticks before which it must not be offered again.
// Writing the status saves the store at once.
//
// `CanShow` is false during the first 180 s of game time of a run, then follows the status
// against the engine calendar's local time. The popup is shown at most once per run (`WasShown`,
// set each time it becomes visible, kept in ShellSession, never saved). `ShowIfDue` is the game
// manager's per-frame check: it shows the popup when it was not shown yet and may be.
//
// Answers: the negative button and every close rate "not now" (now + one day); the positive
// button rates "excellent" (0), opens the store page and closes. Each answer is reported through
// the hook `onRateUs` (the analytics call).
//
// Store page: "market://details?id=" followed by the application's identifier, where the
// platform opens store addresses; elsewhere (a desktop, a browser) the store's web page
// (ShellSettings::storeWebPageUrl) followed by "?id=" and the identifier.
//
// Frame phase: Start (binding), OnEnable (shown), Input (clicks); ShowIfDue in Update.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "game/common/Hook.h"
#include "game/shell/BasePopup.h"

namespace engine {
class Platform;
class Runtime;
}  // namespace engine

namespace game {

class RateUsPopup : public BasePopup {
public:
    static constexpr std::string_view STATUS_ID = "RateUsStatus";
    static constexpr std::int64_t kNeverAnswered = -1;
    static constexpr std::int64_t kRatedExcellent = 0;
    /// Game seconds since start before the popup may be offered.
    static constexpr float kEarliestShowTime = 180.0f;
    static constexpr std::int64_t kTicksPerDay = 24LL * 60 * 60 * 10'000'000;

    // ---- set in the scene ----------------------------------------------------------------------
    engine::Ref<engine::Button> m_NotVery;
    engine::Ref<engine::Button> m_Excellent;
    /// Reports an answer (AnalyticSystem.OnRateUs(rated)); the analytics side connects it.
    Hook<void(bool excellent)> onRateUs;
    /// The store's web page, for platforms without the store app (ShellSettings).
    std::string storeWebPageUrl;

    // ---- the run and the stored answer ----------------------------------------------------------
    static bool WasShown(engine::Runtime& runtime);
    static bool CanShow(engine::Runtime& runtime);
    static std::int64_t Status(engine::Runtime& runtime);
    static void SetStatus(engine::Runtime& runtime, std::int64_t status);
    /// Reads stored status text: −1 for empty, 0 for anything that is not a 64-bit integer.
    static std::int64_t ParseStatus(std::string_view text);
    /// Shows the popup through the popup root when it was not shown in this run and CanShow;
    /// nothing when the root has no rate-us popup.
    static void ShowIfDue(engine::Runtime& runtime);

    // ---- store page
    // -------------------------------------------------------------------------------
    /// "market://details?id=" and the identifier.
    static std::string StorePageUrl(std::string_view applicationId);
    /// `webPage` + "?id=" and the identifier.
    static std::string StoreWebPageUrl(std::string_view webPage, std::string_view applicationId);
    /// The store page of this application that the platform can open: the store's own address
    /// where it opens the store scheme, else the web page `webPage`; empty when there is none.
    static std::string StorePageFor(const engine::Platform& platform, std::string_view webPage);
    /// Opens that page; false when there is none or it could not be opened.
    static bool OpenStorePage(engine::Runtime& runtime, std::string_view webPage);

    // ---- answers
    // ---------------------------------------------------------------------------------
    /// Stores the answer (0, or now + one day) and reports it.
    void Rate(bool excellent);
    /// The positive answer: rate, open the store page, close.
    void OpenStore();
    /// The negative answer (also the close button): rate "not now", then the base close.
    void Close() override;

    void Start() override;
    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void OnShown() override;
};

}  // namespace game
