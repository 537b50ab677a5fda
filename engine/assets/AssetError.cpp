/*
 * Builds the exception's one-line message from file, optional field and reason, and keeps the
 * three parts for separate reading.
 */
#include "engine/assets/AssetError.h"

#include <utility>

namespace engine {
namespace {

std::string Compose(const std::string& file, const std::string& field, const std::string& reason) {
    return field.empty() ? file + ": " + reason : file + ": " + field + ": " + reason;
}

}  // namespace

// The base is initialised before the members, so Compose reads the parameters before they are
// moved from.
AssetError::AssetError(std::string file, std::string field, std::string reason)
    : std::runtime_error(Compose(file, field, reason)),
      file_(std::move(file)),
      field_(std::move(field)),
      reason_(std::move(reason)) {}

}  // namespace engine
