/*
 * Turns JSON text into a tree of JsonValue nodes by recursive descent and gives lookups over the
 * finished tree. Parsing runs in one pass from left to right: the value reader looks at one
 * character, hands over to the matching routine, and that routine calls back for nested values.
 * All routines share one position in the text, and a false from one of them is passed straight up,
 * so a failed parse yields no partial tree.
 */
#include "json_reader.h"

#include <cstdlib>
#include <cstring>

namespace vorn_test {

namespace {

// Holds a reference to the text, not a copy, so the string must outlive the reader.
class Reader {
  public:
    explicit Reader(const std::string& text) : text_(text) {}

    // Accepts exactly one value with blanks around it. For "{} x" the position stops at 3 of 4
    // characters, so the result is nullopt.
    std::optional<JsonValue> document() {
        JsonValue value;
        if (!readValue(value)) return std::nullopt;
        skipBlanks();
        if (pos_ != text_.size()) return std::nullopt;
        return value;
    }

  private:
    bool readValue(JsonValue& value) {
        skipBlanks();
        if (pos_ >= text_.size()) return false;
        const char c = text_[pos_];
        if (c == '{') return readObject(value);
        if (c == '[') return readArray(value);
        if (c == '"') {
            value.kind = JsonValue::Kind::String;
            return readString(value.string);
        }
        if (literal("true")) return setBoolean(value, true);
        if (literal("false")) return setBoolean(value, false);
        // Leaves the value as it was constructed; callers pass a fresh one, so null is the default
        // state.
        if (literal("null")) return true;
        return readNumber(value);
    }

    bool readObject(JsonValue& value) {
        value.kind = JsonValue::Kind::Object;
        ++pos_;
        skipBlanks();
        if (take('}')) return true;
        // A comma commits the loop to another member, so a trailing comma as in {"a":1,} fails
        // when the key is read.
        do {
            skipBlanks();
            std::string key;
            if (!readString(key)) return false;
            skipBlanks();
            if (!take(':')) return false;
            JsonValue member;
            if (!readValue(member)) return false;
            // Duplicate keys are all kept, in text order.
            value.members.emplace_back(key, member);
            skipBlanks();
        } while (take(','));
        return take('}');
    }

    bool readArray(JsonValue& value) {
        value.kind = JsonValue::Kind::Array;
        ++pos_;
        skipBlanks();
        if (take(']')) return true;
        do {
            JsonValue item;
            if (!readValue(item)) return false;
            value.array.push_back(item);
            skipBlanks();
        } while (take(','));
        return take(']');
    }

    bool readString(std::string& out) {
        if (!take('"')) return false;
        while (pos_ < text_.size()) {
            const char c = text_[pos_++];
            if (c == '"') return true;
            // The cast keeps UTF-8 bytes from 0x80 up from comparing as negative where char is
            // signed.
            if (static_cast<unsigned char>(c) < 0x20) return false;
            if (c != '\\') {
                out += c;
            } else if (!readEscape(out)) {
                return false;
            }
        }
        return false;
    }

    bool readEscape(std::string& out) {
        if (pos_ >= text_.size()) return false;
        const char c = text_[pos_++];
        static const char kPlain[] = "\"\\/bfnrt";
        static const char kMeaning[] = "\"\\/\b\f\n\r\t";
        // The two tables run in parallel: 'n' is at index 5 in the first, and index 5 of the
        // second is a newline. strchr also matches the terminator, hence the test for '\0'.
        if (const char* found = std::strchr(kPlain, c); found != nullptr && c != '\0') {
            out += kMeaning[found - kPlain];
            return true;
        }
        if (c != 'u' || pos_ + 4 > text_.size()) return false;
        char* end = nullptr;
        const std::string digits = text_.substr(pos_, 4);
        const unsigned long code = std::strtoul(digits.c_str(), &end, 16);
        if (end != digits.c_str() + 4) return false;
        pos_ += 4;
        appendUtf8(out, code);
        return true;
    }

    // Writes one to three bytes, enough for four hex digits. For 0xE9 the top bits give 0xC3 and
    // the low six give 0xA9.
    static void appendUtf8(std::string& out, unsigned long code) {
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | code >> 6);
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | code >> 12);
            out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }

    bool readNumber(JsonValue& value) {
        const char* start = text_.c_str() + pos_;
        char* end = nullptr;
        value.number = std::strtod(start, &end);
        if (end == start) return false;
        value.kind = JsonValue::Kind::Number;
        // strtod finds where the number ends; the position moves by what it consumed.
        pos_ += static_cast<std::size_t>(end - start);
        return true;
    }

    static bool setBoolean(JsonValue& value, bool b) {
        value.kind = JsonValue::Kind::Boolean;
        value.boolean = b;
        return true;
    }

    // Moves the position only on a match, so the caller can try the next word from the same place.
    bool literal(const char* word) {
        const std::size_t length = std::strlen(word);
        if (text_.compare(pos_, length, word) != 0) return false;
        pos_ += length;
        return true;
    }

    bool take(char c) {
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }

    void skipBlanks() {
        // strchr finds the terminator too, so without the '\0' test a NUL byte would pass as a
        // blank.
        while (pos_ < text_.size() && std::strchr(" \t\r\n", text_[pos_]) != nullptr &&
               text_[pos_] != '\0') {
            ++pos_;
        }
    }

    const std::string& text_;
    std::size_t pos_ = 0;
};

}  // namespace

bool JsonValue::has(const std::string& key) const {
    for (const auto& member : members) {
        if (member.first == key) return true;
    }
    return false;
}

// The first match wins. An absent key gives a shared static default value, so chained lookups need
// no check at each step.
const JsonValue& JsonValue::operator[](const std::string& key) const {
    static const JsonValue kMissing;
    for (const auto& member : members) {
        if (member.first == key) return member.second;
    }
    return kMissing;
}

// Gives one entry per item whatever its kind, so indexes match those of the array.
std::vector<std::string> JsonValue::strings() const {
    std::vector<std::string> texts;
    for (const JsonValue& item : array) texts.push_back(item.string);
    return texts;
}

std::optional<JsonValue> parseJson(const std::string& text) { return Reader(text).document(); }

}  // namespace vorn_test
