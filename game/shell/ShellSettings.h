// ShellSettings — the addresses the shell opens, from the tuning asset "tuning/shell.json":
//   { "privacyPolicyUrl": "https://..." }
// The store page is not a setting: it is built from the application's identifier.
//
// `Load` throws AssetError naming the file and the field when the asset is malformed or the
// address is one the game may not open (see engine::ExternalUrl).
#pragma once

#include <string>
#include <string_view>

namespace game {

class ShellSettings {
public:
    static constexpr std::string_view kDefaultAsset = "tuning/shell";

    static ShellSettings Load(std::string_view assetName = kDefaultAsset);

    /// The publisher's privacy-policy page.
    std::string privacyPolicyUrl;
};

}  // namespace game
