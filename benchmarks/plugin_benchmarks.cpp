// What the plug-in itself costs on top of the vendor calls it makes. Each
// operation runs twice in the same process on the zero-latency reader,
// which answers from memory: through the loaded plug-in, and as a baseline
// that makes the same vendor calls, sleeps and file move directly. Both
// the time and the heap allocations per operation are reported, and the
// ratios plug-in / baseline are printed at the end; see
// docs/performance.md.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "benchmarks/allocation_count.h"
#include "benchmarks/host_harness.h"
#include "hardware_vorn/connection/reader_settings.h"
#include "hardware_vorn/connection/vendor_api.h"
#include "host/seams.h"
#include "host/services.h"
#include "platform/tooling.h"
#include "readers/zero_latency/zero_latency.h"
#include "sample_cards.h"
#include "vendor/id_card_record.h"
#include "vendor/vrn_api.h"

namespace {

namespace fs = std::filesystem;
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
constexpr int kUsbReader = kFirstUsbPort;
constexpr int kIdentityReadOk = 1;
constexpr std::size_t kBitmapSignatureSize = 2;

using vorn_test::kIdentityNumber;
constexpr const char* kPhotoName = vorn_test::kIdentityPhotoName;
constexpr const char* kVendorPhoto = ".\\hardware\\VORN\\photo.bmp";
// A bitmap's signature and a few bytes: what the move needs to find.
constexpr const char kPhotoBytes[] = "BM\x36\0\0\0\0\0\0\0\x36\0\0\0";

// EM: number in bytes 1..4, most significant first.
constexpr std::uint8_t kEmBuffer[vendor::kLookupBufferSize] = {0, 0x00, 0xBC, 0x61, 0x4E};

// The identity block of a card whose photo the reader wrote to kVendorPhoto.
std::vector<std::uint8_t> identityBlock() {
    namespace f = vendor::id_field;
    std::vector<std::uint8_t> block(vendor::kIdCardRecordSize, 0);
    const auto put = [&block](vendor::FieldLayout field, const char* text) {
        std::memcpy(block.data() + field.offset, text, std::min(std::strlen(text), field.width));
    };
    put(f::kName, "Zhang San");
    put(f::kSex, "M");
    put(f::kNation, "Han");
    put(f::kBirth, "19491231");
    put(f::kAddress, "1 Chang'an Avenue, Beijing");
    put(f::kIdNumber, kIdentityNumber);
    put(f::kAuthority, "Beijing PSB");
    put(f::kValidity, "20100101-20300101");
    put(f::kPhotoPath, kVendorPhoto);
    return block;
}

// The host folder of the run with the zero-latency reader installed, and
// one reference to that reader held for the whole run: its answers stay set
// while the plug-in binds and releases it, and the baseline calls the very
// module the plug-in calls.
class ZeroLatencyHost {
  public:
    ZeroLatencyHost() {
        fs::copy_file(vorn_test::binDirectory() / "zero_latency" / "ThirdInOne.dll",
                      folder.deviceDirectory() / vorn::kVendorLibraryName,
                      fs::copy_options::overwrite_existing);
        library_ = platform::loadLibrary(readerPath);
        for (int i = 0; i < vendor::kEntryCount; ++i) {
            entries_[i] = platform::findEntry(library_, vendor::kEntryNames[i]);
        }
    }
    ~ZeroLatencyHost() { platform::releaseLibrary(library_); }
    ZeroLatencyHost(const ZeroLatencyHost&) = delete;
    ZeroLatencyHost& operator=(const ZeroLatencyHost&) = delete;

    bool ready() const { return library_ != nullptr && plugin.loaded(); }

    template <typename Entry>
    Entry entry(const char* name) const {
        for (int i = 0; i < vendor::kEntryCount; ++i) {
            if (std::strcmp(vendor::kEntryNames[i], name) == 0) {
                return reinterpret_cast<Entry>(entries_[i]);
            }
        }
        return reinterpret_cast<Entry>(platform::findEntry(library_, name));
    }

    // Nothing on the reader, which answers on port.
    void emptyReader(int port) const {
        entry<ZeroLatency_SetPort_t>(zero_latency::kSetPort)(port);
        entry<ZeroLatency_SetLookupCard_t>(zero_latency::kSetLookupCard)(vendor::kLookupModeEm,
                                                                         nullptr);
        entry<ZeroLatency_SetLookupCard_t>(zero_latency::kSetLookupCard)(vendor::kLookupModeMifare,
                                                                         nullptr);
        entry<ZeroLatency_SetIdentityRead_t>(zero_latency::kSetIdentityRead)(nullptr, 0, 0);
    }
    void putEmCard() const {
        entry<ZeroLatency_SetLookupCard_t>(zero_latency::kSetLookupCard)(vendor::kLookupModeEm,
                                                                         kEmBuffer);
    }
    void putIdentityCard() const {
        const std::vector<std::uint8_t> block = identityBlock();
        entry<ZeroLatency_SetIdentityRead_t>(zero_latency::kSetIdentityRead)(
            block.data(), static_cast<int>(block.size()), kIdentityReadOk);
    }

    void initialised() {
        if (!plugin.device().isInitialized()) plugin.device().initialize();
    }
    void terminated() { plugin.device().terminate(); }

    HostFolder folder;
    LoadedPlugin plugin;
    // The reader library as the plug-in names it.
    const std::string readerPath = vorn::vendorLibraryPath(folder.folder());

  private:
    platform::LibraryHandle library_ = nullptr;
    platform::Entry entries_[vendor::kEntryCount] = {};
};

ZeroLatencyHost* host = nullptr;

// Time and allocations of the loop, outside the paused parts.
class Measured {
  public:
    explicit Measured(benchmark::State& state) : state_(state) {
        vorn_bench::countAllocations(true);
    }
    ~Measured() {
        vorn_bench::countAllocations(false);
        state_.counters["allocs"] =
            benchmark::Counter(static_cast<double>(vorn_bench::takeAllocationCount()),
                               benchmark::Counter::kAvgIterations);
    }
    Measured(const Measured&) = delete;
    Measured& operator=(const Measured&) = delete;

    // Runs outside the timing and the count.
    template <typename Work>
    void aside(Work work) {
        vorn_bench::countAllocations(false);
        state_.PauseTiming();
        work();
        state_.ResumeTiming();
        vorn_bench::countAllocations(true);
    }

  private:
    benchmark::State& state_;
};

// --- (i) IC poll without a card ----------------------------------------------

void icPollPlugin(benchmark::State& state) {
    host->emptyReader(kUsbReader);
    host->initialised();
    std::string data;
    // The interface is looked up once, as a host holds it.
    ItfCardReaderIC& ic = host->plugin.ic();
    Measured measured(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ic.read(data, kAskForNumber, false, nullptr, nullptr, 0, nullptr));
    }
}

void icPollDirect(benchmark::State& state) {
    host->emptyReader(kUsbReader);
    host->initialised();
    const auto lookUp =
        host->entry<VRN_LookupCard_t>(vendor::entryName(vendor::Entry::VRN_LookupCard));
    const auto readMefire =
        host->entry<VRN_ReadMefire_t>(vendor::entryName(vendor::Entry::VRN_ReadMefire));
    Measured measured(state);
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
    host->emptyReader(kUsbReader);
    host->putEmCard();
    host->initialised();
    std::vector<std::string> fields;
    ItfCardReader2nd& reader = host->plugin.reader2nd();
    Measured measured(state);
    for (auto _ : state) {
        fields.clear();
        benchmark::DoNotOptimize(reader.readCard(fields, HW_CARD_EM, true, 0));
    }
}

void readEmDirect(benchmark::State& state) {
    host->emptyReader(kUsbReader);
    host->putEmCard();
    host->initialised();
    const auto lookUp =
        host->entry<VRN_LookupCard_t>(vendor::entryName(vendor::Entry::VRN_LookupCard));
    const auto beep = host->entry<VRN_Beep2_t>(vendor::entryName(vendor::Entry::VRN_Beep2));
    Measured measured(state);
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

// The reader's photo, put back where the reader writes it before each read.
void photoWrittenByReader() {
    const fs::path vendorPhoto = platform::nativePath(kVendorPhoto);
    const fs::path moved = platform::nativePath(kPhotoName);
    std::error_code error;
    fs::rename(moved, vendorPhoto, error);
    if (!fs::exists(vendorPhoto))
        vorn_test::writeFile(vendorPhoto, std::string(kPhotoBytes, sizeof kPhotoBytes - 1));
}

void readIdentityPlugin(benchmark::State& state) {
    host->emptyReader(kUsbReader);
    host->putIdentityCard();
    host->initialised();
    std::vector<std::string> fields;
    ItfCardReader2nd& reader = host->plugin.reader2nd();
    Measured measured(state);
    for (auto _ : state) {
        measured.aside(photoWrittenByReader);
        fields.clear();
        benchmark::DoNotOptimize(reader.readCard(fields, HW_CARD_ID_2ND, true, 0));
    }
}

// The direct calls of an identity read; with checkPhoto, also the check
// that the photo is a regular bitmap file before it is moved, which the
// plug-in must make.
void identityReadDirectly(benchmark::State& state, bool checkPhoto) {
    host->emptyReader(kUsbReader);
    host->putIdentityCard();
    host->initialised();
    const auto readMefire =
        host->entry<VRN_ReadMefire_t>(vendor::entryName(vendor::Entry::VRN_ReadMefire));
    const auto beep = host->entry<VRN_Beep2_t>(vendor::entryName(vendor::Entry::VRN_Beep2));
    const std::string target = kPhotoName;
    Measured measured(state);
    for (auto _ : state) {
        measured.aside(photoWrittenByReader);
        std::uint8_t identity[vendor::kIdentityBufferSize];
        std::memset(identity, 0, sizeof identity);
        benchmark::DoNotOptimize(readMefire(vendor::kReadIdentityCard, identity));
        const char* photo =
            reinterpret_cast<const char*>(identity + vendor::id_field::kPhotoPath.offset);
        const std::string source(photo, strnlen(photo, vendor::id_field::kPhotoPath.width));
        if (!checkPhoto ||
            platform::regularFilePrefix(source, kBitmapSignatureSize, platform::Links::Refuse)) {
            kelMoveFile(source, target, true);
        }
        beep(kSuccessBeep);
        platform::sleepMs(kRestTimeOk);
        platform::sleepMs(kRestTime);
    }
}

void readIdentityDirect(benchmark::State& state) { identityReadDirectly(state, false); }
void readIdentityDirectChecked(benchmark::State& state) { identityReadDirectly(state, true); }

// --- (iv) the port search over all 32 ports ----------------------------------

void portSearchPlugin(benchmark::State& state) {
    host->terminated();
    host->emptyReader(kLastComPort);
    IHardware& device = host->plugin.device();
    Measured measured(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(device.initialize());
        device.terminate();
    }
}

// What initialise and terminate ask of the loader and the vendor: load,
// eleven look-ups, 32 VRN_Init, VRN_Close, release.
void searchAllPortsDirectly() {
    const platform::LibraryHandle library = platform::loadLibrary(host->readerPath);
    platform::Entry entries[vendor::kEntryCount];
    for (int i = 0; i < vendor::kEntryCount; ++i) {
        entries[i] = platform::findEntry(library, vendor::kEntryNames[i]);
    }
    benchmark::DoNotOptimize(entries);
    const auto init = host->entry<VRN_Init_t>(vendor::entryName(vendor::Entry::VRN_Init));
    for (int port = kFirstUsbPort; port <= kLastUsbPort; ++port) {
        benchmark::DoNotOptimize(init(port, kBaud));
    }
    for (int port = kFirstComPort; port <= kLastComPort; ++port) {
        benchmark::DoNotOptimize(init(port, kBaud));
    }
    host->entry<VRN_Close_t>(vendor::entryName(vendor::Entry::VRN_Close))(kLastComPort);
    platform::releaseLibrary(library);
}

void portSearchDirect(benchmark::State& state) {
    host->terminated();
    host->emptyReader(kLastComPort);
    Measured measured(state);
    for (auto _ : state) searchAllPortsDirectly();
}

constexpr const char* kConfigFile = ".\\hardware\\VORN\\config.ini";

// The direct search plus the host reads of the settings that the plug-in
// must make at every initialisation, from its own table: what is left is
// the plug-in's.
void portSearchDirectWithSettings(benchmark::State& state) {
    host->terminated();
    host->emptyReader(kLastComPort);
    Measured measured(state);
    for (auto _ : state) {
        for (const vorn::Setting& s : vorn::kSettings) {
            if (s.when != vorn::ReadWhen::EveryInitialisation) continue;
            benchmark::DoNotOptimize(
                kelGetPrivateProfileInt(s.section, s.key, s.defaultValue, kConfigFile));
        }
        searchAllPortsDirectly();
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
    {"read_card_identity/direct_with_check", readIdentityDirectChecked},
    {"port_search_32/plugin", portSearchPlugin},
    {"port_search_32/direct", portSearchDirect},
    {"port_search_32/direct_with_settings", portSearchDirectWithSettings},
};

// One line of the ratio table: plug-in over baseline.
struct Ratio {
    const char* label;
    const char* plugin;
    const char* baseline;
};

const Ratio kRatios[] = {
    {"ic_poll_no_card", "ic_poll_no_card/plugin", "ic_poll_no_card/direct"},
    {"read_card_em", "read_card_em/plugin", "read_card_em/direct"},
    {"read_card_identity", "read_card_identity/plugin", "read_card_identity/direct"},
    {"  with bitmap check", "read_card_identity/plugin", "read_card_identity/direct_with_check"},
    {"port_search_32", "port_search_32/plugin", "port_search_32/direct"},
    {"  with settings reads", "port_search_32/plugin", "port_search_32/direct_with_settings"},
};

// Other programs on the machine only ever add time, so the fastest
// repetition is the ratio's measure; the median is shown beside it.
constexpr const char* kFastest = "min";
constexpr const char* kMedian = "median";
constexpr const char* kAllocations = "allocs";

double fastest(const std::vector<double>& times) {
    return *std::min_element(times.begin(), times.end());
}

struct Figures {
    double fastest = 0;
    double median = 0;
    double allocations = 0;
};

// The console report, and per benchmark the figures of the ratio table.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            Figures& figures = figures_[run.run_name.function_name];
            const double time = run.GetAdjustedRealTime();
            const auto allocations = run.counters.find(kAllocations);
            if (allocations != run.counters.end() &&
                (run.run_type == Run::RT_Iteration || run.aggregate_name == kFastest)) {
                figures.allocations = allocations->second.value;
            }
            if (run.run_type == Run::RT_Iteration && run.repetitions <= 1) {
                figures.fastest = figures.median = time;
            } else if (run.run_type == Run::RT_Aggregate && run.aggregate_name == kFastest) {
                figures.fastest = time;
            } else if (run.run_type == Run::RT_Aggregate && run.aggregate_name == kMedian) {
                figures.median = time;
            }
        }
    }

    void printRatios() const {
        std::printf("\n%-22s %10s %10s %7s %7s %9s %9s %7s\n", "fastest run (us)", "plug-in",
                    "baseline", "ratio", "median", "allocs", "allocs", "allocs");
        std::printf("%-22s %10s %10s %7s %7s %9s %9s %7s\n", "", "", "", "", "ratio", "plug-in",
                    "baseline", "ratio");
        for (const Ratio& ratio : kRatios) {
            const auto plugin = figures_.find(ratio.plugin);
            const auto baseline = figures_.find(ratio.baseline);
            if (plugin == figures_.end() || baseline == figures_.end()) continue;
            const Figures& p = plugin->second;
            const Figures& b = baseline->second;
            std::printf("%-22s %10.3f %10.3f %7.2f %7.2f %9.2f %9.2f ", ratio.label, p.fastest,
                        b.fastest, p.fastest / b.fastest, p.median / b.median, p.allocations,
                        b.allocations);
            // No allocation in the baseline: no ratio to give.
            if (b.allocations > 0) {
                std::printf("%7.2f\n", p.allocations / b.allocations);
            } else {
                std::printf("%7s\n", "-");
            }
        }
    }

  private:
    std::map<std::string, Figures> figures_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

    ZeroLatencyHost run;
    if (!run.ready()) {
        std::fprintf(stderr, "hardware_VORN or the zero-latency reader did not load\n");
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
    run.terminated();
    host = nullptr;
    benchmark::Shutdown();
    return 0;
}
