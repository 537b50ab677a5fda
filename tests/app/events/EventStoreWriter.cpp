// Writes an event store the way the game's SDKs do, for the rushline-events tests:
//   rushline-events-writer DIR
// Two runs a day apart on DIR/events.sqlite, each reporting through all four SDKs with the
// shipped settings; the first is a campaign install, the second a later launch.
#include <iostream>
#include <memory>

#include "engine/core/Runtime.h"
#include "sdk/setup/SdkServices.h"

namespace {

// The step of a simulated 60 Hz frame, so RunFrames(120, kFrame) passes two seconds without
// waiting for them.
constexpr double kFrame = 1.0 / 60.0;

// Forwards the install's conversion data to analytics as an external attribution. The analytics
// pointer must be set before the attribution SDK can deliver, as success dereferences it
// unchecked; the other answers are ignored.
struct Receiver : sdk::attribution::ConversionDataReceiver {
    sdk::analytics::EventAnalytics* analytics = nullptr;
    void OnConversionDataSuccess(const std::string& data) override {
        analytics->ReportExternalAttribution("attribution", data);
    }
    void OnConversionDataFail(const std::string&) override {}
    void OnAppOpenAttribution(const std::string&) override {}
    void OnAppOpenAttributionFailure(const std::string&) override {}
};

// Each call builds its own runtime and opens the store in the same directory, so the second run
// adds to what the first left. The day moves the calendar on by 86400 seconds each and doubles as
// the level number in the events.
void PlayOneRun(const std::string& dir, int day) {
    engine::Runtime rt;
    auto calendar = std::make_unique<engine::ManualCalendar>();
    calendar->AdvanceSeconds(day * 86400.0);
    // Taken before the move below: ownership passes to the runtime but the object stays put, so
    // the calendar can still be advanced later.
    engine::ManualCalendar& clock = *calendar;
    rt.SetCalendar(std::move(calendar));
    sdk::SdkSettings settings = sdk::SdkSettings::LoadAssets();
    if (day == 0) {
        settings.install = sdk::attribution::InstallAttribution::FromText(
            "{\"media_source\":\"house_ads\",\"campaign\":\"Spring_ICD_60_120_90\"}", "writer");
    }
    sdk::SdkServices sdks =
        sdk::InstallSdkServices(rt, sdk::OpenDesktopEventStore(dir, settings.events), settings);
    auto receiver = std::make_shared<Receiver>();
    receiver->analytics = sdks.analytics;

    sdks.analytics->Activate({.apiKey = settings.analytics.apiKey});
    sdks.attribution->Initialize(settings.attribution.developerKey, receiver);
    sdks.attribution->Start();
    sdks.revenue->CheckAndFixDependencies({});
    // Activation waits for the callback because SocialSdk refuses it earlier. The lambda holds
    // sdks by reference, so the frames that deliver it must run before this function returns.
    sdks.social->Init([&] { sdks.social->ActivateApp(); });
    rt.RunFrames(120, kFrame);

    const std::string level = std::to_string(day);
    sdks.analytics->ReportEvent("level_start",
                                "{\"level_number\":\"" + level +
                                    "\", \"game_mode\":\"Normal\", "
                                    "\"level_loop\":\"main\", \"station_count\":\"2\"}");
    sdks.analytics->SendBufferedEvents();
    // Station counts 3, 4 and 5 follow the 2 reported at level start, each a calendar minute after
    // the last.
    for (int station = 3; station <= 5; ++station) {
        clock.AdvanceSeconds(60.0);
        sdks.analytics->ReportEvent("Open_station",
                                    "{\"level_number\":\"" + level +
                                        "\", \"game_mode\":\"Normal\", \"level_loop\":\"main\", "
                                        "\"station_count\":\"" +
                                        std::to_string(station) + "\"}");
        rt.RunFrames(10, kFrame);
    }
    sdks.analytics->ReportEvent("rate_us", "{\"rate_result\":5}");
    sdks.attribution->LogAdRevenue(
        {"house_net", "house_mediation", "USD", 0.0125},
        {{"custom_AdUnitIdentifier", "rewarded-1"}, {"ad_type", "REWARDED"}});
    sdks.revenue->LogEvent("ad_impression",
                           {{"ad_source", std::string("house_net")}, {"value", 0.0125}});
    // The run ends with a few frames after the last reports and then the quit notice, as an
    // application closing normally would.
    rt.RunFrames(2, kFrame);
    rt.SendApplicationQuit();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: rushline-events-writer DIR\n";
        return 2;
    }
    // Day 0 goes first, so the campaign install is in the store before the later launch.
    PlayOneRun(argv[1], 0);
    PlayOneRun(argv[1], 1);
    return 0;
}
