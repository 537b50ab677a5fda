// ShellSettings — the addresses the shell opens, from the tuning asset "tuning/shell.json":
//   { "privacyPolicyUrl": "https://..." }
// The store page is not a setting: it is built from the application's identifier.
//
// `Load` and `Read` throw AssetError naming the file and the field when the asset is malformed
// or the address is one the game may not open (see engine::ExternalUrl).
#pragma once

#include <string>
#include <string_view>

#include "engine/assets/JsonReader.h"

namespace game {

class ShellSettings {
public:
    static constexpr std::string_view kDefaultAsset = "tuning/shell";

    static ShellSettings Load(std::string_view assetName = kDefaultAsset);
    /// The settings in an asset already parsed (the content validator reads files by path).
    static ShellSettings Read(const engine::JsonReader& asset);

    /// The publisher's privacy-policy page.
    std::string privacyPolicyUrl;
};

}  // namespace game
