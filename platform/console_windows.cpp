// The C runtime's signals: it turns Ctrl-C into SIGINT and Ctrl-Break into
// SIGBREAK from its own console handler. A handler is reset to the default
// when it runs, so it installs itself again. A standard stream that is a
// console is written with WriteConsoleW.
#include <conio.h>
#include <io.h>
#include <windows.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <streambuf>
#include <string>

#include "platform/console.h"

namespace platform {

namespace {

constexpr int kCaught[] = {SIGINT, SIGBREAK, SIGTERM};
std::atomic<bool> pending{false};
static_assert(std::atomic<bool>::is_always_lock_free, "safe in a signal handler");

void install(void (*handler)(int)) {
    for (int signal : kCaught) std::signal(signal, handler);
}

void onInterrupt(int signal) {
    if (pending.exchange(true)) {
        install(SIG_DFL);
        std::raise(signal);
        return;
    }
    std::signal(signal, onInterrupt);
}

// The length of text without a UTF-8 sequence cut short at its end, which
// waits for the rest of its bytes.
std::size_t completeUtf8Length(const std::string& text) {
    constexpr std::size_t kLongestSequence = 4;
    std::size_t start = text.size();
    while (start > 0 && text.size() - start < kLongestSequence - 1 &&
           (static_cast<unsigned char>(text[start - 1]) & 0xC0) == 0x80) {
        --start;
    }
    if (start == 0) return text.size();
    const auto lead = static_cast<unsigned char>(text[start - 1]);
    const std::size_t needed = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    return text.size() - (start - 1) < needed ? start - 1 : text.size();
}

std::wstring wideOf(const std::string& utf8, std::size_t length) {
    const int wideLength =
        ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(length), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(wideLength > 0 ? wideLength : 0), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(length), &wide[0], wideLength);
    return wide;
}

// UTF-8 in, line by line, as a console shows it: UTF-16 to a console, or
// to a file or pipe (bytes set) the console's code page, as Windows
// programs write there, so that "type" in that console reads it.
class ConsoleBuffer : public std::streambuf {
  public:
    explicit ConsoleBuffer(HANDLE console, std::streambuf* bytes = nullptr)
        : console_(console), bytes_(bytes) {}
    ~ConsoleBuffer() override { writeOut(); }

  protected:
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        const char character = traits_type::to_char_type(c);
        xsputn(&character, 1);
        return c;
    }
    std::streamsize xsputn(const char* text, std::streamsize count) override {
        pending_.append(text, static_cast<std::size_t>(count));
        if (pending_.find('\n') != std::string::npos) writeOut();
        return count;
    }
    int sync() override {
        writeOut();
        return bytes_ != nullptr ? bytes_->pubsync() : 0;
    }

  private:
    void writeOut() {
        const std::size_t complete = completeUtf8Length(pending_);
        if (complete == 0) return;
        const std::wstring wide = wideOf(pending_, complete);
        pending_.erase(0, complete);
        if (bytes_ != nullptr) {
            writeInCodePage(wide);
            return;
        }
        DWORD written = 0;
        for (std::size_t done = 0; done < wide.size(); done += written) {
            if (!::WriteConsoleW(console_, wide.data() + done,
                                 static_cast<DWORD>(wide.size() - done), &written, nullptr) ||
                written == 0) {
                break;
            }
        }
    }

    void writeInCodePage(const std::wstring& wide) {
        // Without a console of its own, the program writes in the ANSI code page.
        UINT codePage = ::GetConsoleOutputCP();
        if (codePage == 0) codePage = ::GetACP();
        const int length = ::WideCharToMultiByte(
            codePage, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
        std::string text(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
        ::WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()), &text[0],
                              length, nullptr, nullptr);
        bytes_->sputn(text.data(), static_cast<std::streamsize>(text.size()));
    }

    HANDLE console_;
    std::streambuf* bytes_;  // a file or pipe; null for a console
    std::string pending_;
};

bool isConsole(HANDLE handle) {
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && handle != nullptr && ::GetConsoleMode(handle, &mode);
}

// A standard stream for UTF-8 text: its console's writer when the handle is
// a console; else, for text, the console's code page, and for data (JSON)
// the C++ stream itself.
class TextStream {
  public:
    TextStream(DWORD which, std::ostream& bytes, bool text)
        : handle_(::GetStdHandle(which)),
          console_(handle_, isConsole(handle_) ? nullptr : bytes.rdbuf()),
          consoleStream_(&console_),
          stream_(isConsole(handle_) || text ? consoleStream_ : bytes) {}
    std::ostream& stream() { return stream_; }

  private:
    HANDLE handle_;
    ConsoleBuffer console_;
    std::ostream consoleStream_;
    std::ostream& stream_;
};

}  // namespace

void catchInterrupts() { install(onInterrupt); }
void releaseInterrupts() { install(SIG_DFL); }
bool interruptRequested() { return pending.load(); }
void clearInterrupt() { pending.store(false); }

bool standardErrorIsTerminal() { return _isatty(_fileno(stderr)) != 0; }

bool consoleOfItsOwn() {
    // A console opened from cmd.exe or PowerShell holds their process too.
    DWORD processes[2] = {};
    return ::GetConsoleProcessList(processes, 2) == 1;
}

void waitForKey() {
    if (_isatty(_fileno(stdin)) != 0) _getch();
}

std::ostream& textOutput() {
    static TextStream output(STD_OUTPUT_HANDLE, std::cout, true);
    return output.stream();
}

std::ostream& textError() {
    static TextStream error(STD_ERROR_HANDLE, std::cerr, true);
    return error.stream();
}

std::ostream& dataOutput() {
    static TextStream output(STD_OUTPUT_HANDLE, std::cout, false);
    return output.stream();
}

}  // namespace platform
