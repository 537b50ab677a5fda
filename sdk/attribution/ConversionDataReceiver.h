// ConversionDataReceiver — what the attribution SDK calls back with the install's data.
//
// Every call comes on the frame loop (the Input phase of a later frame), never inside a call
// into the SDK. The texts are JSON objects (see AttributionSdk for their members) or, for the
// failures, a reason.
#pragma once

#include <string>

namespace sdk::attribution {

class ConversionDataReceiver {
public:
    virtual ~ConversionDataReceiver() = default;
    virtual void OnConversionDataSuccess(const std::string& conversionData) = 0;
    virtual void OnConversionDataFail(const std::string& error) = 0;
    virtual void OnAppOpenAttribution(const std::string& attributionData) = 0;
    virtual void OnAppOpenAttributionFailure(const std::string& error) = 0;
};

}  // namespace sdk::attribution
