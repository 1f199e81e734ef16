// A strict JSON reader for checking vorn-host's --json output: a raw control
// character in a string, a bad escape or trailing text makes it fail.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vorn_test {

struct JsonValue {
    enum class Kind { Null, Boolean, Number, String, Array, Object };
    Kind kind = Kind::Null;
    bool boolean = false;
    double number = 0;
    std::string string;  // UTF-8, escapes decoded
    std::vector<JsonValue> array;
    std::vector<std::pair<std::string, JsonValue>> members;

    bool has(const std::string& key) const;
    // The member of that name; a null value when there is none.
    const JsonValue& operator[](const std::string& key) const;
    const JsonValue& operator[](std::size_t index) const { return array.at(index); }
    int asInt() const { return static_cast<int>(number); }
    std::vector<std::string> strings() const;  // an array of strings
};

// The one value that text holds (blanks around it allowed), or nothing.
std::optional<JsonValue> parseJson(const std::string& text);

}  // namespace vorn_test
