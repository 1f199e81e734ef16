#include "tools/vorn_host/commands.h"

#include <algorithm>
#include <climits>
#include <functional>

#include "hardware_vorn/CCardAccessor_VORN.h"
#include "host/seams.h"
#include "platform/console.h"
#include "platform/platform.h"
#include "platform/tooling.h"
#include "readers/trace_line/trace_line.h"
#include "tools/vorn_host/doctor.h"
#include "tools/vorn_host/plugin_session.h"
#include "tools/vorn_host/port_scan.h"

namespace vorn_host {

namespace {

constexpr int kCardNumberBlock = -1;
constexpr int kIcSuccess = 0;
// Both a number card and an identity card give their number in this field.
constexpr std::size_t kNumberField = 4;
constexpr int kFunctionsShown = 16;
constexpr std::uint8_t kWriteSector = 0;
// Pauses between tries are slept in slices, so an interrupt ends them soon.
constexpr int kPauseSliceMs = 100;

std::vector<std::string> toUtf8(const std::vector<std::string>& texts) {
    std::vector<std::string> converted;
    converted.reserve(texts.size());
    for (const std::string& text : texts) converted.push_back(platform::cp936ToUtf8(text));
    return converted;
}

// The written bytes as the reader's trace shows them.
std::string hexText(const std::vector<std::uint8_t>& bytes) {
    return simulated::hexBytes(bytes.data(), bytes.size());
}

void pause(int milliseconds) {
    int remaining = milliseconds;
    while (remaining > 0 && !platform::interruptRequested()) {
        const int slice = std::min(remaining, kPauseSliceMs);
        platform::sleepMs(static_cast<std::uint32_t>(slice));
        remaining -= slice;
    }
}

// "try k of N" on standard error, when that is a terminal, overwritten in
// place; the next line of the output, or the end of the tries, wipes it.
class Progress {
  public:
    explicit Progress(Session& s) : output_(s.output), shown_(s.options.repeat > 1 && s.progress) {}
    ~Progress() { output_.clearProgress(); }
    void show(int attempt, int of) {
        if (!shown_) return;
        output_.progress("try " + std::to_string(attempt) + " of " + std::to_string(of));
    }

  private:
    Output& output_;
    bool shown_;
};

// Why the photo of this identity read is not in place, from the host's own
// file move during the read (in the host journal, which each try clears);
// empty when it was moved there.
std::string photoProblem(const std::string& headFileName) {
    const std::vector<host_seam::FileMoveCall> moves = host_seam::journal().fileMoves;
    const auto move = std::find_if(moves.rbegin(), moves.rend(),
                                   [&](const auto& m) { return m.target == headFileName; });
    const bool there = platform::fileExists(absoluteHostPath(headFileName));
    if (move == moves.rend()) {
        return std::string(
                   "not moved: the reader gave no bitmap to move (its photo file is "
                   "missing or is not a bitmap)") +
               (there ? "; the file there is from an earlier read" : "");
    }
    if (move->result != 0) {
        // The maker's library names its photo file with a path of the system.
        return "not moved: moving " + platform::systemToUtf8(move->source) + " there was refused";
    }
    return there ? "" : "moved, but gone since";
}

void describePhoto(ItfCardReader2nd* reader, CardRead& read) {
    if (reader == nullptr) return;
    const std::string head = reader->getHeadFileName();
    read.identityCard = !head.empty();
    if (head.empty()) return;
    read.photo = platform::cp936ToUtf8(platform::nativePath(head));
    read.photoProblem = photoProblem(head);
    // Only a photo this read moved there counts: an earlier read's file is
    // no proof.
    read.photoExists = read.photoProblem.empty();
}

// One try of the command; the observations start afresh for each try.
using Attempt = std::function<CardRead()>;

CardRead attemptTypedRead(Session& s, bool showMessages) {
    auto* reader = dynamic_cast<ItfCardReader2nd*>(s.device);
    CardRead read;
    read.command = "read";
    read.type = *s.options.cardType;
    std::vector<std::string> fields;
    read.ok = reader != nullptr && reader->readCard(fields, *s.options.cardType, showMessages, 0);
    if (read.ok) {
        read.fields = toUtf8(fields);
        if (read.fields.size() > kNumberField) read.number = read.fields[kNumberField];
        describePhoto(reader, read);
    }
    return read;
}

CardRead attemptPoll(Session& s) {
    auto* ic = dynamic_cast<ItfCardReaderIC*>(s.device);
    CardRead read;
    read.command = "poll";
    std::string number;
    read.ok = ic != nullptr &&
              ic->read(number, kCardNumberBlock, false, nullptr, nullptr, 0, nullptr) == kIcSuccess;
    if (read.ok) {
        read.number = platform::cp936ToUtf8(number);
        describePhoto(dynamic_cast<ItfCardReader2nd*>(s.device), read);
    }
    return read;
}

CardRead observedTry(Session& s, const Attempt& attempt) {
    host_seam::clearJournal();  // this try's file moves only; keeps the journal small
    const std::size_t before = s.observed.events.size();
    CardRead read = attempt();
    read.events = s.observed.events.size() - before;
    return read;
}

// Runs attempt up to --repeat times, pausing --interval between tries,
// until it succeeds or an interrupt comes.
ExitCode tryRepeatedly(Session& s, const Attempt& attempt) {
    Progress progress(s);
    CardRead read;
    int count = 0;
    while (count < s.options.repeat) {
        if (count > 0) pause(s.options.intervalMs);
        if (platform::interruptRequested()) break;
        ++count;
        progress.show(count, s.options.repeat);
        read = observedTry(s, attempt);
        if (read.ok) break;
    }
    read.attempts = count;
    read.interrupted = platform::interruptRequested();
    s.output.cardRead(read);
    if (read.interrupted) return ExitCode::Interrupted;
    return read.ok ? ExitCode::Ok : ExitCode::NoCard;
}

// Tries until interrupted; shows each card once when it arrives and once
// when it is taken away (or replaced by another).
ExitCode watch(Session& s, const Attempt& attempt, const std::string& command, int type) {
    CardRead present;
    int cards = 0;
    int count = 0;
    while (!platform::interruptRequested()) {
        if (count > 0) pause(s.options.intervalMs);
        if (platform::interruptRequested()) break;
        ++count;
        CardRead read = observedTry(s, attempt);
        if (read.ok && present.ok && read.number == present.number) continue;
        if (present.ok) s.output.cardLeft(present);
        present = read;
        if (read.ok) {
            read.attempts = count;
            s.output.cardArrived(read);
            ++cards;
        }
        s.observed.events.clear();  // shown with their card; a watch may run for days
    }
    s.output.watchEnded(command, type, cards, true);
    return ExitCode::Interrupted;
}

// The reader's own name operation belongs to its class: the device base
// answers the host's generic name. The table call needs no import from the
// plug-in, so the program still loads it at run time only.
std::string readerDisplayName(IHardware& device) {
    return static_cast<CCardAccessor_VORN&>(device).getHardwareName();
}

// --- handlers ---------------------------------------------------------------

ExitCode runInfo(Session& s) {
    DeviceInfo info;
    IHardware& device = *s.device;
    info.readerType = device.getHardwareType();
    info.name = platform::cp936ToUtf8(readerDisplayName(device));
    info.folder = platform::systemToUtf8(device.deviceFolder);  // as --folder gave it
    info.port = device.openPort;
    for (const auto& [type, name] : device.getSupportedCardType()) {
        info.cardTypes.emplace_back(type, platform::cp936ToUtf8(name));
    }
    for (int function = 0; function < kFunctionsShown; ++function) {
        if (device.isFunctionEnabled(static_cast<HW_FUNCTION>(function))) {
            info.functions.push_back(function);
        }
    }
    s.output.info(info);
    return ExitCode::Ok;
}

ExitCode runRead(Session& s) {
    // While watching, no card is the usual answer: no box for it.
    const bool showMessages = !s.options.quiet && !s.options.watch;
    const Attempt attempt = [&s, showMessages] { return attemptTypedRead(s, showMessages); };
    if (s.options.watch) return watch(s, attempt, "read", *s.options.cardType);
    return tryRepeatedly(s, attempt);
}

ExitCode runPoll(Session& s) {
    const Attempt attempt = [&s] { return attemptPoll(s); };
    if (s.options.watch) return watch(s, attempt, "poll", 0);
    return tryRepeatedly(s, attempt);
}

ExitCode runWrite(Session& s) {
    auto* ic = dynamic_cast<ItfCardReaderIC*>(s.device);
    BlockWrite write;
    write.block = s.options.block;
    std::vector<std::uint8_t> bytes = s.options.data;
    write.data = hexText(bytes);
    std::string text = write.data;
    write.result = ic == nullptr
                       ? -1
                       : ic->write(kWriteSector, text, write.block, false, nullptr, bytes.data(),
                                   static_cast<unsigned>(bytes.size()), nullptr);
    s.output.blockWrite(write);
    return write.result == kIcSuccess ? ExitCode::Ok : ExitCode::NoCard;
}

ExitCode runBeep(Session& s) {
    BeepDone beep;
    beep.length = s.options.beepLength;
    beep.result = s.device->beep(beep.length);
    s.output.beep(beep);
    return ExitCode::Ok;
}

}  // namespace

const std::vector<CommandEntry>& commandTable() {
    static const std::vector<CommandEntry> table = {
        {"info", "reader type, card types and enabled functions", 0, true, runInfo},
        {"read", "typed read (readCard): number or identity card",
         kTypeOption | kRepeatOptions | kWatchOption | kQuietOption, true, runRead},
        {"poll", "IC read of the card number (read with block -1)", kRepeatOptions | kWatchOption,
         true, runPoll},
        {"write", "write one block (up to 16 bytes, zero-filled)", kBlockArguments, true, runWrite},
        {"beep", "beep; length in the host's units (e.g. 300)", kBeepArgument, true, runBeep},
        {"doctor", "check the site without a card: folders, settings, ThirdInOne.dll, a port", 0,
         false, runDoctor},
        {"ports", "try ThirdInOne.dll on every port of the search: which one answers", 0, false,
         runPorts},
    };
    return table;
}

const CommandEntry* findCommand(const std::string& name) {
    for (const CommandEntry& entry : commandTable()) {
        if (name == entry.name) return &entry;
    }
    return nullptr;
}

}  // namespace vorn_host
