/*
 * Decides whether an interstitial may show, from a plain record of cooldowns and a moment the
 * caller supplies. Validate turns the configured general cooldown into either a play-time
 * remainder or a calendar start, and the checks then read those two values rather than
 * cooldownGeneral. ForSaving carries the remainder over to the next run, whose clock starts at 0
 * again. ToJson and FromJson store the record, with the calendar start converted between ticks and
 * text.
 */
#include "game/ads/ICDData.h"

#include <algorithm>

#include "engine/core/Calendar.h"
#include "engine/core/Log.h"
#include "game/ads/NumberText.h"
#include "sdk/events/EventTime.h"

namespace Tarnwick {
namespace {

const char* BoolText(bool value) {
    return value ? "True" : "False";
}

std::string CalendarText(std::int64_t ticks) {
    return sdk::events::EventTime::Iso(sdk::events::EventTime::FromTicks(ticks));
}

// The parsed value counts milliseconds from the Unix epoch, so it is scaled to ticks and then
// shifted to the year-1 origin: 1500 ms becomes 15,000,000 ticks past kUnixEpochTicks.
std::optional<std::int64_t> CalendarFromText(const std::string& text) {
    const auto ms = sdk::events::EventTime::Parse(text);
    if (!ms) {
        return std::nullopt;
    }
    return *ms * (engine::kTicksPerSecond / 1000) + engine::kUnixEpochTicks;
}

}  // namespace

// ---- checks ------------------------------------------------------------------------------------

bool ICDData::IsGeneralCooldownElapsed(const Moment& now) const {
    // The remainder is not counted down during a run; the clock climbs towards it. Both halves
    // must hold, and a start equal to the present tick still refuses.
    return generalCooldownPlaytimeRemained <= now.playtime &&
           (generalStart == 0 || generalStart < now.utcTicks);
}

bool ICDData::IsSessionCooldownElapsed(const Moment& now) const {
    return now.playtime >= static_cast<float>(cooldownSession);
}

bool ICDData::IsCooldownBetweenElapsed(float a_lastInterShowTime, const Moment& now) const {
    return a_lastInterShowTime == 0.0f ||
           now.playtime - a_lastInterShowTime > static_cast<float>(cooldownBetween);
}

bool ICDData::IsShowConditionsMet(float a_lastInterShowTime, const Moment& now) const {
    return (!tutorialRequired || tutorialCompleted) && IsGeneralCooldownElapsed(now) &&
           IsSessionCooldownElapsed(now) && IsCooldownBetweenElapsed(a_lastInterShowTime, now);
}

// ---- validation and saving ---------------------------------------------------------------------

void ICDData::Validate(std::int64_t nowUtcTicks) {
    if (cooldownGeneral > kLongestPlaytimeCooldown) {
        // Widening before the multiplication matters, as 7200 s is already 72,000,000,000 ticks,
        // beyond 32 bits.
        generalStart =
            nowUtcTicks + static_cast<std::int64_t>(cooldownGeneral) * engine::kTicksPerSecond;
        // Zero marks the cooldown as converted, so a second call cannot push the start further
        // out.
        cooldownGeneral = 0;
    } else {
        generalCooldownPlaytimeRemained = static_cast<float>(cooldownGeneral);
    }
}

// The live record stays untouched, so several saves in one run each subtract the whole clock from
// the same remainder and count no second twice: 60 saved at 45 gives 15, at 50 gives 10.
ICDData ICDData::ForSaving(float playtime) const {
    ICDData copy = *this;
    copy.generalCooldownPlaytimeRemained =
        generalCooldownPlaytimeRemained > 0.0f
            ? std::max(0.0f, generalCooldownPlaytimeRemained - playtime)
            : 0.0f;
    return copy;
}

// ---- texts -------------------------------------------------------------------------------------

std::string ICDData::ToString() const {
    return "cooldownGeneral = " + std::to_string(cooldownGeneral) +
           ", cooldownSession = " + std::to_string(cooldownSession) +
           ", cooldownBetween = " + std::to_string(cooldownBetween) +
           ",tutorialCompleteFlag = " + BoolText(tutorialCompleted) +
           ", generalStart = " + CalendarText(generalStart) +
           ", generalCooldownRemained = " + NumberText::Of(generalCooldownPlaytimeRemained);
}

std::string ICDData::GetCampaignString(std::string_view a_icdPrefix,
                                       std::int64_t a_installTicks) const {
    std::string text = std::string(a_icdPrefix) + "_";
    // The calendar start comes first: a calendar campaign also has a general cooldown of 0.
    if (generalStart != 0) {
        // Subtracting as integers first keeps the result exact; full tick values are too large for
        // a double to hold precisely.
        const double seconds = static_cast<double>(generalStart - a_installTicks) /
                               static_cast<double>(engine::kTicksPerSecond);
        text += NumberText::Of(seconds);
    } else if (cooldownGeneral >= 0) {
        text += std::to_string(cooldownGeneral);
    } else if (tutorialRequired) {
        // A negative general cooldown is only expressible when the tutorial is the gate; otherwise
        // the record has no notation.
        text += "-1";
    } else {
        engine::Log::Error("Parsing Error! " + ToString());
        return "Error";
    }
    // Fields are positional, so a negative session cooldown ends the text and the gap is left out
    // even if it is set.
    if (cooldownSession < 0) {
        return text;
    }
    text += "_" + std::to_string(cooldownSession);
    if (cooldownBetween >= 0) {
        text += "_" + std::to_string(cooldownBetween);
    }
    return text;
}

// ---- stored form -------------------------------------------------------------------------------

nlohmann::ordered_json ICDData::ToJson() const {
    nlohmann::ordered_json json;
    json["cooldownGeneral"] = cooldownGeneral;
    json["cooldownSession"] = cooldownSession;
    json["cooldownBetween"] = cooldownBetween;
    json["tutorialRequired"] = tutorialRequired;
    json["generalStart"] = CalendarText(generalStart);
    json["generalCooldownPlaytimeRemained"] = generalCooldownPlaytimeRemained;
    json["tutorialCompleted"] = tutorialCompleted;
    return json;
}

std::optional<ICDData> ICDData::FromJson(const nlohmann::json& json) {
    if (!json.is_object()) {
        return std::nullopt;
    }
    ICDData record;
    try {
        record.cooldownGeneral = json.value("cooldownGeneral", record.cooldownGeneral);
        record.cooldownSession = json.value("cooldownSession", record.cooldownSession);
        record.cooldownBetween = json.value("cooldownBetween", record.cooldownBetween);
        record.tutorialRequired = json.value("tutorialRequired", record.tutorialRequired);
        record.generalCooldownPlaytimeRemained =
            json.value("generalCooldownPlaytimeRemained", record.generalCooldownPlaytimeRemained);
        record.tutorialCompleted = json.value("tutorialCompleted", record.tutorialCompleted);
        if (json.contains("generalStart")) {
            const auto start = CalendarFromText(json.at("generalStart").get<std::string>());
            // An unreadable date rejects the whole record, because keeping the default 0 would
            // silently lift the calendar wait.
            if (!start) {
                return std::nullopt;
            }
            record.generalStart = *start;
        }
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
    return record;
}

}  // namespace Tarnwick
