// CollectorSettings — where and how the optional event collector sends events.
//
// Off unless `address` is set (and the player's consent allows it, see EventCollector).
#pragma once

#include <string>

namespace sdk::events {

struct CollectorSettings {
    std::string address;   ///< http or https address that takes POSTed JSON lines; empty: off
    int batchEvents = 50;  ///< at most this many events per POST, 1 to 10000
    double intervalSeconds =
        10.0;  ///< a smaller batch goes out once its oldest event waited this long
    double timeoutSeconds = 10.0;    ///< one POST may take this long, real time
    double retryFirstSeconds = 2.0;  ///< wait after a first failure; doubles after each further one
    double retryMostSeconds = 300.0;  ///< the longest wait between two tries
    int queueLimit = 2000;            ///< events kept for sending; past it the oldest are dropped
};

}  // namespace sdk::events
