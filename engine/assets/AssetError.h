// AssetError — a content file that is missing or malformed.
//
// Thrown by the asset loader and JsonReader only; the code that loads a scene or a tool's input
// catches it and reports `what()`, which always names the file, then the field when there is one:
//   assets/levels/level1.json: lines[2].points[0].x: expected a number
// It never crosses a component's per-frame call: loading happens before the scene runs.
#pragma once

#include <stdexcept>
#include <string>

namespace engine {

class AssetError : public std::runtime_error {
public:
    AssetError(std::string file, std::string field, std::string reason);

    /// The asset as named in the project tree, e.g. "assets/levels/level1.json".
    const std::string& File() const { return file_; }
    /// Path of the offending field ("lines[2].points[0].x"); empty when the whole file is at fault.
    const std::string& Field() const { return field_; }
    /// What is wrong, without the file and field.
    const std::string& Reason() const { return reason_; }

private:
    std::string file_;
    std::string field_;
    std::string reason_;
};

}  // namespace engine
