#include "game/shell/ShellSettings.h"

#include "engine/assets/Assets.h"
#include "engine/platform/ExternalUrl.h"

namespace game {

ShellSettings ShellSettings::Load(std::string_view assetName) {
    return Read(engine::Assets::ReadJson(assetName));
}

ShellSettings ShellSettings::Read(const engine::JsonReader& asset) {
    ShellSettings settings;
    const engine::JsonReader policy = asset["privacyPolicyUrl"];
    settings.privacyPolicyUrl = policy.String();
    std::string reason;
    if (!engine::ExternalUrl::IsOpenable(settings.privacyPolicyUrl, &reason)) {
        policy.Fail(reason);
    }
    return settings;
}

}  // namespace game
