// vorn-host write: one block of an IC card.
#include "readers/trace_line/trace_line.h"
#include "tools/vorn_host/commands/command.h"

namespace vorn_host {

namespace {

constexpr int kIcSuccess = 0;
constexpr std::uint8_t kWriteSector = 0;

// The written bytes as the reader's trace shows them.
std::string hexText(const std::vector<std::uint8_t>& bytes) {
    return simulated::hexBytes(bytes.data(), bytes.size());
}

}  // namespace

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

}  // namespace vorn_host
