// The plug-in's own log: an opt-in file in the device folder that says what
// the plug-in decided and why, for a site that runs the real host. It is off
// until an initialisation reads a level from [log] level; off, a note costs
// one load of the level and nothing is created.
//
// A note made while the reader-wide lock is held is kept in memory; the
// thread that holds the lock writes it once the lock is released
// (writePending), so the log never holds up another host thread. Every line
// is whole: local time, thread, level, kind, then name=value pairs; a line
// that does not fit (a full volume) is left out whole and the count of such
// lines written once one fits again. Texts are written as the plug-in holds
// them, code page 936 bytes, control characters escaped. The log never takes
// card data: at most how many fields were read, their lengths and the photo
// name with the identity number masked. Neither file is opened through a
// symbolic link.
#pragma once

#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace vorn::log {

enum class Level : int {
    Off = 0,
    Failures = 1,   // what went wrong: a missing library or entry, no port, a message shown
    Decisions = 2,  // what the plug-in chose: settings, ports, cards found or not, photo, event
    Steps = 3,      // every vendor call, pause and beep with its values, field lengths
};

// In the device folder, beside ThirdInOne.dll.
constexpr const char* kFileName = "vorn.log";
// The file before the last start of a new one.
constexpr const char* kPreviousFileName = "vorn.old.log";
// A file that would grow past this is renamed to kPreviousFileName (or, held
// open so that it cannot be renamed, copied there and emptied) and a new one
// started, so the two never take more than twice this.
constexpr std::uint64_t kFileCap = 2 * 1024 * 1024;

// The level a configured value asks for: 0 or less is off, above 3 is 3.
Level levelFromSetting(std::int32_t value);
// "off", "failures", "decisions", "every step".
const char* levelName(Level level);

// Switches the log to level for the device folder (".\hardware\<folder>"),
// closing the file of an earlier start; at any level but Off its file is
// opened for appending by the next writePending.
void start(Level level, const std::string& deviceFolderPath);
// Ends the log: the file is closed by the next writePending.
void stop();

// The lengths of a list of texts, never the texts themselves.
struct Lengths {
    const std::vector<std::string>& texts;
};

namespace detail {

extern std::atomic<int> currentLevel;
extern std::atomic<bool> linesPending;

// A name or a value of a note, held without a copy until it is written.
struct Value {
    enum class Kind { Signed, Unsigned, Text, Lengths } kind;
    long long number = 0;
    unsigned long long unsignedNumber = 0;
    std::string_view text;
    const std::vector<std::string>* texts = nullptr;

    template <typename T>
    Value(const T& value) {  // implicit: one from each argument of note
        if constexpr (std::is_same_v<T, Lengths>) {
            kind = Kind::Lengths;
            texts = &value.texts;
        } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
            kind = Kind::Signed;
            number = value;
        } else if constexpr (std::is_integral_v<T>) {
            kind = Kind::Unsigned;
            unsignedNumber = value;
        } else {
            kind = Kind::Text;
            text = std::string_view(value);
        }
    }
};

// Formats and queues the line; out of memory, it is dropped.
void queueNote(Level level, const char* kind, std::initializer_list<Value> namesAndValues) noexcept;
void writeQueued() noexcept;

}  // namespace detail

inline bool on(Level level) {
    return static_cast<int>(level) <= detail::currentLevel.load(std::memory_order_relaxed);
}

// One line of this kind with its name, value pairs, when the log is at level
// or above. Values are numbers, texts or Lengths. Below level, a note is one
// load and a compare: nothing is built or formatted.
template <typename... NamesAndValues>
void note(Level level, const char* kind, const NamesAndValues&... namesAndValues) {
    static_assert(sizeof...(NamesAndValues) % 2 == 0, "a value for every name");
    if (on(level)) detail::queueNote(level, kind, {detail::Value(namesAndValues)...});
}

// Whether lines or a change of file wait for writePending.
inline bool linesWaiting() { return detail::linesPending.load(std::memory_order_acquire); }

// Writes the lines noted so far, and opens or closes the file as start and
// stop asked. Called with the reader-wide lock released.
inline void writePending() {
    if (linesWaiting()) detail::writeQueued();
}

// Builds the log's state; the reader's state calls it first, so the log
// outlives the reader at unload.
void prepare();

}  // namespace vorn::log
