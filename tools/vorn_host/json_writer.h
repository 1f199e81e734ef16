// A JSON object written member by member, for the --json output.
#pragma once

#include <string>
#include <vector>

namespace vorn_host {

// text (UTF-8) as a JSON string: quotes, backslashes and control characters
// escaped, every other byte kept.
std::string jsonString(const std::string& text);
// The items, already JSON, as an array.
std::string jsonArray(const std::vector<std::string>& items);
std::string jsonStringArray(const std::vector<std::string>& texts);

class JsonObject {
  public:
    JsonObject& text(const char* key, const std::string& value);
    JsonObject& number(const char* key, long long value);
    JsonObject& flag(const char* key, bool value);
    // A member whose value is JSON already.
    JsonObject& raw(const char* key, const std::string& json);
    std::string str() const { return "{" + members_ + "}"; }

  private:
    std::string members_;
};

}  // namespace vorn_host
