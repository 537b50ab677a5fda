// InstallAttribution — the campaign that brought this install, as an attribution service would
// know it: the members of the conversion data that come from the marketing side ("media_source",
// "campaign", "install_time", …), read from a JSON file (`--install-attribution FILE`) or from
// text (a page address parameter). None by default: an organic install.
//
// Malformed data never stops the game: it is kept as a problem text (logged by the SDK when it
// starts), and the install then counts as organic, so the SDK still reports what it knows itself
// (first launch, install time).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace sdk::attribution {

class InstallAttribution {
public:
    /// An organic install.
    InstallAttribution() = default;
    /// The object in `file`.
    static InstallAttribution FromFile(const std::filesystem::path& file);
    /// The object in `text`; `origin` names it in the problem text.
    static InstallAttribution FromText(std::string_view text, std::string origin);

    /// The campaign's members in their order; nullopt for an organic install.
    const std::optional<nlohmann::ordered_json>& Data() const { return data_; }
    /// Why the given data could not be used; empty when it could (or none was given).
    const std::string& Problem() const { return problem_; }

private:
    std::optional<nlohmann::ordered_json> data_;
    std::string problem_;
};

}  // namespace sdk::attribution
