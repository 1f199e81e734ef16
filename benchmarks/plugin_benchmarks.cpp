// What the plug-in costs on top of the vendor calls it makes. Each
// operation runs twice in the same process: through the loaded plug-in, and
// as a baseline that makes the same vendor calls, sleeps and file move
// directly. Both arms talk to the same simulated reader, which reads its
// scenario and appends its trace at every call, so that cost is in both.
// The ratios plug-in / baseline are printed at the end; see
// docs/performance.md.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "benchmarks/host_harness.h"
#include "host/seams.h"
#include "host/services.h"
#include "platform/tooling.h"
#include "sample_cards.h"
#include "vendor/id_card_record.h"
#include "vendor/vrn_api.h"

namespace {

using vorn_bench::HostFolder;
using vorn_bench::LoadedPlugin;

constexpr int kAskForNumber = -1;
constexpr int kBaud = 115200;             // the ComBaud default
constexpr std::uint8_t kSuccessBeep = 0;  // BeepTime 3 through beep(): 3 / 100
constexpr std::uint32_t kRestTimeOk = 100;
constexpr std::uint32_t kRestTime = 0;
constexpr int kFirstUsbPort = 1001;
constexpr int kLastUsbPort = 1016;
constexpr int kFirstComPort = 1;
constexpr int kLastComPort = 16;
constexpr const char* kPhotoName = vorn_test::kIdentityPhotoName;

constexpr const char* kNoCard = "port = 1001\n";
constexpr const char* kEmCard = "port = 1001\nem_card = 12345678\n";
constexpr const char* kIdentityCard =
    "port = 1001\nid.name = Zhang San\nid.number = 11010519491231002X\n"
    "id.validity = 20100101-20300101\nphoto = write\n";
// The reader on the last COM port: the search makes all 32 VRN_Init calls.
constexpr const char* kLastComPortReader = "port = 16\n";

// The one host folder and plug-in of the run.
struct Host {
    HostFolder folder;
    LoadedPlugin plugin;

    void initialised(const char* scenario) {
        folder.writeScenario(scenario);
        folder.clearTrace();
        if (!plugin.device().isInitialized()) plugin.device().initialize();
    }
    void terminated(const char* scenario) {
        plugin.device().terminate();
        folder.writeScenario(scenario);
        folder.clearTrace();
    }
};

Host* host = nullptr;

// The simulated reader loaded directly, as the baseline calls it. While the
// plug-in holds the library this is the same module, with its port open.
class DirectReader {
  public:
    DirectReader() : library_(platform::loadLibrary(HostFolder::kReaderPath)) {
        for (int i = 0; i < vendor::kEntryCount; ++i) {
            entries_[i] = platform::findEntry(library_, vendor::kEntryNames[i]);
        }
    }
    ~DirectReader() { platform::releaseLibrary(library_); }
    DirectReader(const DirectReader&) = delete;
    DirectReader& operator=(const DirectReader&) = delete;

    template <typename Entry>
    Entry entry(const char* name) const {
        for (int i = 0; i < vendor::kEntryCount; ++i) {
            if (std::strcmp(vendor::kEntryNames[i], name) == 0) {
                return reinterpret_cast<Entry>(entries_[i]);
            }
        }
        return nullptr;
    }

  private:
    platform::LibraryHandle library_;
    platform::Entry entries_[vendor::kEntryCount] = {};
};

// --- (i) IC poll without a card ----------------------------------------------

void icPollPlugin(benchmark::State& state) {
    host->initialised(kNoCard);
    std::string data;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            host->plugin.ic().read(data, kAskForNumber, false, nullptr, nullptr, 0, nullptr));
    }
}

void icPollDirect(benchmark::State& state) {
    host->initialised(kNoCard);
    const DirectReader reader;
    const auto lookUp = reader.entry<VRN_LookupCard_t>("VRN_LookupCard");
    const auto readMefire = reader.entry<VRN_ReadMefire_t>("VRN_ReadMefire");
    for (auto _ : state) {
        std::uint8_t buffer[vendor::kLookupBufferSize] = {};
        std::uint8_t status = 0;
        benchmark::DoNotOptimize(lookUp(vendor::kLookupModeEm, buffer, &status));
        platform::sleepMs(kRestTime);
        std::memset(buffer, 0, sizeof buffer);
        benchmark::DoNotOptimize(lookUp(vendor::kLookupModeMifare, buffer, &status));
        platform::sleepMs(kRestTime);
        std::uint8_t identity[vendor::kIdentityBufferSize];
        std::memset(identity, 0, sizeof identity);
        benchmark::DoNotOptimize(readMefire(vendor::kReadIdentityCard, identity));
        platform::sleepMs(kRestTime);
    }
}

// --- (ii) readCard of an EM card ---------------------------------------------

void readEmPlugin(benchmark::State& state) {
    host->initialised(kEmCard);
    std::vector<std::string> fields;
    for (auto _ : state) {
        fields.clear();
        benchmark::DoNotOptimize(host->plugin.reader2nd().readCard(fields, HW_CARD_EM, true, 0));
    }
}

void readEmDirect(benchmark::State& state) {
    host->initialised(kEmCard);
    const DirectReader reader;
    const auto lookUp = reader.entry<VRN_LookupCard_t>("VRN_LookupCard");
    const auto beep = reader.entry<VRN_Beep2_t>("VRN_Beep2");
    for (auto _ : state) {
        std::uint8_t buffer[vendor::kLookupBufferSize] = {};
        std::uint8_t status = 0;
        benchmark::DoNotOptimize(lookUp(vendor::kLookupModeEm, buffer, &status));
        beep(kSuccessBeep);
        platform::sleepMs(kRestTimeOk);
        platform::sleepMs(kRestTime);
    }
}

// --- (iii) readCard of an identity card, photo move included -----------------

void readIdentityPlugin(benchmark::State& state) {
    host->initialised(kIdentityCard);
    std::vector<std::string> fields;
    for (auto _ : state) {
        fields.clear();
        benchmark::DoNotOptimize(
            host->plugin.reader2nd().readCard(fields, HW_CARD_ID_2ND, true, 0));
    }
}

void readIdentityDirect(benchmark::State& state) {
    host->initialised(kIdentityCard);
    const DirectReader reader;
    const auto readMefire = reader.entry<VRN_ReadMefire_t>("VRN_ReadMefire");
    const auto beep = reader.entry<VRN_Beep2_t>("VRN_Beep2");
    const std::string target = kPhotoName;
    for (auto _ : state) {
        std::uint8_t identity[vendor::kIdentityBufferSize];
        std::memset(identity, 0, sizeof identity);
        benchmark::DoNotOptimize(readMefire(vendor::kReadIdentityCard, identity));
        const char* photo =
            reinterpret_cast<const char*>(identity + vendor::id_field::kPhotoPath.offset);
        kelMoveFile(std::string(photo, strnlen(photo, vendor::id_field::kPhotoPath.width)), target,
                    true);
        beep(kSuccessBeep);
        platform::sleepMs(kRestTimeOk);
        platform::sleepMs(kRestTime);
    }
}

// --- (iv) the port search over all 32 ports ----------------------------------

// The trace grows by a search a round, and the reader reads it back at the
// answering VRN_Init: dropped outside the timing so every round costs alike.
void dropTrace(benchmark::State& state) {
    state.PauseTiming();
    host->folder.clearTrace();
    state.ResumeTiming();
}

void portSearchPlugin(benchmark::State& state) {
    host->terminated(kLastComPortReader);
    for (auto _ : state) {
        benchmark::DoNotOptimize(host->plugin.device().initialize());
        host->plugin.device().terminate();
        dropTrace(state);
    }
}

// What initialise and terminate ask of the loader and the vendor: load,
// eleven look-ups, 32 VRN_Init, VRN_Close, release.
void searchAllPortsDirectly() {
    const DirectReader reader;
    const auto init = reader.entry<VRN_Init_t>("VRN_Init");
    for (int port = kFirstUsbPort; port <= kLastUsbPort; ++port) {
        benchmark::DoNotOptimize(init(port, kBaud));
    }
    for (int port = kFirstComPort; port <= kLastComPort; ++port) {
        benchmark::DoNotOptimize(init(port, kBaud));
    }
    reader.entry<VRN_Close_t>("VRN_Close")(kLastComPort);
}

void portSearchDirect(benchmark::State& state) {
    host->terminated(kLastComPortReader);
    for (auto _ : state) {
        searchAllPortsDirectly();
        dropTrace(state);
    }
}

// The settings that every initialisation reads through the host, as the
// plug-in asks for them: section Config, then the fixed-port key.
struct SettingRead {
    const char* section;
    const char* key;
    int defaultValue;
};
constexpr SettingRead kInitialisationReads[] = {
    {"Config", "ComPort", 1},    {"Config", "ComBaud", 115200}, {"Config", "BeepTime", 3},
    {"Config", "HaveEM", 1},     {"Config", "HaveMefire", 1},   {"Config", "Have2ID", 1},
    {"Config", "AwaysReset", 0}, {"Config", "AwaysTime", 0},    {"Config", "ResetBeforeOP", 0},
    {"Config", "RestTime", 0},   {"Config", "RestTimeOK", 100}, {"port", "fix", -1},
};
constexpr const char* kConfigFile = ".\\hardware\\VORN\\config.ini";

// The direct search plus the twelve host reads of the settings that the
// plug-in must make at every initialisation: what is left is the plug-in's.
void portSearchDirectWithSettings(benchmark::State& state) {
    host->terminated(kLastComPortReader);
    for (auto _ : state) {
        for (const SettingRead& read : kInitialisationReads) {
            benchmark::DoNotOptimize(
                kelGetPrivateProfileInt(read.section, read.key, read.defaultValue, kConfigFile));
        }
        searchAllPortsDirectly();
        dropTrace(state);
    }
}

struct Arm {
    const char* name;
    void (*run)(benchmark::State&);
};

const Arm kArms[] = {
    {"ic_poll_no_card/plugin", icPollPlugin},
    {"ic_poll_no_card/direct", icPollDirect},
    {"read_card_em/plugin", readEmPlugin},
    {"read_card_em/direct", readEmDirect},
    {"read_card_identity/plugin", readIdentityPlugin},
    {"read_card_identity/direct", readIdentityDirect},
    {"port_search_32/plugin", portSearchPlugin},
    {"port_search_32/direct", portSearchDirect},
    {"port_search_32/direct_with_settings", portSearchDirectWithSettings},
};

// One line of the ratio table: plug-in time over baseline time.
struct Ratio {
    const char* label;
    const char* plugin;
    const char* baseline;
};

const Ratio kRatios[] = {
    {"ic_poll_no_card", "ic_poll_no_card/plugin", "ic_poll_no_card/direct"},
    {"read_card_em", "read_card_em/plugin", "read_card_em/direct"},
    {"read_card_identity", "read_card_identity/plugin", "read_card_identity/direct"},
    {"port_search_32", "port_search_32/plugin", "port_search_32/direct"},
    {"  with settings reads", "port_search_32/plugin", "port_search_32/direct_with_settings"},
};

// Other programs on the machine only ever add time, so the fastest
// repetition is the ratio's measure; the median is shown beside it.
constexpr const char* kFastest = "min";
constexpr const char* kMedian = "median";

double fastest(const std::vector<double>& times) {
    return *std::min_element(times.begin(), times.end());
}

struct Times {
    double fastest = 0;
    double median = 0;
};

// The console report, and per benchmark the times of the ratio table.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            Times& times = times_[run.run_name.function_name];
            const double time = run.GetAdjustedRealTime();
            if (run.run_type == Run::RT_Iteration && run.repetitions <= 1) {
                times = Times{time, time};
            } else if (run.run_type == Run::RT_Aggregate && run.aggregate_name == kFastest) {
                times.fastest = time;
            } else if (run.run_type == Run::RT_Aggregate && run.aggregate_name == kMedian) {
                times.median = time;
            }
        }
    }

    void printRatios() const {
        std::printf("\n%-22s %12s %12s %8s %14s\n", "fastest run (us)", "plug-in", "baseline",
                    "ratio", "median ratio");
        for (const Ratio& ratio : kRatios) {
            const auto plugin = times_.find(ratio.plugin);
            const auto baseline = times_.find(ratio.baseline);
            if (plugin == times_.end() || baseline == times_.end()) continue;
            const Times& p = plugin->second;
            const Times& b = baseline->second;
            std::printf("%-22s %12.1f %12.1f %8.3f %14.3f\n", ratio.label, p.fastest, b.fastest,
                        p.fastest / b.fastest, p.median / b.median);
        }
    }

  private:
    std::map<std::string, Times> times_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

    Host run;
    if (!run.plugin.loaded()) {
        std::fprintf(stderr, "hardware_VORN did not load or registered no reader\n");
        return 2;
    }
    host = &run;
    // As a host runs: no journal, no boxes; the pauses are the same calls in
    // both arms and sleep in neither.
    host_seam::setJournalEnabled(false);
    host_seam::setMessageBoxDisplay([](const std::string&, unsigned, unsigned) { return 1; });
    platform::setSleepHandler([](std::uint32_t) {});

    for (const Arm& arm : kArms) {
        benchmark::RegisterBenchmark(arm.name, arm.run)
            ->Unit(benchmark::kMicrosecond)
            ->ComputeStatistics(kFastest, fastest);
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    run.plugin.device().terminate();
    host = nullptr;
    benchmark::Shutdown();
    return 0;
}
