/*
 * Parses the shell's tuning asset and checks both addresses before handing them out. The asset
 * name leads to parsed JSON, and the fields are then read and checked in order, so the first bad
 * one ends the read through Fail.
 */
#include "game/shell/ShellSettings.h"

#include "engine/assets/Assets.h"
#include "engine/platform/ExternalUrl.h"

namespace game {

ShellSettings ShellSettings::Load(std::string_view assetName) {
    return Read(engine::Assets::ReadJson(assetName));
}

ShellSettings ShellSettings::Read(const engine::JsonReader& asset) {
    using engine::ExternalUrl;
    ShellSettings settings;
    std::string reason;

    const engine::JsonReader policy = asset["privacyPolicyUrl"];
    settings.privacyPolicyUrl = policy.String();
    if (!ExternalUrl::IsOpenableOrOwnPage(settings.privacyPolicyUrl, &reason)) {
        policy.Fail(reason);
    }

    const engine::JsonReader store = asset["storeWebPageUrl"];
    settings.storeWebPageUrl = store.String();
    const std::string scheme = ExternalUrl::SchemeOf(settings.storeWebPageUrl);
    // Unlike the policy, the store address may not be the name of one of the game's own pages.
    if (!ExternalUrl::IsOpenable(settings.storeWebPageUrl, &reason)) {
        store.Fail(reason);
    }
    if (scheme != "http" && scheme != "https") {
        store.Fail("the store's web page is an http or https address");
    }
    if (settings.storeWebPageUrl.find_first_of("?#") != std::string::npos) {
        store.Fail("the store's web page has no query or fragment: \"?id=\" is added to it");
    }
    return settings;
}

}  // namespace game
