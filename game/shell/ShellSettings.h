// ShellSettings — the addresses the shell opens, from the tuning asset "tuning/shell.json":
//   { "privacyPolicyUrl": "privacy.html",
//     "storeWebPageUrl": "https://store.example/apps/details" }
// `privacyPolicyUrl` is a web address or the name of one of the game's own pages (opened beside
// the web page, or from the page folder on the desktop). `storeWebPageUrl` is the store's web
// page of an app, without its query: where the device has no store app, "Rate us" opens it with
// "?id=" and the application's identifier, the way the store's own address is built.
//
// `Load` and `Read` throw AssetError naming the file and the field when the asset is malformed
// or an address is one the game may not open (see engine::ExternalUrl).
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

    /// The privacy-policy page.
    std::string privacyPolicyUrl;
    /// The store's web page of an app, an http or https address without query or fragment.
    std::string storeWebPageUrl;
};

}  // namespace game
