// PlaytimeDataSaver — the play-time clock and the player's total play time across runs.
//
// What it is for: a component on the analytics hub's object. It advances the play-time clock
// `TimeUnscaled` (seconds of foreground play in this run, 0 at its start) by the unscaled
// frame time, reports "playtime" each time the total play time (earlier runs + this run)
// crosses one of the sixteen marks (flushed from 60 s on), and reports every ended rewarded
// advertisement or interstitial as "rewarded_N" / "inter_N" with a running count (N up to 20,
// then "20+"). The clock is also the clock of the interstitial policy.
//
// Record: PlaytimeData under "playtimedata" (StoredRecord), read at start (an unreadable one is
// reported and started afresh) and saved, with this run's clock added to the earlier total, at
// every focus loss, pause and quit (the store is saved too), so no play time or count of a run
// is lost however the run ends. The first frame after a focus loss or pause is not counted: it
// holds the time away.
//
// Frame phase: Start, Update.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "game/ads/AdInfo.h"
#include "game/analytics/PlaytimeData.h"

namespace engine {
class Runtime;
}

namespace Tarnwick {

class PlaytimeDataSaver : public engine::Component {
public:
    static constexpr const char* kSaveKey = "playtimedata";
    static constexpr std::array<int, 16> m_secondsArray{
        0, 5, 15, 60, 180, 300, 600, 900, 1800, 3600, 7200, 10800, 18000, 36000, 72000, 108000};
    static constexpr int kLastCountedAd = 20;

    /// The play-time clock of the runtime's run.
    static float TimeUnscaled(engine::Runtime& runtime);
    static void SetTimeUnscaled(engine::Runtime& runtime, float seconds);
    /// The stored record, or a fresh one when there is none or it is unreadable.
    static PlaytimeData SavedData(engine::Runtime& runtime);
    static void SetSavedData(engine::Runtime& runtime, const PlaytimeData& data);

    /// Earlier runs plus this run's clock; 0 before the record is loaded.
    double TotalPlaytimeSec() const;
    /// The first mark after the first one above the total; −1 when all are passed.
    int GetNextInRange() const;
    /// The total's bucket: "[5..15]", … ">108000]".
    std::string GetRangeString() const;
    /// "playtime" with "time" = the mark, flushed above 50 s.
    void SendTimedEvent(int a_playtimeStamp);
    /// Counts an ended advertisement (banners are not counted) and reports it.
    void OnAdWatched(const AdInfo& a_adInfo);

    const std::optional<PlaytimeData>& Record() const { return m_playtimeData; }
    int NextSecondsLimit() const { return m_nextSecondsLimit; }

    void Start() override;
    void Update() override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    void AimAtNextMark();
    void SaveRecord();

    std::optional<PlaytimeData> m_playtimeData;
    bool m_skipFrame = false;
    int m_nextSecondsLimit = -1;
    float m_thisSessionGoalNext = 0.0f;
};

}  // namespace Tarnwick
