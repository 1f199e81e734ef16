#include "hardware_vorn/diagnostics/plugin_log.h"

#include <algorithm>
#include <mutex>

#include "hardware_vorn/diagnostics/log_file.h"
#include "hardware_vorn/diagnostics/log_line.h"

namespace vorn::log {

namespace detail {
std::atomic<int> currentLevel{static_cast<int>(Level::Off)};
std::atomic<bool> linesPending{false};
}  // namespace detail

namespace {

constexpr const char* kLevelNames[] = {"off", "failures", "decisions", "every step"};

// What the thread that writes does with the file, in the order asked.
struct Entry {
    enum class Kind { Open, Line, Close } kind;
    std::string text;  // the line, or the device folder to open in
};

struct LogState {
    // Held only to add or take entries: never while the file is written.
    std::mutex queueing;
    std::vector<Entry> queue;
    bool fileWanted = false;  // an Open is queued or done, and no Close since
    // Held while the file is written, so blocks of lines keep their order.
    std::mutex writing;
    detail::LogFile file;

    ~LogState() {
        for (const Entry& entry : queue) apply(entry);
    }

    void apply(const Entry& entry) {
        switch (entry.kind) {
            case Entry::Kind::Open:
                file.open(entry.text);
                break;
            case Entry::Kind::Line:
                file.write(entry.text);
                break;
            case Entry::Kind::Close:
                file.close();
                break;
        }
    }
};

LogState& state() {
    static LogState log;
    return log;
}

// Called with queueing held. Out of memory, the entry is dropped: the log
// never fails an operation.
void push(LogState& log, Entry::Kind kind, std::string&& text) noexcept {
    try {
        log.queue.push_back(Entry{kind, std::move(text)});
        detail::linesPending.store(true, std::memory_order_release);
    } catch (...) {
    }
}

void closeWantedFile(LogState& log) {
    if (!log.fileWanted) return;
    push(log, Entry::Kind::Close, std::string());
    log.fileWanted = false;
}

}  // namespace

Level levelFromSetting(std::int32_t value) {
    return static_cast<Level>(std::clamp(value, static_cast<std::int32_t>(Level::Off),
                                         static_cast<std::int32_t>(Level::Steps)));
}

const char* levelName(Level level) { return kLevelNames[static_cast<int>(level)]; }

void start(Level level, const std::string& deviceFolderPath) {
    LogState& log = state();
    {
        std::lock_guard<std::mutex> hold(log.queueing);
        closeWantedFile(log);
        detail::currentLevel.store(static_cast<int>(level), std::memory_order_relaxed);
        if (level == Level::Off) return;
        std::string folder;
        try {
            folder = deviceFolderPath;
        } catch (...) {
            return;
        }
        push(log, Entry::Kind::Open, std::move(folder));
        log.fileWanted = true;
    }
    note(Level::Failures, "log-started", "level", static_cast<int>(level));
}

void stop() {
    note(Level::Failures, "log-stopped");
    LogState& log = state();
    std::lock_guard<std::mutex> hold(log.queueing);
    detail::currentLevel.store(static_cast<int>(Level::Off), std::memory_order_relaxed);
    closeWantedFile(log);
}

void prepare() { state(); }

namespace detail {

void queueNote(Level level, const char* kind,
               std::initializer_list<Value> namesAndValues) noexcept {
    try {
        std::string line = formatLine(level, kind, namesAndValues);
        LogState& log = state();
        std::lock_guard<std::mutex> hold(log.queueing);
        // A line noted after the level changed belongs to no file.
        if (!log.fileWanted) return;
        push(log, Entry::Kind::Line, std::move(line));
    } catch (...) {
    }
}

// Called from the reader lock's destructor: nothing may leave it.
void writeQueued() noexcept {
    try {
        LogState& log = state();
        std::lock_guard<std::mutex> writing(log.writing);
        std::vector<Entry> entries;
        {
            std::lock_guard<std::mutex> hold(log.queueing);
            entries.swap(log.queue);
            linesPending.store(false, std::memory_order_release);
        }
        for (const Entry& entry : entries) log.apply(entry);
    } catch (...) {
    }
}

}  // namespace detail

}  // namespace vorn::log
