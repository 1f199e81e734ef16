#include "readers/simulated/reader_state.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/tooling.h"
#include "readers/simulated/bmp_photo.h"
#include "readers/simulated/identity_block.h"
#include "readers/simulated/replay.h"
#include "vendor/vrn_api.h"

namespace simulated {

namespace {

// Any object of this library will do to ask where the library was loaded
// from.
const char kAnchor = 0;

DevicePaths findDevicePaths() {
    const std::string module = platform::modulePathOf(&kAnchor);
    const std::size_t slash = module.find_last_of("/\\");
    DevicePaths paths;
    paths.folder = slash == std::string::npos ? std::string(".") : module.substr(0, slash);
    // Written the Windows way; the platform turns each backslash into its own
    // separator.
    const std::string prefix = paths.folder + "\\";
    paths.scenario = platform::nativePath(prefix + "scenario.txt");
    paths.trace = platform::nativePath(prefix + "trace.log");
    paths.photo = platform::nativePath(prefix + "zp.bmp");
    paths.missingPhoto = platform::nativePath(prefix + "missing\\zp.bmp");
    return paths;
}

// A caller must never reach a library whose static objects are gone, as
// happens when a host calls in during its own exit after the system has torn
// the library down. Such a call ends the process at once with this code, so
// the caller's test sees it whatever the call would have touched.
constexpr int kCalledAfterTeardown = 3;

// Built when the library loads, before any other object of it, so it is
// destroyed after all of them. The flag itself needs no destruction.
bool tornDown = false;
struct TeardownWatch {
    ~TeardownWatch() { tornDown = true; }
} teardownWatch;

void refuseCallAfterTeardown(const char* entryName) {
    if (!tornDown) return;
    std::fprintf(stderr, "simulated reader: %s called after the library was torn down\n",
                 entryName);
    std::fflush(stderr);
    std::_Exit(kCalledAfterTeardown);
}

struct ReaderState {
    std::mutex mutex;
    std::optional<int> openPort;  // kept only while the library is loaded
    long long cardLookups = 0;    // likewise
    // Counted before the mutex is taken, so a call that another thread
    // makes while one is inside is seen, not queued.
    std::atomic<int> callsInside{0};
    std::atomic<long long> overlaps{0};
};

ReaderState& reader() {
    static ReaderState state;
    return state;
}

void sleepMs(std::uint32_t milliseconds) {
    if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

Scenario loadScenarioAndWait(const DevicePaths& paths) {
    Scenario scenario = loadScenario(paths.scenario);
    sleepMs(scenario.delayMs);
    return scenario;
}

}  // namespace

const DevicePaths& devicePaths() {
    static const DevicePaths paths = findDevicePaths();
    return paths;
}

InsideReader::InsideReader(std::uint32_t callMs) {
    if (reader().callsInside.fetch_add(1) > 0) overlap_ = ++reader().overlaps;
    sleepMs(callMs);
}

InsideReader::~InsideReader() { reader().callsInside.fetch_sub(1); }

Call::Call(const char* entryName)
    : paths_((refuseCallAfterTeardown(entryName), devicePaths())),
      scenario_(loadScenarioAndWait(paths_)),
      inside_(scenario_.callMs),
      lock_(reader().mutex),
      line_(entryName) {
    if (isCardLookup(entryName)) scenario_.keepCardsForLookup(++reader().cardLookups);
}

std::string Call::withOverlapMark(const std::string& line) const {
    if (inside_.overlap() == 0) return line;
    return line + kOverlapMark + std::to_string(inside_.overlap());
}

bool Call::portOpen() const { return reader().openPort.has_value(); }

bool Call::open(int port, int baud) {
    std::optional<int>& openPort = reader().openPort;
    if (openPort && *openPort != port) return false;  // one cable: another port is open
    if (!scenario_.answersOn(port) || !scenario_.acceptsBaud(baud)) return false;
    // Failures are counted from the trace: the plug-in unloads the library
    // after a failed initialisation, which would reset a counter in memory.
    const int earlier = countInitLines(paths_.trace, port, scenario_.baud);
    if (earlier < scenario_.initFailures) return false;
    openPort = port;
    return true;
}

bool Call::close(int port) {
    std::optional<int>& openPort = reader().openPort;
    if (!openPort || *openPort != port) return false;
    openPort.reset();
    return true;
}

namespace {

// The photo of a replayed read: a file of the recorded size where the
// reader keeps its photo, the recorded bytes being none of the trace's.
void putReplayedPhoto(std::uint8_t* block, const RecordedCall& answer, const DevicePaths& paths) {
    const vendor::FieldLayout field = vendor::id_field::kPhotoPath;
    if (block[field.offset] == 0) return;  // the reader named no photo
    std::string path = paths.missingPhoto;
    if (answer.photoSize) {
        std::vector<std::uint8_t> bytes = makePhotoBmp();
        bytes.resize(static_cast<std::size_t>(*answer.photoSize));
        if (writeFileBytes(paths.photo, bytes)) path = paths.photo;
    }
    putField(block, field, path, FieldEnd::kZero);
}

void fillReplayedBuffers(const ReplayEffects& effects, const RecordedCall& answer,
                         const DevicePaths& paths) {
    if (effects.lookup16 != nullptr && answer.lookup && !answer.lookup->empty()) {
        std::memcpy(effects.lookup16, answer.lookup->data(), answer.lookup->size());
    }
    if (effects.identity2048 != nullptr && answer.block && !answer.block->empty()) {
        std::memset(effects.identity2048, 0, vendor::kIdentityBufferSize);
        std::memcpy(effects.identity2048, answer.block->data(), answer.block->size());
        putReplayedPhoto(effects.identity2048, answer, paths);
    }
}

}  // namespace

std::optional<long long> Call::replay(const ReplayEffects& effects) {
    if (!scenario_.replay) return std::nullopt;
    const std::optional<std::string> recorded =
        platform::regularFileContent(replayFilePath(paths_.folder, *scenario_.replay));
    const ReplayStep step =
        replayStep(recorded, platform::regularFileContent(paths_.trace).value_or(""), line_.call());
    if (!step.note.empty()) {
        appendTraceLine(paths_.trace, step.note);
        std::fprintf(stderr, "simulated reader: %s\n", step.note.c_str() + 1);
    }
    if (!step.answer) {
        scenario_.takeCardsAway();
        return std::nullopt;
    }
    const RecordedCall& answer = *step.answer;
    sleepMs(static_cast<std::uint32_t>(
        replayPauseMs(answer.tookMs.value_or(0), scenario_.replaySpeed)));
    fillReplayedBuffers(effects, answer, paths_);
    std::optional<int>& openPort = reader().openPort;
    if (effects.opens && answer.result != 0) openPort = *effects.opens;
    if (effects.closes && answer.result != 0 && openPort == *effects.closes) openPort.reset();
    return answer.result;
}

Call& Call::arg(long long value) {
    line_.arg(value);
    return *this;
}

Call& Call::arg(const std::string& text) {
    line_.arg(text);
    return *this;
}

}  // namespace simulated
