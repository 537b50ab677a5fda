// Helpers for the SDK stand-ins' tests: a runtime on a fixed calendar with a memory store the
// test can read and break, and the stored events as (name, parameters, flushed) rows.
#pragma once

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Runtime.h"
#include "sdk/events/EventLog.h"
#include "sdk/events/MemoryEventStore.h"
#include "tests/engine/prefs/PrefsTestSupport.h"

namespace sdk_test {

constexpr double kFrame = 1.0 / 60.0;

struct SdkRuntime {
    engine::Runtime rt;
    engine::ManualCalendar* calendar = nullptr;
    sdk::events::MemoryEventStore* store = nullptr;
    sdk::events::EventLog* log = nullptr;

    /// `store` defaults to a fresh memory store; pass one to carry an install across runs.
    explicit SdkRuntime(std::unique_ptr<sdk::events::MemoryEventStore> given = nullptr) {
        auto cal = std::make_unique<engine::ManualCalendar>();
        calendar = cal.get();
        rt.SetCalendar(std::move(cal));
        auto owned = given ? std::move(given) : std::make_unique<sdk::events::MemoryEventStore>();
        store = owned.get();
        log = &rt.SetService<sdk::events::EventLog>(
            std::make_unique<sdk::events::EventLog>(rt, std::move(owned)));
    }
    void Frames(int count) { rt.RunFrames(count, kFrame); }
    void Seconds(double seconds) { rt.RunFrames(static_cast<int>(seconds / kFrame + 0.5), kFrame); }

    using Row = std::tuple<std::string, std::string, bool>;
    /// (name, parameters, flushed) of every stored event of `source`, in order.
    std::vector<Row> Stored(const std::string& source) const {
        sdk::events::EventFilter filter;
        filter.sources = {source};
        std::vector<Row> rows;
        for (const auto& r : store->Query(filter)) {
            rows.emplace_back(r.name, r.parameters, r.flushed);
        }
        return rows;
    }
};

}  // namespace sdk_test
