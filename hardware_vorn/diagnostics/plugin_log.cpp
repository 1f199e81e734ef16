#include "hardware_vorn/diagnostics/plugin_log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <optional>

#include "platform/platform.h"

namespace vorn::log {

namespace detail {
std::atomic<int> currentLevel{static_cast<int>(Level::Off)};
std::atomic<bool> linesPending{false};

// The whole line, its line end included.
std::string formatLine(Level level, const char* kind, std::initializer_list<Value> namesAndValues);
}  // namespace detail

namespace {

constexpr const char* kLineEnd = "\r\n";  // as Notepad shows it
constexpr const char* kLevelNames[] = {"off", "failures", "decisions", "every step"};
constexpr unsigned char kFirstPrintable = 0x20;
constexpr unsigned char kDelete = 0x7F;
constexpr const char* kHexDigits = "0123456789ABCDEF";

// What the thread that writes does with the file, in the order asked.
struct Entry {
    enum class Kind { Open, Line, Close } kind;
    std::string text;  // the line, or the device folder to open in
};

// The file; touched only by the thread that writes, under LogState::writing.
class LogFile {
  public:
    ~LogFile() { close(); }

    void open(const std::string& deviceFolderPath) {
        close();
        const std::string folder = deviceFolderPath + "\\";
        path_ = platform::absolutePath(folder + kFileName);
        previousPath_ = platform::absolutePath(folder + kPreviousFileName);
        // Lines that an earlier start lost and could not tell of stay
        // counted: this start's first line that fits tells of them.
        // A folder that cannot be written, or a link or anything but a
        // regular file under the name, leaves the log without a file.
        file_ = platform::openForAppend(path_, false);
        size_ = file_ == platform::kNoFile ? 0 : platform::fileSize(file_);
    }

    void close() {
        platform::closeFile(file_);
        file_ = platform::kNoFile;
    }

    void write(const std::string& line) {
        if (file_ == platform::kNoFile) return;
        // After lines that did not fit, the gap is told first.
        if (linesLost_ > 0) {
            if (!append(
                    detail::formatLine(Level::Failures, "log-lines-lost", {"count", linesLost_}))) {
                ++linesLost_;
                return;
            }
            linesLost_ = 0;
        }
        if (!append(line)) ++linesLost_;
    }

  private:
    // A line that does not fit (a full volume) is left out whole, so the
    // file keeps ending in a whole line.
    bool append(const std::string& line) {
        if (size_ > 0 && size_ + line.size() > kFileCap) startNewFile();
        if (file_ == platform::kNoFile || !platform::appendToFile(file_, line)) return false;
        size_ += line.size();
        return true;
    }

    // The full file becomes the previous one. Another program may hold it
    // open so that it cannot be renamed (on Windows, without sharing its
    // deletion); then its lines are copied into the previous file and it is
    // emptied in place. Only when that fails too is it emptied with its
    // lines lost, so the log never grows past its cap.
    void startNewFile() {
        close();
        if (platform::moveFile(path_, previousPath_, true)) {
            file_ = platform::openForAppend(path_, false);
            size_ = file_ == platform::kNoFile ? 0 : platform::fileSize(file_);
            return;
        }
        const bool copied = copyToPrevious();
        file_ = platform::openForAppend(path_, true);
        size_ = 0;
        if (file_ == platform::kNoFile) return;
        // Why the older lines are in the previous file by a copy, or gone.
        const std::string why =
            detail::formatLine(Level::Failures, copied ? "log-copied-aside" : "log-emptied",
                               {"reason", copied ? "cannot rename" : "cannot keep"});
        if (platform::appendToFile(file_, why)) size_ = why.size();
    }

    bool copyToPrevious() {
        try {
            const std::optional<std::string> lines =
                platform::regularFilePrefix(path_, kFileCap, platform::Links::Refuse);
            if (!lines) return false;
            const platform::FileHandle previous = platform::openForAppend(previousPath_, true);
            if (previous == platform::kNoFile) return false;
            const bool whole = platform::appendToFile(previous, *lines);
            platform::closeFile(previous);
            return whole;
        } catch (...) {
            return false;  // no memory for the copy
        }
    }

    std::string path_;
    std::string previousPath_;
    platform::FileHandle file_ = platform::kNoFile;
    std::uint64_t size_ = 0;
    unsigned long linesLost_ = 0;
};

struct LogState {
    // Held only to add or take entries: never while the file is written.
    std::mutex queueing;
    std::vector<Entry> queue;
    bool fileWanted = false;  // an Open is queued or done, and no Close since
    // Held while the file is written, so blocks of lines keep their order.
    std::mutex writing;
    LogFile file;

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

std::string timeAndThread() {
    const platform::LocalTime t = platform::localTime();
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d [T%lu]", t.year, t.month,
                  t.day, t.hour, t.minute, t.second, t.millisecond, platform::currentThreadId());
    return text;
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

namespace {

// Quoted; control characters and the quote written as \xNN, so a line stays
// one line. Neither byte can be part of a double-byte character.
void appendText(std::string& out, std::string_view text) {
    out += '"';
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < kFirstPrintable || byte == kDelete || c == '"') {
            out += "\\x";
            out += kHexDigits[byte >> 4];
            out += kHexDigits[byte & 0xF];
        } else {
            out += c;
        }
    }
    out += '"';
}

void appendLengths(std::string& out, const std::vector<std::string>& texts) {
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i > 0) out += ',';
        out += std::to_string(texts[i].size());
    }
}

void appendValue(std::string& out, const Value& value) {
    switch (value.kind) {
        case Value::Kind::Signed:
            out += std::to_string(value.number);
            break;
        case Value::Kind::Unsigned:
            out += std::to_string(value.unsignedNumber);
            break;
        case Value::Kind::Text:
            appendText(out, value.text);
            break;
        case Value::Kind::Lengths:
            appendLengths(out, *value.texts);
            break;
    }
}

}  // namespace

std::string formatLine(Level level, const char* kind, std::initializer_list<Value> namesAndValues) {
    std::string line = timeAndThread();
    line += " L";
    line += std::to_string(static_cast<int>(level));
    line += ' ';
    line += kind;
    bool isName = true;
    for (const Value& part : namesAndValues) {
        if (isName) {
            line += ' ';
            line += part.text;
            line += '=';
        } else {
            appendValue(line, part);
        }
        isName = !isName;
    }
    line += kLineEnd;
    return line;
}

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
