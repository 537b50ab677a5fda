#include "engine/assets/JsonReader.h"

#include <cmath>
#include <limits>
#include <utility>

#include "engine/assets/AssetError.h"

namespace engine {
namespace {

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

// nlohmann says "[json.exception.parse_error.101] parse error at line 3, column 5: ...";
// keep from "line 3, column 5" on.
std::string SyntaxReason(const nlohmann::json::parse_error& error) {
    const std::string text = error.what();
    const std::string marker = "parse error at ";
    const auto at = text.find(marker);
    return at == std::string::npos ? text : text.substr(at + marker.size());
}

}  // namespace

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
    try {
        document = nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::parse_error& error) {
        throw AssetError(std::move(file), "", SyntaxReason(error));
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
    if (!IsPlainName(key)) {
        return path_ + "[" + nlohmann::json(std::string(key)).dump() + "]";
    }
    return path_.empty() ? std::string(key) : path_ + "." + std::string(key);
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
