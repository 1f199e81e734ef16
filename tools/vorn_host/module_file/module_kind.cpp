#include "tools/vorn_host/module_file/module_kind.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "tools/vorn_host/module_file/module_bytes.h"

namespace module_file {

namespace {

using namespace bytes;

// One bit among several in the characteristics word, so it is tested with a mask and not by
// equality.
constexpr std::uint16_t kPeDllFlag = 0x2000;

// Both fields stand before the part of the ELF header that changes with the word size, so elfKind
// reads them without an ElfLayout.
constexpr std::size_t kElfType = 16;
constexpr std::size_t kElfMachine = 18;
constexpr std::uint16_t kElfSharedObject = 3;  // ET_DYN

struct MachineName {
    std::uint16_t code;
    const char* name;
};

// PE and ELF number the same machine differently, but both tables must spell its name alike, since
// the name is what ModuleKind carries on.
constexpr MachineName kPeMachines[] = {
    {0x14C, "x86"}, {0x8664, "x86-64"}, {0xAA64, "ARM64"}, {0x1C4, "ARM"}};
constexpr MachineName kElfMachines[] = {{3, "x86"}, {62, "x86-64"}, {183, "ARM64"}, {40, "ARM"}};

template <std::size_t N>
void setMachine(ModuleKind& kind, const MachineName (&table)[N], std::uint16_t code) {
    for (const MachineName& m : table) {
        if (m.code == code) {
            kind.machine = m.name;
            kind.machineNamed = true;
            return;
        }
    }
    char text[24];
    std::snprintf(text, sizeof text, "0x%X", code);
    kind.machine = text;
}

// PE: the end of the furthest section's raw data.
constexpr std::size_t kPeRawSize = 16;
constexpr std::size_t kPeRawPointer = 20;

std::optional<std::uint64_t> peDeclaredSize(const std::string& bytes) {
    const std::optional<std::size_t> pe = peSignatureAt(bytes);
    if (!pe) return std::nullopt;
    const std::size_t sections = read16(bytes, *pe + kPeSectionCount);
    const std::size_t table = *pe + kPeOptionalStart + read16(bytes, *pe + kPeOptionalSize);
    // Starts at the end of the section table, so there is a least size even when no section has
    // raw data.
    std::uint64_t size = table + sections * kPeSectionEntry;
    for (std::size_t i = 0; i < sections; ++i) {
        const std::size_t entry = table + i * kPeSectionEntry;
        if (!has(bytes, entry, kPeSectionEntry)) return size;
        // One operand is widened first, so the sum of two 32-bit numbers cannot wrap. A section at
        // 0x400 with 0x200 raw bytes needs a file of at least 0x600.
        size = std::max<std::uint64_t>(size, std::uint64_t{read32(bytes, entry + kPeRawPointer)} +
                                                 read32(bytes, entry + kPeRawSize));
    }
    return size;
}

// ELF: the end of the furthest loadable segment and of the section table.
std::optional<std::uint64_t> elfDeclaredSize(const std::string& bytes) {
    const ElfLayout* layout = elfLayoutOf(bytes);
    if (layout == nullptr) return std::nullopt;
    const ElfLayout& l = *layout;
    auto word = [&](std::size_t at) { return elfWord(bytes, l, at); };
    const std::uint64_t phoff = word(l.phoff);
    const std::uint64_t shoff = word(l.shoff);
    const std::size_t phentsize = read16(bytes, l.phentsize);
    const std::size_t phnum = read16(bytes, l.phnum);
    // Either table may come last in the file. A section table at 12288 with 30 entries of 64 bytes
    // ends at 14208; with offset and count both 0 it adds nothing.
    std::uint64_t size = std::max<std::uint64_t>(
        phoff + phnum * phentsize,
        shoff + std::uint64_t{read16(bytes, l.shentsize)} * read16(bytes, l.shnum));
    for (std::size_t i = 0; i < phnum; ++i) {
        const std::uint64_t entry = phoff + i * phentsize;
        // The entry is compared with the length before the cast, which could shorten it where
        // size_t has 32 bits. An entry too short to hold p_filesz also ends the walk.
        if (entry > bytes.size() || !has(bytes, static_cast<std::size_t>(entry), phentsize) ||
            phentsize < l.pFilesz + (l.wide ? 8 : 4)) {
            return size;
        }
        const std::size_t at = static_cast<std::size_t>(entry);
        if (read32(bytes, at) != kElfLoadSegment) continue;
        size = std::max<std::uint64_t>(size, word(at + l.pOffset) + word(at + l.pFilesz));
    }
    return size;
}

ModuleKind windowsKind(const std::string& bytes) {
    ModuleKind kind;
    const std::optional<std::size_t> signature = peSignatureAt(bytes);
    if (!signature) return kind;
    const std::size_t pe = *signature;
    kind.format = ModuleFormat::Windows;
    setMachine(kind, kPeMachines, read16(bytes, pe + kPeMachine));
    kind.library = (read16(bytes, pe + kPeCharacteristics) & kPeDllFlag) != 0;
    const std::uint16_t magic = read16(bytes, pe + kPeOptionalStart);
    kind.bits = magic == kPe32Magic ? 32 : magic == kPe32PlusMagic ? 64 : 0;
    return kind;
}

ModuleKind elfKind(const std::string& bytes) {
    ModuleKind kind;
    if (!has(bytes, kElfMachine, 2)) return kind;
    kind.format = ModuleFormat::Elf;
    const char elfClass = bytes[kElfClass];
    kind.bits = elfClass == 1 ? 32 : elfClass == 2 ? 64 : 0;
    const bool bigEndian = bytes[kElfData] == 2;
    kind.library = read16(bytes, kElfType, bigEndian) == kElfSharedObject;
    setMachine(kind, kElfMachines, read16(bytes, kElfMachine, bigEndian));
    return kind;
}

}  // namespace

ModuleKind moduleKindOf(const std::string& header) {
    if (header.empty()) return ModuleKind{ModuleFormat::Empty, 0, "", false};
    if (startsWith(header, kPeFileMagic)) return windowsKind(header);
    if (startsWith(header, kElfFileMagic)) return elfKind(header);
    return ModuleKind{};
}

std::optional<std::uint64_t> declaredFileSize(const std::string& header) {
    if (startsWith(header, kPeFileMagic)) return peDeclaredSize(header);
    if (startsWith(header, kElfFileMagic)) return elfDeclaredSize(header);
    return std::nullopt;
}

// The format is compared as well because the machine names are shared by PE and ELF.
// running.library is not looked at: the running module may be a program.
bool loadableBeside(const ModuleKind& library, const ModuleKind& running) {
    return library.library && library.format == running.format && library.bits == running.bits &&
           library.machine == running.machine;
}

}  // namespace module_file
