/*
 * Counts play time and ended ads of the current run on top of the stored totals. Start loads the
 * record and sets a goal on the run's clock; Update advances that clock, reports the mark when the
 * goal is reached and sets the next goal. Ad counts change in memory at once, while focus loss,
 * pause and quit write the record. The loaded prevSessionsPlaytime stays fixed during the run, and
 * both totals and saves add the clock to it.
 */
#include "game/analytics/PlaytimeDataSaver.h"

#include "engine/core/Runtime.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PreferencesStore.h"
#include "game/analytics/AnalyticsManager.h"
#include "game/analytics/PlaytimeClock.h"
#include "game/analytics/StoredRecord.h"

namespace Tarnwick {

// ---- clock and record --------------------------------------------------------------------------

float PlaytimeDataSaver::TimeUnscaled(engine::Runtime& runtime) {
    return PlaytimeClock::Of(runtime).timeUnscaled;
}

void PlaytimeDataSaver::SetTimeUnscaled(engine::Runtime& runtime, float seconds) {
    PlaytimeClock::Of(runtime).timeUnscaled = seconds;
}

PlaytimeData PlaytimeDataSaver::SavedData(engine::Runtime& runtime) {
    const std::optional<nlohmann::json> stored = StoredRecord::Read(runtime, kSaveKey);
    // No stored value gives a zero record without the report below, which is for JSON that was
    // read but that FromJson refused.
    if (!stored) {
        return {};
    }
    std::optional<PlaytimeData> record = PlaytimeData::FromJson(*stored);
    if (!record) {
        StoredRecord::ReportUnreadable(kSaveKey, "its fields do not fit");
        return {};
    }
    return *record;
}

void PlaytimeDataSaver::SetSavedData(engine::Runtime& runtime, const PlaytimeData& data) {
    StoredRecord::Write(runtime, kSaveKey, data.ToJson());
}

double PlaytimeDataSaver::TotalPlaytimeSec() const {
    if (!m_playtimeData) {
        return 0.0;
    }
    return m_playtimeData->prevSessionsPlaytime + TimeUnscaled(GetRuntime());
}

// ---- marks -------------------------------------------------------------------------------------

int PlaytimeDataSaver::GetNextInRange() const {
    const double total = TotalPlaytimeSec();
    // Starts at 1 because the mark 0 is never a goal. The comparison is strict, so a total of
    // exactly 5 gives 15.
    for (std::size_t i = 1; i < m_secondsArray.size(); ++i) {
        if (m_secondsArray[i] > total) {
            return m_secondsArray[i];
        }
    }
    return -1;
}

std::string PlaytimeDataSaver::GetRangeString() const {
    const double total = TotalPlaytimeSec();
    for (std::size_t i = 0; i + 1 < m_secondsArray.size(); ++i) {
        // A bucket includes its lower mark and excludes its upper one: 4.9 s gives [0..5] and 5 s
        // gives [5..15].
        if (total < m_secondsArray[i + 1]) {
            return "[" + std::to_string(m_secondsArray[i]) + ".." +
                   std::to_string(m_secondsArray[i + 1]) + "]";
        }
    }
    return ">" + std::to_string(m_secondsArray.back()) + "]";
}

void PlaytimeDataSaver::SendTimedEvent(int a_playtimeStamp) {
    TarnwickAnalytics::EventParameters parameters;
    parameters["time"] = a_playtimeStamp;
    TarnwickAnalytics::AnalyticsManager::CustomEvent("playtime", parameters, a_playtimeStamp > 50);
}

// Needs a loaded record, which Start and Update make sure of before calling. The goal is in this
// run's clock time: with 100 s from earlier runs and the clock at 0, the next mark is 180 and the
// goal is 80.
void PlaytimeDataSaver::AimAtNextMark() {
    m_nextSecondsLimit = GetNextInRange();
    m_thisSessionGoalNext =
        static_cast<float>(m_nextSecondsLimit - m_playtimeData->prevSessionsPlaytime);
}

// ---- advertisements ----------------------------------------------------------------------------

void PlaytimeDataSaver::OnAdWatched(const AdInfo& a_adInfo) {
    // Before the record is loaded there is no counter to raise, so the ad is neither counted nor
    // reported.
    if (!m_playtimeData || a_adInfo.AdType == EAdType::BANNER) {
        return;
    }
    const bool rewarded = a_adInfo.AdType == EAdType::REWARDED;
    // The reference lets one increment serve both counters. It happens before the name is built,
    // so the first ad is rewarded_1, the twentieth rewarded_20 and the one after it rewarded_20+.
    int& counter = rewarded ? m_playtimeData->rewardsCounter : m_playtimeData->intersCounter;
    ++counter;
    const std::string count = counter <= kLastCountedAd ? std::to_string(counter) : "20+";
    const engine::Platform* platform = engine::Platform::Of(GetRuntime());
    TarnwickAnalytics::EventParameters parameters;
    parameters["playtime_range"] = GetRangeString();
    parameters["internet"] = platform != nullptr && platform->InternetReachability() !=
                                                        engine::NetworkReachability::NotReachable;
    TarnwickAnalytics::AnalyticsManager::CustomEvent(
        std::string(rewarded ? "rewarded" : "inter") + "_" + count, parameters, false);
}

// ---- lifecycle ---------------------------------------------------------------------------------

void PlaytimeDataSaver::Start() {
    // A record already held is kept, since reading it again would drop the counts added after the
    // last save.
    if (!m_playtimeData) {
        m_playtimeData = SavedData(GetRuntime());
    }
    AimAtNextMark();
}

void PlaytimeDataSaver::Update() {
    // Focus loss and pause share this flag, so when both happen with no frame between them, one
    // frame is skipped, not two.
    if (m_skipFrame) {
        m_skipFrame = false;
        return;
    }
    if (!m_playtimeData) {
        return;
    }
    PlaytimeClock& clock = PlaytimeClock::Of(GetRuntime());
    clock.timeUnscaled += GetRuntime().Clock().UnscaledDeltaTime();
    // The limit must be tested too: past the last mark it is -1 and the goal is negative, so the
    // clock test alone would send an event every frame.
    if (m_nextSecondsLimit >= 1 && clock.timeUnscaled >= m_thisSessionGoalNext) {
        SendTimedEvent(m_nextSecondsLimit);
        AimAtNextMark();
    }
}

void PlaytimeDataSaver::OnApplicationFocus(bool focused) {
    if (!focused) {
        m_skipFrame = true;
        SaveRecord();
    }
}

void PlaytimeDataSaver::OnApplicationPause(bool paused) {
    if (paused) {
        m_skipFrame = true;
        SaveRecord();
    }
}

void PlaytimeDataSaver::OnApplicationQuit() {
    SaveRecord();
}

void PlaytimeDataSaver::SaveRecord() {
    // Without a loaded record nothing is written, so stored totals are not replaced by zeros.
    if (!m_playtimeData) {
        return;
    }
    // The clock is added to a copy because a run can be saved several times. With 100 s from
    // earlier runs, saves at 30 s and 50 s store 130 and 150; adding in place would make the
    // second one 180.
    PlaytimeData saved = *m_playtimeData;
    saved.prevSessionsPlaytime += TimeUnscaled(GetRuntime());
    SetSavedData(GetRuntime(), saved);
    if (auto* store = GetRuntime().GetService<engine::PreferencesStore>()) {
        store->Save();
    }
}

}  // namespace Tarnwick
