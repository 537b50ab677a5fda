#include "engine/assets/JsonReader.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/assets/AssetError.h"

// [SECTION] paths and error texts
// [SECTION] parsing: the document builder
// [SECTION] JsonReader

namespace engine {
namespace {

// [SECTION] paths and error texts

bool IsPlainName(std::string_view key) {
    if (key.empty() || (key[0] >= '0' && key[0] <= '9')) {
        return false;
    }
    for (char c : key) {
        const bool ok =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok) {
            return false;
        }
    }
    return true;
}

/// `path` followed by the member `key`: "lines[2].name", or lines[2]["big scale"] for a key that
/// is not a plain name.
std::string MemberPathOf(const std::string& path, std::string_view key) {
    if (!IsPlainName(key)) {
        // Keys come from parsed documents or from code, so they are valid UTF-8; `replace` only
        // keeps a stray one from throwing.
        const nlohmann::json quoted(std::string{key});
        return path + "[" + quoted.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) +
               "]";
    }
    return path.empty() ? std::string(key) : path + "." + std::string(key);
}

// nlohmann says "[json.exception.parse_error.101] parse error at line 3, column 5: ...";
// keep from "line 3, column 5" on.
std::string SyntaxReason(const nlohmann::json::exception& error) {
    const std::string text = error.what();
    const std::string marker = "parse error at ";
    const auto at = text.find(marker);
    return at == std::string::npos ? text : text.substr(at + marker.size());
}

/// "line L, column C" of byte `offset` of `text`, both counted from 1.
std::string PlaceIn(std::string_view text, std::size_t offset) {
    const std::string_view before = text.substr(0, std::min(offset, text.size()));
    const std::size_t newline = before.rfind('\n');
    const std::size_t lineStart = newline == std::string_view::npos ? 0 : newline + 1;
    const auto lines = std::count(before.begin(), before.end(), '\n');
    return "line " + std::to_string(lines + 1) + ", column " +
           std::to_string(before.size() - lineStart + 1);
}

// [SECTION] parsing: the document builder

/// Builds the document as the library's own parser does, and keeps the path to the value being
/// read, so that a value the library refuses (a number beyond the range of a double) is reported
/// at its field. A failure stops the parse and is kept for `JsonReader::Parse` to report.
class DocumentBuilder : public nlohmann::json_sax<nlohmann::json> {
public:
    explicit DocumentBuilder(nlohmann::json& root) : root_(root) {}

    bool null() override { return Place(nullptr); }
    bool boolean(bool value) override { return Place(value); }
    bool number_integer(number_integer_t value) override { return Place(value); }
    bool number_unsigned(number_unsigned_t value) override { return Place(value); }
    bool number_float(number_float_t value, const string_t&) override { return Place(value); }
    bool string(string_t& value) override { return Place(std::move(value)); }
    bool binary(binary_t& value) override {
        return Place(nlohmann::json::binary(std::move(value)));
    }
    bool start_object(std::size_t) override { return Open(nlohmann::json::object()); }
    bool key(string_t& key) override {
        open_.back().key = key;
        open_.back().hasKey = true;
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(nlohmann::json::array()); }
    bool end_array() override { return Close(); }

    bool parse_error(std::size_t position, const std::string& lastToken,
                     const nlohmann::json::exception& error) override {
        failure_ = Failure{error.id, SyntaxReason(error), PathToNextValue(), lastToken,
                           position >= lastToken.size() ? position - lastToken.size() : 0};
        return false;
    }

    struct Failure {
        int id = 0;              ///< the library's exception id
        std::string reason;      ///< its text from "line L, column C" on, where it has one
        std::string field;       ///< path of the value being read
        std::string token;       ///< the text the library stopped at
        std::size_t offset = 0;  ///< where that text starts, in bytes
    };
    const std::optional<Failure>& Failed() const { return failure_; }

private:
    struct Container {
        nlohmann::json* value;
        std::string key;  ///< objects: the member being read
        bool hasKey = false;
    };

    /// Puts `value` where the parse is: the root, the end of an array or the member just named.
    nlohmann::json* Put(nlohmann::json value) {
        if (open_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        Container& parent = open_.back();
        if (parent.value->is_array()) {
            parent.value->push_back(std::move(value));
            return &parent.value->back();
        }
        nlohmann::json& slot = (*parent.value)[parent.key];
        slot = std::move(value);
        return &slot;
    }
    bool Place(nlohmann::json value) {
        Put(std::move(value));
        return true;
    }
    // Pointers to open containers stay valid: only the innermost one grows, and a growing array
    // moves its elements, none of which is open then.
    bool Open(nlohmann::json empty) {
        open_.push_back({Put(std::move(empty)), {}, false});
        return true;
    }
    bool Close() {
        open_.pop_back();
        return true;
    }

    /// The path JsonReader gives the value the parser was reading or about to read.
    std::string PathToNextValue() const {
        std::string path;
        for (std::size_t i = 0; i < open_.size(); ++i) {
            const Container& c = open_[i];
            if (c.value->is_array()) {
                const bool inElement = i + 1 < open_.size();  // its last element is still open
                path += "[" + std::to_string(c.value->size() - (inElement ? 1 : 0)) + "]";
            } else if (c.hasKey) {
                path = MemberPathOf(path, c.key);
            } else {
                break;  // before the object's first key
            }
        }
        return path;
    }

    nlohmann::json& root_;
    std::vector<Container> open_;
    std::optional<Failure> failure_;
};

constexpr int kNumberOverflow = 406;  // the library's out_of_range.406

}  // namespace

// [SECTION] JsonReader

JsonReader::JsonReader(nlohmann::json document, std::string file) {
    auto owned = std::make_shared<Document>(Document{std::move(document), std::move(file)});
    value_ = &owned->root;
    document_ = std::move(owned);
}

JsonReader::JsonReader(std::shared_ptr<const Document> document, const nlohmann::json* value,
                       std::string path)
    : document_(std::move(document)), value_(value), path_(std::move(path)) {}

JsonReader JsonReader::Parse(std::string_view text, std::string file) {
    nlohmann::json document;
    DocumentBuilder builder(document);
    bool parsed = false;
    try {
        parsed = nlohmann::json::sax_parse(text.begin(), text.end(), &builder);
    } catch (const nlohmann::json::exception& error) {
        // The builder takes every failure the parser reports; this is whatever else the
        // library may throw, still a fault of the file.
        throw AssetError(std::move(file), "", SyntaxReason(error));
    }
    if (const auto& failure = builder.Failed()) {
        if (failure->id == kNumberOverflow) {
            throw AssetError(std::move(file), failure->field,
                             "number too large for a double: " + failure->token + " (" +
                                 PlaceIn(text, failure->offset) + ")");
        }
        throw AssetError(std::move(file), "", failure->reason);
    }
    if (!parsed) {
        throw AssetError(std::move(file), "", "could not be read as JSON");
    }
    return JsonReader(std::move(document), std::move(file));
}

void JsonReader::Fail(std::string_view reason) const {
    throw AssetError(document_->file, path_, std::string(reason));
}

const nlohmann::json& JsonReader::Expect(bool matches, std::string_view reason) const {
    if (!matches) {
        Fail(reason);
    }
    return *value_;
}

std::string JsonReader::MemberPath(std::string_view key) const {
    return MemberPathOf(path_, key);
}

bool JsonReader::Has(std::string_view key) const {
    return Expect(value_->is_object(), "expected an object").contains(key);
}

std::optional<JsonReader> JsonReader::Find(std::string_view key) const {
    const nlohmann::json& object = Expect(value_->is_object(), "expected an object");
    auto it = object.find(key);
    if (it == object.end()) {
        return std::nullopt;
    }
    return JsonReader(document_, &*it, MemberPath(key));
}

JsonReader JsonReader::operator[](std::string_view key) const {
    std::optional<JsonReader> member = Find(key);
    if (!member) {
        throw AssetError(document_->file, MemberPath(key), "missing required field");
    }
    return *member;
}

JsonReader JsonReader::operator[](std::size_t index) const {
    const nlohmann::json& array = Expect(value_->is_array(), "expected an array");
    std::string path = path_ + "[" + std::to_string(index) + "]";
    if (index >= array.size()) {
        throw AssetError(document_->file, path,
                         "missing (the array has " + std::to_string(array.size()) + " elements)");
    }
    return JsonReader(document_, &array[index], std::move(path));
}

std::size_t JsonReader::Size() const {
    return Expect(value_->is_array(), "expected an array").size();
}

std::vector<JsonReader> JsonReader::Elements() const {
    std::vector<JsonReader> elements;
    const std::size_t count = Size();
    elements.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        elements.push_back((*this)[i]);
    }
    return elements;
}

double JsonReader::Double() const {
    return Expect(value_->is_number(), "expected a number").get<double>();
}

float JsonReader::Float() const {
    const double value = Double();
    if (std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max())) {
        Fail("expected a number within float range");
    }
    return static_cast<float>(value);
}

int JsonReader::Int() const {
    const nlohmann::json& value = Expect(value_->is_number(), "expected a whole number");
    constexpr auto kMin = std::numeric_limits<int>::min();
    constexpr auto kMax = std::numeric_limits<int>::max();
    if (value.is_number_unsigned()) {
        const auto u = value.get<std::uint64_t>();
        Expect(u <= static_cast<std::uint64_t>(kMax), "expected a whole number within int range");
        return static_cast<int>(u);
    }
    if (value.is_number_integer()) {
        const auto i = value.get<std::int64_t>();
        Expect(i >= kMin && i <= kMax, "expected a whole number within int range");
        return static_cast<int>(i);
    }
    const double d = value.get<double>();
    Expect(std::floor(d) == d, "expected a whole number");
    Expect(d >= kMin && d <= kMax, "expected a whole number within int range");
    return static_cast<int>(d);
}

bool JsonReader::Bool() const {
    return Expect(value_->is_boolean(), "expected true or false").get<bool>();
}

std::string JsonReader::String() const {
    return Expect(value_->is_string(), "expected a string").get<std::string>();
}

double JsonReader::Double(std::string_view key, double fallback) const {
    auto member = Find(key);
    return member ? member->Double() : fallback;
}

float JsonReader::Float(std::string_view key, float fallback) const {
    auto member = Find(key);
    return member ? member->Float() : fallback;
}

int JsonReader::Int(std::string_view key, int fallback) const {
    auto member = Find(key);
    return member ? member->Int() : fallback;
}

bool JsonReader::Bool(std::string_view key, bool fallback) const {
    auto member = Find(key);
    return member ? member->Bool() : fallback;
}

std::string JsonReader::String(std::string_view key, std::string_view fallback) const {
    auto member = Find(key);
    return member ? member->String() : std::string(fallback);
}

}  // namespace engine
