// vorn-soak: the plug-in loaded like a host loads it, run for a long time on
// the simulated reader without delays or pauses: IC polls, identity reads
// with their photo move, and initialise/terminate cycles. Prints the heap in
// use, the open handles and the loaded modules after the first round and at
// the end of each phase; exits non-zero when a figure grew, an operation
// did not give its result, or the log, kept at its most detailed level all
// the while, holds a number or a field of the sample cards.
//
//   vorn-soak            the full run
//   vorn-soak --quick    a tenth of every phase
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "benchmarks/host_harness.h"
#include "hardware_vorn/diagnostics/plugin_log.h"
#include "host/seams.h"
#include "host/services.h"
#include "platform/tooling.h"
#include "sample_cards.h"

namespace {

using vorn_bench::HostFolder;
using vorn_bench::LoadedPlugin;

constexpr int kOperationsPerRound = 1000;
constexpr int kEmPollsPerRound = 100;  // the rest of a round's polls find no card
constexpr int kQuickDivisor = 10;
// Room for buffers that the C and C++ runtimes keep once they are made; a
// leak of even one byte per operation over a phase is well above it.
constexpr std::size_t kHeapTolerance = 64 * 1024;
constexpr int kAskForNumber = -1;
constexpr int kReadEvent = 1002;
constexpr std::size_t kNumberField = 4;
using vorn_test::kIdentityNumber;
constexpr const char* kEmNumber = vorn_test::kEmCardNumber;
constexpr const char* kPhotoName = vorn_test::kIdentityPhotoName;

constexpr const char* kZeroPauses =
    "[Config]\nAwaysTime=0\nRestTime=0\nRestTimeOK=0\n[log]\nlevel=3\n";
constexpr const char* kInstantReader = "port = 1001\ndelay_ms = 0\n";
const std::string kNoCard = kInstantReader;
const std::string kEmCard = kInstantReader + std::string(vorn_test::kEmCardScenario);
const std::string kIdentityCard =
    kInstantReader + std::string("photo = write\n") + vorn_test::kIdentityScenario;

// The sample card data that the log's two files hold; none when it is clean.
std::vector<std::string> cardDataInLog(const HostFolder& folder) {
    std::string text;
    for (const char* file : {vorn::log::kFileName, vorn::log::kPreviousFileName}) {
        text += vorn_test::readFile(folder.deviceDirectory() / file);
    }
    std::vector<std::string> found;
    if (text.empty()) found.emplace_back("no log at all");
    // What of the sample cards the log must never hold, UTF-8.
    std::vector<std::string> cardData = vorn_test::identityFieldsUtf8();
    cardData.emplace_back(kEmNumber);
    for (const std::string& data : cardData) {
        if (!data.empty() && text.find(platform::utf8ToCp936(data)) != std::string::npos) {
            found.push_back(data);
        }
    }
    return found;
}

struct Figures {
    std::size_t heap;
    std::size_t handles;
    std::size_t modules;
};

Figures measure() {
    return {platform::heapBytesInUse(), platform::openHandleCount(), platform::loadedModuleCount()};
}

struct Soak {
    HostFolder& folder;
    LoadedPlugin& plugin;
    long failures = 0;
    long events = 0;
    long identityReads = 0;

    void expect(bool ok, const char* what) {
        if (ok) return;
        if (failures++ < 10) std::fprintf(stderr, "vorn-soak: %s\n", what);
    }
};

// One round of each phase: kOperationsPerRound operations.
void pollRound(Soak& s) {
    std::string data;
    s.folder.writeScenario(kNoCard);
    for (int i = 0; i < kOperationsPerRound - kEmPollsPerRound; ++i) {
        s.expect(s.plugin.ic().read(data, kAskForNumber, false, nullptr, nullptr, 0, nullptr) == -1,
                 "a poll without a card found one");
    }
    s.folder.writeScenario(kEmCard);
    for (int i = 0; i < kEmPollsPerRound; ++i) {
        const int result =
            s.plugin.ic().read(data, kAskForNumber, false, nullptr, nullptr, 0, nullptr);
        s.expect(result == 0 && data == kEmNumber, "a poll missed the EM card");
    }
}

void identityRound(Soak& s) {
    std::vector<std::string> fields;
    for (int i = 0; i < kOperationsPerRound; ++i) {
        fields.clear();
        const bool read = s.plugin.reader2nd().readCard(fields, HW_CARD_ID_2ND, false, 0);
        ++s.identityReads;
        s.expect(read && fields.size() > kNumberField && fields[kNumberField] == kIdentityNumber,
                 "an identity read failed");
        s.expect(platform::fileExists(kPhotoName), "the photo was not moved");
    }
}

void cycleRound(Soak& s) {
    for (int i = 0; i < kOperationsPerRound; ++i) {
        s.expect(s.plugin.device().initialize(), "an initialisation failed");
        s.plugin.device().terminate();
    }
}

struct Phase {
    const char* name;
    int operations;
    const std::string& scenario;  // before the first round
    bool initialised;             // the reader is initialised during the phase
    void (*round)(Soak&);
};

const Phase kPhases[] = {
    {"ic polls", 100000, kNoCard, true, pollRound},
    {"identity reads", 10000, kIdentityCard, true, identityRound},
    {"init cycles", 10000, kNoCard, false, cycleRound},
};

void printRow(const char* phase, const char* point, const Figures& f, double seconds) {
    std::printf("%-16s %-12s %14zu %9zu %9zu %10.1f\n", phase, point, f.heap, f.handles, f.modules,
                seconds);
}

bool grew(const Figures& first, const Figures& end) {
    return end.heap > first.heap + kHeapTolerance || end.handles > first.handles ||
           end.modules > first.modules;
}

// Runs a phase; false when a figure grew between its first round and its end.
bool runPhase(Soak& s, const Phase& phase, int divisor) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const auto seconds = [&start] {
        return std::chrono::duration<double>(Clock::now() - start).count();
    };
    s.folder.writeScenario(phase.scenario);
    if (phase.initialised) {
        s.expect(s.plugin.device().initialize(), "the phase's initialisation failed");
    }
    // Two rounds at least, so that a quick run still compares two figures.
    const int rounds = std::max(2, phase.operations / kOperationsPerRound / divisor);
    Figures first{};
    for (int round = 0; round < rounds; ++round) {
        phase.round(s);
        s.folder.clearTrace();
        if (round == 0) {
            first = measure();
            printRow(phase.name, "first round", first, seconds());
        }
    }
    const Figures end = measure();
    printRow(phase.name, "end", end, seconds());
    if (phase.initialised) s.plugin.device().terminate();
    return !grew(first, end);
}

}  // namespace

int main(int argc, char** argv) {
    const int divisor = (argc > 1 && std::strcmp(argv[1], "--quick") == 0) ? kQuickDivisor : 1;
    HostFolder folder;
    folder.writeConfig(kZeroPauses);
    // A host's long run: no journal, no boxes, and the zero pauses not slept.
    host_seam::setJournalEnabled(false);
    host_seam::setMessageBoxDisplay([](const std::string&, unsigned, unsigned) { return 1; });
    platform::setSleepHandler([](std::uint32_t) {});

    LoadedPlugin plugin;
    if (!plugin.loaded()) {
        std::fprintf(stderr, "vorn-soak: hardware_VORN did not load or registered no reader\n");
        return 2;
    }
    Soak soak{folder, plugin};
    const int listener = CEventManager::Instance()->subscribe(
        [&soak](int event, std::intptr_t, void*) { soak.events += event == kReadEvent; });

    std::printf("%-16s %-12s %14s %9s %9s %10s\n", "phase", "after", "heap bytes", "handles",
                "modules", "seconds");
    bool steady = true;
    for (const Phase& phase : kPhases) steady = runPhase(soak, phase, divisor) && steady;
    CEventManager::Instance()->unsubscribe(listener);

    soak.expect(soak.events == soak.identityReads, "not one event 1002 per identity read");
    for (const std::string& data : cardDataInLog(folder)) {
        std::fprintf(stderr, "vorn-soak: the log holds %s\n", data.c_str());
        ++soak.failures;
    }
    std::printf("heap tolerance %zu bytes; handles and modules must not grow\n", kHeapTolerance);
    std::printf("%s, %ld failed operations\n", steady ? "no growth" : "GREW", soak.failures);
    return steady && soak.failures == 0 ? 0 : 1;
}
