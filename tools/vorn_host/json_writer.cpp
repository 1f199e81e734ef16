/*
 * Produces JSON text by appending to strings, with no tree in between. The typed JsonObject
 * methods turn their value into JSON and hand it to raw, which alone places commas and escapes
 * keys; each returns the object so that calls can be chained. Keys are written in call order, and
 * a repeated key is written twice.
 */
#include "tools/vorn_host/json_writer.h"

#include <cstdio>

namespace vorn_host {

namespace {

constexpr unsigned char kFirstPrintable = 0x20;

struct ShortEscape {
    char raw;
    const char* escaped;
};

constexpr ShortEscape kShortEscapes[] = {
    {'"', "\\\""}, {'\\', "\\\\"}, {'\b', "\\b"}, {'\f', "\\f"},
    {'\n', "\\n"}, {'\r', "\\r"},  {'\t', "\\t"},
};

const char* shortEscape(char c) {
    for (const ShortEscape& e : kShortEscapes) {
        if (e.raw == c) return e.escaped;
    }
    return nullptr;
}

std::string unicodeEscape(unsigned char c) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
    return buffer;
}

}  // namespace

std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        // Tried first, because a newline or tab is also below 0x20 and would otherwise get the
        // long form.
        if (const char* escaped = shortEscape(c)) {
            out += escaped;
        } else if (static_cast<unsigned char>(c) < kFirstPrintable ||
                   static_cast<unsigned char>(c) == 0x7F) {
            // The comparisons above use unsigned values so that UTF-8 bytes from 0x80 up, negative
            // where char is signed, do not end up here.
            out += unicodeEscape(static_cast<unsigned char>(c));
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string jsonArray(const std::vector<std::string>& items) {
    std::string out = "[";
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) out += ",";
        out += items[i];
    }
    return out + "]";
}

std::string jsonStringArray(const std::vector<std::string>& texts) {
    std::vector<std::string> items;
    items.reserve(texts.size());
    for (const std::string& text : texts) items.push_back(jsonString(text));
    return jsonArray(items);
}

JsonObject& JsonObject::text(const char* key, const std::string& value) {
    return raw(key, jsonString(value));
}

JsonObject& JsonObject::number(const char* key, long long value) {
    return raw(key, std::to_string(value));
}

JsonObject& JsonObject::flag(const char* key, bool value) {
    return raw(key, value ? "true" : "false");
}

JsonObject& JsonObject::raw(const char* key, const std::string& json) {
    // A comma is needed from the second member on: flag("a", true) then number("b", 2) gives
    // "a":true,"b":2.
    if (!members_.empty()) members_ += ",";
    members_ += jsonString(key) + ":" + json;
    return *this;
}

}  // namespace vorn_host
