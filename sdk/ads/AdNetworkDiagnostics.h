// AdNetworkDiagnostics — what the network's integration check and test suite find out.
//
// What it is for: `Problems` lists what is wrong with the set-up (no ad units, an ad object for
// a unit the dashboard does not know or knows as another format, a creative whose picture is
// missing); `Report` describes the network and each ad object as lines of text. The AdNetwork
// logs them. Frame phase: none; both only read.
#pragma once

#include <string>
#include <vector>

namespace adnet {

class AdNetwork;

class AdNetworkDiagnostics {
public:
    static std::vector<std::string> Problems(const AdNetwork& network);
    static std::string Report(const AdNetwork& network);
};

}  // namespace adnet
