/*
 * Ties each consent setting to its key and allowed range, and builds a settings object from the
 * content file. Load parses the asset and passes it to Read, which starts from the struct's
 * defaults and lets ReadJsonInto write over them.
 */
#include "sdk/consent/ConsentSettings.h"

#include "engine/assets/Assets.h"

namespace consentsvc {
namespace {

constexpr int kMaxCount = 1'000'000;
constexpr float kMaxSeconds = 3600.0f;

}  // namespace

void ConsentSettings::Bind(sdkcommon::SettingFields& fields) {
    fields.AddChoice(
        "region", region,
        {{"required", Region::ConsentRequired}, {"notRequired", Region::ConsentNotRequired}});
    // Both delays share one upper bound, an hour; the failure counts reach down to -1 because that
    // value makes every attempt fail.
    fields.Add("updateDelay", updateDelay, 0.0f, kMaxSeconds);
    fields.Add("updateFailures", updateFailures, -1, kMaxCount);
    fields.Add("formLoadDelay", formLoadDelay, 0.0f, kMaxSeconds);
    fields.Add("formLoadFailures", formLoadFailures, -1, kMaxCount);
    fields.Add("privacyPolicyUrl", privacyPolicyUrl);
    fields.Add("formTitle", formTitle);
    fields.Add("formText", formText);
    fields.Add("privacyTitle", privacyTitle);
    fields.Add("consentButton", consentButton);
    fields.Add("declineButton", declineButton);
    fields.Add("closeButton", closeButton);
}

ConsentSettings ConsentSettings::Load(std::string_view assetName) {
    return Read(engine::Assets::ReadJson(assetName));
}

ConsentSettings ConsentSettings::Read(const engine::JsonReader& asset) {
    // Filling a local object means a read that throws leaves the caller with no half-filled
    // settings.
    ConsentSettings settings;
    sdkcommon::ReadJsonInto(settings, asset);
    return settings;
}

}  // namespace consentsvc
