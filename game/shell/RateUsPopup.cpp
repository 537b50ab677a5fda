/*
 * Decides when the player may be asked for a rating, keeps the answer and leads to a store page.
 * ShowIfDue combines the run's flag with CanShow, which weighs the game clock against the status
 * that Status and ParseStatus read back. Once the popup is visible, OnShown sets the run's flag.
 * Both buttons go through Rate, which stores the next status before the answer is reported, and
 * end in the base close.
 */
#include "game/shell/RateUsPopup.h"

#include <cctype>
#include <charconv>
#include <string>

#include "engine/core/CloneMap.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/ExternalUrl.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PreferencesStore.h"
#include "game/shell/Popup.h"
#include "game/shell/ShellSession.h"

namespace game {
namespace {

bool IsBlank(char c) {
    // The cast is needed because isspace accepts only unsigned char values and EOF, while a plain
    // char from non-ASCII text can be negative.
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

/// Stands for "the key holds a value that is not text" in a typed read.
constexpr std::string_view kNotText = "\x01";

}  // namespace

// ---- the run and the stored answer ----------------------------------------------------------

bool RateUsPopup::WasShown(engine::Runtime& runtime) {
    return ShellSession::Of(runtime).rateUsWasShown;
}

std::int64_t RateUsPopup::ParseStatus(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    if (text.empty()) {
        return kNeverAnswered;
    }
    // from_chars reads a minus sign but rejects a plus sign, so the plus is removed by hand: " +5
    // " reads as 5.
    if (text.front() == '+') {
        text.remove_prefix(1);
    }
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Both tests are needed. "12abc" gives 12 without an error but stops at the "a", and a number
    // too large for 64 bits sets the error. A lone "+" leaves no digits and fails as well.
    if (error != std::errc() || end != text.data() + text.size()) {
        return kRatedExcellent;  // unreadable: the popup is no longer offered
    }
    return value;
}

std::int64_t RateUsPopup::Status(engine::Runtime& runtime) {
    const engine::PreferencesStore* store = runtime.GetService<engine::PreferencesStore>();
    // Without a store the status counts as never answered, so only the run's flag and the 180
    // seconds limit the offer.
    if (store == nullptr || !store->HasKey(STATUS_ID)) {
        return kNeverAnswered;
    }
    // The key is known to exist here, so getting the fallback back means that the stored value is
    // not text.
    const std::string text = store->GetString(STATUS_ID, kNotText);
    if (text == kNotText) {
        return kRatedExcellent;  // a value of another type is as unreadable as bad text
    }
    return ParseStatus(text);
}

void RateUsPopup::SetStatus(engine::Runtime& runtime, std::int64_t status) {
    engine::PreferencesStore* store = runtime.GetService<engine::PreferencesStore>();
    if (store == nullptr) {
        engine::Log::Warning("rate us: no preferences store; the answer is not kept");
        return;
    }
    // Kept as text because the times do not fit a 32-bit integer: one day alone is 864,000,000,000
    // ticks.
    store->SetString(STATUS_ID, std::to_string(status));
    store->Save();
}

bool RateUsPopup::CanShow(engine::Runtime& runtime) {
    if (runtime.Clock().Time() < kEarliestShowTime) {
        return false;
    }
    const std::int64_t status = Status(runtime);
    // The two special values must be handled before the comparison with the clock. As a time, 0
    // lies far in the past, so an "excellent" answer would otherwise make the popup due again.
    if (status == kNeverAnswered) {
        return true;
    }
    if (status == kRatedExcellent) {
        return false;
    }
    return status < runtime.GetCalendar().LocalNowTicks();
}

void RateUsPopup::ShowIfDue(engine::Runtime& runtime) {
    // A scene without the popup simply never offers it (this runs every frame).
    const Popup* root = Popup::Instance();
    // Find is asked first because ShowPopup collects the popups again and logs an error when the
    // type is missing, which would happen on each frame here.
    if (root == nullptr || root->Find(std::type_index(typeid(RateUsPopup))) == nullptr) {
        return;
    }
    if (!WasShown(runtime) && CanShow(runtime)) {
        Popup::Show<RateUsPopup>();
    }
}

// ---- store page -------------------------------------------------------------------------------

std::string RateUsPopup::StorePageUrl(std::string_view applicationId) {
    return "market://details?id=" + engine::ExternalUrl::EncodeQueryValue(applicationId);
}

std::string RateUsPopup::StoreWebPageUrl(std::string_view webPage, std::string_view applicationId) {
    return std::string(webPage) + "?id=" + engine::ExternalUrl::EncodeQueryValue(applicationId);
}

std::string RateUsPopup::StorePageFor(const engine::Platform& platform, std::string_view webPage) {
    // The store scheme wins over the web page even when both are available. An empty result means
    // that neither can be used, and OpenStorePage turns it into a warning and false.
    if (platform.CanOpenScheme(engine::ExternalUrl::kStoreScheme)) {
        return StorePageUrl(platform.ApplicationIdentifier());
    }
    if (webPage.empty()) {
        return {};
    }
    return StoreWebPageUrl(webPage, platform.ApplicationIdentifier());
}

bool RateUsPopup::OpenStorePage(engine::Runtime& runtime, std::string_view webPage) {
    engine::Platform* platform = runtime.GetService<engine::Platform>();
    if (platform == nullptr) {
        engine::Log::Warning("rate us: no platform service to open the store page");
        return false;
    }
    const std::string page = StorePageFor(*platform, webPage);
    if (page.empty()) {
        engine::Log::Warning("rate us: this device has no store app and no store web page is set");
        return false;
    }
    return platform->OpenUrl(page);
}

// ---- answers -----------------------------------------------------------------------------------

void RateUsPopup::Start() {
    Listen(m_NotVery, [this] { Close(); });
    Listen(m_Excellent, [this] { OpenStore(); });
}

void RateUsPopup::OnShown() {
    BasePopup::OnShown();
    // Set here rather than in ShowIfDue, so a popup shown by any other route also uses up the
    // run's single offer.
    ShellSession::Of(GetRuntime()).rateUsWasShown = true;
}

void RateUsPopup::Rate(bool excellent) {
    engine::Runtime& runtime = GetRuntime();
    // An answer of "not now" at local time T stores T + 864,000,000,000, and CanShow stays false
    // until the clock has passed that value. The status is written before the hook runs, so a
    // listener that reads it finds the new answer.
    SetStatus(runtime,
              excellent ? kRatedExcellent : runtime.GetCalendar().LocalNowTicks() + kTicksPerDay);
    onRateUs(excellent);
}

void RateUsPopup::OpenStore() {
    Rate(true);
    OpenStorePage(GetRuntime(), storeWebPageUrl);
    // Calls the base close directly. This class's own Close would rate "not now", replacing the
    // stored 0 with tomorrow's time and reporting a second answer. The popup closes even when no
    // store page could be opened.
    BasePopup::Close();
}

void RateUsPopup::Close() {
    Rate(false);
    BasePopup::Close();
}

void RateUsPopup::RemapReferences(const engine::CloneMap& map) {
    BasePopup::RemapReferences(map);
    map.Remap(m_NotVery);
    map.Remap(m_Excellent);
}

}  // namespace game
