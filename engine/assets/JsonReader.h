// JsonReader — typed, checked reads from a parsed JSON asset that know where they are.
//
// Each reader is one value in a document plus the path that led to it ("lines[2].points[0].x").
// A read that finds the wrong type, a missing required member or an index past the end throws
// AssetError naming the file and that path, so loaders read straight through and the first
// fault in a file is reported exactly. Readers are cheap to copy and share the document, so a
// reader stays valid however long it is kept.
//
//   JsonReader level = Assets::ReadJson("levels/level1");
//   for (const JsonReader& line : level["lines"].Elements()) {
//       std::string name = line.String("name");
//       float scale = line.Float("scale", 1.0f);   // optional member with its default
//   }
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class JsonReader {
public:
    /// Reads `document`; `file` names it in errors ("assets/levels/level1.json").
    JsonReader(nlohmann::json document, std::string file);
    /// Parses `text`. Every fault of the text throws AssetError, never the JSON library's own
    /// exception: a syntax error with its line and column, a number beyond the range of a
    /// double ({"a": 1e400}) with its field, line and column as well.
    static JsonReader Parse(std::string_view text, std::string file);

    const std::string& File() const { return document_->file; }
    /// Path of this value from the document root; empty at the root.
    const std::string& Path() const { return path_; }
    /// The value itself, for reads this class does not offer.
    const nlohmann::json& Json() const { return *value_; }

    // ---- structure ---------------------------------------------------------------------
    /// Whether this object has `key` (throws when this is not an object).
    bool Has(std::string_view key) const;
    /// The required member `key` of this object.
    JsonReader operator[](std::string_view key) const;
    /// The element at `index` of this array.
    JsonReader operator[](std::size_t index) const;
    /// The member `key` when present; nullopt when absent (throws when this is not an object).
    std::optional<JsonReader> Find(std::string_view key) const;
    /// Number of elements of this array.
    std::size_t Size() const;
    /// The elements of this array, in order.
    std::vector<JsonReader> Elements() const;

    // ---- this value --------------------------------------------------------------------
    double Double() const;
    /// A number within float range, rounded to float.
    float Float() const;
    /// A whole number within int range (2 and 2.0 are accepted, 2.5 is not).
    int Int() const;
    bool Bool() const;
    std::string String() const;

    // ---- a required member, or an optional one with its default --------------------------
    double Double(std::string_view key) const { return (*this)[key].Double(); }
    double Double(std::string_view key, double fallback) const;
    float Float(std::string_view key) const { return (*this)[key].Float(); }
    float Float(std::string_view key, float fallback) const;
    int Int(std::string_view key) const { return (*this)[key].Int(); }
    int Int(std::string_view key, int fallback) const;
    bool Bool(std::string_view key) const { return (*this)[key].Bool(); }
    bool Bool(std::string_view key, bool fallback) const;
    std::string String(std::string_view key) const { return (*this)[key].String(); }
    std::string String(std::string_view key, std::string_view fallback) const;

    /// Throws AssetError at this value: for checks of the loader's own (ranges, references).
    [[noreturn]] void Fail(std::string_view reason) const;

private:
    struct Document {
        nlohmann::json root;
        std::string file;
    };

    JsonReader(std::shared_ptr<const Document> document, const nlohmann::json* value,
               std::string path);
    const nlohmann::json& Expect(bool matches, std::string_view reason) const;
    std::string MemberPath(std::string_view key) const;

    std::shared_ptr<const Document> document_;
    const nlohmann::json* value_;
    std::string path_;
};

}  // namespace engine
