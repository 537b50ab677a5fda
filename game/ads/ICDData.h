// ICDData — the interstitial policy: whether an interstitial may be shown now.
//
// Four conditions, all of which must hold: the tutorial is done where the record requires it;
// a one-time general cooldown from the install has passed (counted in play seconds, or up to a
// calendar moment `generalStart`); `cooldownSession` play seconds of this run have passed; and
// more than `cooldownBetween` play seconds have passed since the last interstitial or rewarded
// advertisement ended in this run (always true when none ended yet).
//
// Play seconds are those of the play-time clock (PlaytimeDataSaver::TimeUnscaled), which starts
// at 0 with every run; the checks take that value and the calendar time (UTC) as a `Moment`, so
// they read no global state and allocate nothing: they may be polled every frame.
//
// Stored form (JSON, members in declaration order): see StoredRecord. The calendar start is
// written as ISO 8601 in UTC with milliseconds, so a stored record keeps it to the millisecond.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Tarnwick {

class ICDData {
public:
    /// What the checks compare with: the play-time clock and the calendar now.
    struct Moment {
        float playtime = 0.0f;      ///< play seconds of this run
        std::int64_t utcTicks = 0;  ///< 100-ns ticks since 0001-01-01 UTC
    };
    /// General cooldowns above this many seconds are counted in calendar time.
    static constexpr int kLongestPlaytimeCooldown = 3600;

    /// Seconds; up to 3600 play seconds, larger values become a calendar start at validation.
    int cooldownGeneral = 0;
    /// Play seconds of each run before its first interstitial.
    int cooldownSession = 0;
    /// Play seconds after the last interstitial or rewarded advertisement.
    int cooldownBetween = 0;
    bool tutorialRequired = false;
    /// Calendar moment (UTC ticks) before which no interstitial shows; 0 when unset.
    std::int64_t generalStart = 0;
    /// Play seconds of the general cooldown still to go, compared with this run's clock.
    float generalCooldownPlaytimeRemained = 0.0f;
    bool tutorialCompleted = false;

    bool IsGeneralCooldownElapsed(const Moment& now) const;
    bool IsSessionCooldownElapsed(const Moment& now) const;
    /// `a_lastInterShowTime` 0 means nothing ended in this run.
    bool IsCooldownBetweenElapsed(float a_lastInterShowTime, const Moment& now) const;
    /// The one check the ad manager uses: all four conditions, in order.
    bool IsShowConditionsMet(float a_lastInterShowTime, const Moment& now) const;

    /// Turns a long general cooldown into a calendar start from `nowUtcTicks`, or copies a
    /// short one into the play-time remainder (the scene's record, when nothing is saved).
    void Validate(std::int64_t nowUtcTicks);
    /// A copy to save at the end of a stretch of play: the remainder less `playtime` (not below 0).
    ICDData ForSaving(float playtime) const;

    /// Debug text with every field.
    std::string ToString() const;
    /// The record in the campaign-name notation ("ICD_60_30_45"), or "Error" (logged) when it
    /// cannot be written so.
    std::string GetCampaignString(std::string_view a_icdPrefix, std::int64_t a_installTicks) const;

    nlohmann::ordered_json ToJson() const;
    /// The record a stored JSON object holds; absent members keep their defaults. Nullopt when
    /// a member has the wrong type.
    static std::optional<ICDData> FromJson(const nlohmann::json& json);

    bool operator==(const ICDData&) const = default;
};

}  // namespace Tarnwick
