// The exit status of vorn-host, one table for the program, its help and its
// documentation.
#pragma once

namespace vorn_host {

enum class ExitCode : int {
    Ok = 0,
    NoCard = 1,
    InitFailed = 2,
    Diverged = 3,
    Usage = 64,
    Interrupted = 130,
};

struct ExitCodeInfo {
    ExitCode code;
    const char* meaning;  // English, translated when shown
};

// Marks the meanings for the translators (translations/translation.h).
constexpr const char* exitMeaning(const char* english) { return english; }

inline constexpr ExitCodeInfo kExitCodes[] = {
    {ExitCode::Ok,
     exitMeaning(
         "card read, the command done, doctor found nothing failing, or a port answered ports")},
    {ExitCode::NoCard, exitMeaning("no card: the read, poll or write did not succeed")},
    {ExitCode::InitFailed,
     exitMeaning("the reader could not be brought up (root folder, translation table, plug-in or "
                 "initialize()), doctor found a failure, no port answered ports, or --version "
                 "found no plug-in")},
    {ExitCode::Diverged,
     exitMeaning("replay: the plug-in's calls left the recorded path; the first divergence is "
                 "shown")},
    {ExitCode::Usage,
     exitMeaning("usage error: unknown command or option, an option that does not apply, "
                 "bad or missing argument")},
    {ExitCode::Interrupted,
     exitMeaning("interrupted (Ctrl-C, SIGTERM, Ctrl-Break); the reader was closed")},
};

inline constexpr int toStatus(ExitCode code) { return static_cast<int>(code); }

}  // namespace vorn_host
