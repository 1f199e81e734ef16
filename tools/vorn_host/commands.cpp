#include "tools/vorn_host/commands.h"

#include <climits>
#include <functional>

#include "hardware_vorn/CCardAccessor_VORN.h"
#include "platform/tooling.h"

namespace vorn_host {

namespace {

constexpr int kCardNumberBlock = -1;
constexpr int kIcSuccess = 0;
constexpr std::size_t kBlockBytes = 16;
// Both a number card and an identity card give their number in this field.
constexpr std::size_t kNumberField = 4;
constexpr int kLastBlock = 255;
constexpr int kFunctionsShown = 16;
constexpr std::uint8_t kWriteSector = 0;
constexpr const char* kHexDigits = "0123456789abcdef";

std::vector<std::string> toUtf8(const std::vector<std::string>& texts) {
    std::vector<std::string> converted;
    converted.reserve(texts.size());
    for (const std::string& text : texts) converted.push_back(platform::cp936ToUtf8(text));
    return converted;
}

std::string wordCountError(const std::string& command, const Options& options, std::size_t wanted) {
    if (options.arguments.size() == wanted) return {};
    return command + " takes " + std::to_string(wanted) + " argument" + (wanted == 1 ? "" : "s") +
           ", got " + std::to_string(options.arguments.size());
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool parseHex(const std::string& text, std::vector<std::uint8_t>& bytes) {
    if (text.empty() || text.size() % 2 != 0) return false;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int high = hexValue(text[i]);
        const int low = hexValue(text[i + 1]);
        if (high < 0 || low < 0) return false;
        bytes.push_back(static_cast<std::uint8_t>(high << 4 | low));
    }
    return true;
}

std::string hexText(const std::vector<std::uint8_t>& bytes) {
    std::string text;
    for (std::uint8_t b : bytes) {
        text += kHexDigits[b >> 4];
        text += kHexDigits[b & 0x0F];
    }
    return text;
}

struct Tries {
    bool ok = false;
    int count = 0;
};

// Runs attempt up to --repeat times, pausing --interval between tries, until
// it succeeds.
Tries tryRepeatedly(const Options& options, const std::function<bool()>& attempt) {
    Tries tries;
    while (!tries.ok && tries.count < options.repeat) {
        if (tries.count > 0) platform::sleepMs(static_cast<std::uint32_t>(options.intervalMs));
        ++tries.count;
        tries.ok = attempt();
    }
    return tries;
}

void describePhoto(ItfCardReader2nd* reader, CardRead& read) {
    if (reader == nullptr) return;
    read.photo = platform::cp936ToUtf8(reader->getHeadFileName());
    read.photoExists = !read.photo.empty() && platform::fileExists(reader->getHeadFileName());
}

// --- argument parsers --------------------------------------------------------

std::string parseRead(const Options& options, CommandArguments&) {
    if (!options.cardType) return "read needs --type em|mifare|id";
    return wordCountError("read", options, 0);
}

std::string parseNothing(const Options& options, CommandArguments&) {
    return wordCountError(options.command, options, 0);
}

std::string parseWrite(const Options& options, CommandArguments& arguments) {
    if (std::string error = wordCountError("write", options, 2); !error.empty()) return error;
    const std::optional<int> block = parseInteger(options.arguments[0], 0, kLastBlock);
    if (!block)
        return "bad block '" + options.arguments[0] + "' (0.." + std::to_string(kLastBlock) + ")";
    std::vector<std::uint8_t> bytes;
    if (!parseHex(options.arguments[1], bytes) || bytes.size() > kBlockBytes) {
        return "bad data '" + options.arguments[1] + "' (1.." + std::to_string(kBlockBytes) +
               " bytes as hex digits)";
    }
    bytes.resize(kBlockBytes, 0);  // the reader writes one whole block
    arguments.block = *block;
    arguments.data = bytes;
    return {};
}

std::string parseBeep(const Options& options, CommandArguments& arguments) {
    if (std::string error = wordCountError("beep", options, 1); !error.empty()) return error;
    const std::optional<int> length = parseInteger(options.arguments[0], 0, INT_MAX);
    if (!length) return "bad beep length '" + options.arguments[0] + "'";
    arguments.beepLength = *length;
    return {};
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
    info.readerType = s.device.getHardwareType();
    info.name = platform::cp936ToUtf8(readerDisplayName(s.device));
    info.folder = s.device.deviceFolder;
    info.port = s.device.openPort;
    for (const auto& [type, name] : s.device.getSupportedCardType()) {
        info.cardTypes.emplace_back(type, platform::cp936ToUtf8(name));
    }
    for (int function = 0; function < kFunctionsShown; ++function) {
        if (s.device.isFunctionEnabled(static_cast<HW_FUNCTION>(function))) {
            info.functions.push_back(function);
        }
    }
    s.output.info(info);
    return ExitCode::Ok;
}

ExitCode runRead(Session& s) {
    auto* reader = dynamic_cast<ItfCardReader2nd*>(&s.device);
    CardRead read;
    read.command = "read";
    read.type = *s.options.cardType;
    std::vector<std::string> fields;
    const Tries tries = tryRepeatedly(s.options, [&] {
        fields.clear();
        return reader != nullptr &&
               reader->readCard(fields, *s.options.cardType, !s.options.quiet, 0);
    });
    read.ok = tries.ok;
    read.attempts = tries.count;
    if (read.ok) {
        read.fields = toUtf8(fields);
        if (read.fields.size() > kNumberField) read.number = read.fields[kNumberField];
        describePhoto(reader, read);
    }
    s.output.cardRead(read);
    return read.ok ? ExitCode::Ok : ExitCode::NoCard;
}

ExitCode runPoll(Session& s) {
    auto* ic = dynamic_cast<ItfCardReaderIC*>(&s.device);
    CardRead read;
    read.command = "poll";
    std::string number;
    const Tries tries = tryRepeatedly(s.options, [&] {
        number.clear();
        return ic != nullptr && ic->read(number, kCardNumberBlock, false, nullptr, nullptr, 0,
                                         nullptr) == kIcSuccess;
    });
    read.ok = tries.ok;
    read.attempts = tries.count;
    if (read.ok) {
        read.number = platform::cp936ToUtf8(number);
        describePhoto(dynamic_cast<ItfCardReader2nd*>(&s.device), read);
    }
    s.output.cardRead(read);
    return read.ok ? ExitCode::Ok : ExitCode::NoCard;
}

ExitCode runWrite(Session& s) {
    auto* ic = dynamic_cast<ItfCardReaderIC*>(&s.device);
    BlockWrite write;
    write.block = s.arguments.block;
    std::vector<std::uint8_t> bytes = s.arguments.data;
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
    beep.length = s.arguments.beepLength;
    beep.result = s.device.beep(beep.length);
    s.output.beep(beep);
    return ExitCode::Ok;
}

}  // namespace

const std::vector<CommandEntry>& commandTable() {
    static const std::vector<CommandEntry> table = {
        {"info", "", "reader type, card types and enabled functions", parseNothing, runInfo},
        {"read", "--type em|mifare|id", "typed read (readCard): number or identity card", parseRead,
         runRead},
        {"poll", "", "IC read of the card number (read with block -1)", parseNothing, runPoll},
        {"write", "<block> <hex data>", "write one block (up to 16 bytes, zero-filled)", parseWrite,
         runWrite},
        {"beep", "<length>", "beep; length in the host's units (e.g. 300)", parseBeep, runBeep},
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
