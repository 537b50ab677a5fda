// ConsentSettings — how the consent service behaves where the player is, and the texts of its
// forms.
//
// What it is for: the region decides whether consent is required; an update can be made to fail
// a number of times and a form to fail loading, so every path of the game's consent flow can be
// played. The content file `assets/sdk/consent.json` holds the defaults (a region that requires
// consent, nothing failing); `--consent key=value,...` or `?consent=...` overrides single values
// (see SettingFields): `region=notRequired,updateFailures=2`.
//
// Keys: region (required, notRequired), updateDelay, updateFailures (the first N updates fail;
// -1: every update), formLoadDelay, formLoadFailures (the first N form loads fail; -1: every
// load), privacyPolicyUrl (empty: no link in the forms), formTitle, formText, privacyTitle,
// consentButton, declineButton, closeButton. Times are seconds of unscaled time.
#pragma once

#include <string>
#include <string_view>

#include "sdk/common/SettingFields.h"

namespace consentsvc {

enum class Region { ConsentRequired, ConsentNotRequired };

struct ConsentSettings {
    static constexpr const char* kAssetName = "sdk/consent";

    Region region = Region::ConsentRequired;
    float updateDelay = 0.3f;
    int updateFailures = 0;
    float formLoadDelay = 0.3f;
    int formLoadFailures = 0;
    std::string privacyPolicyUrl;
    std::string formTitle = "Your privacy";
    std::string formText =
        "We and our ad partners would like to show you ads that fit your interests. You can "
        "change your choice at any time in the settings.";
    std::string privacyTitle = "Privacy options";
    std::string consentButton = "Consent";
    std::string declineButton = "Do not consent";
    std::string closeButton = "Close";

    void Bind(sdkcommon::SettingFields& fields);
    /// The content file `assetName`; throws engine::AssetError naming the file and the field.
    static ConsentSettings Load(std::string_view assetName = kAssetName);
    /// The settings in a file already parsed (the content validator reads files by path).
    static ConsentSettings Read(const engine::JsonReader& asset);
    /// Applies an option string, all or nothing; the error text, or empty on success.
    std::string ApplyOptions(std::string_view options) {
        return sdkcommon::ApplyOptionsTo(*this, options);
    }
};

}  // namespace consentsvc
