// Reading a module file's bytes: little-endian fields at an offset, checked
// against the bytes there are, and where a PE file's headers start. Shared by
// the header reader (module_kind.cpp) and the import reader
// (module_imports.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace module_file::bytes {

// DOS header, then the PE signature at the offset stored at 0x3C.
constexpr std::size_t kPeOffsetField = 0x3C;
constexpr std::size_t kPeMachine = 4;           // from the PE signature
constexpr std::size_t kPeSectionCount = 6;      // from the PE signature
constexpr std::size_t kPeOptionalSize = 20;     // from the PE signature
constexpr std::size_t kPeCharacteristics = 22;  // from the PE signature
constexpr std::size_t kPeOptionalStart = 24;    // from the PE signature; opens with its magic
constexpr std::uint16_t kPe32Magic = 0x10B;
constexpr std::uint16_t kPe32PlusMagic = 0x20B;
constexpr std::size_t kPeSectionEntry = 40;

constexpr char kPeFileMagic[] = "MZ";
constexpr char kElfFileMagic[] = "\177ELF";

inline bool startsWith(const std::string& bytes, const char* magic) {
    return bytes.compare(0, std::char_traits<char>::length(magic), magic) == 0;
}

inline bool has(const std::string& bytes, std::uint64_t offset, std::uint64_t size) {
    return offset <= bytes.size() && size <= bytes.size() - offset;
}

inline std::uint16_t read16(const std::string& bytes, std::size_t offset, bool bigEndian = false) {
    const auto b0 = static_cast<unsigned char>(bytes[offset]);
    const auto b1 = static_cast<unsigned char>(bytes[offset + 1]);
    return static_cast<std::uint16_t>(bigEndian ? (b0 << 8 | b1) : (b1 << 8 | b0));
}

inline std::uint32_t read32(const std::string& bytes, std::size_t offset) {
    return static_cast<std::uint32_t>(read16(bytes, offset)) |
           static_cast<std::uint32_t>(read16(bytes, offset + 2)) << 16;
}

inline std::uint64_t read64(const std::string& bytes, std::size_t offset) {
    return static_cast<std::uint64_t>(read32(bytes, offset)) |
           static_cast<std::uint64_t>(read32(bytes, offset + 4)) << 32;
}

// Where the PE signature is, when the file has one within the bytes.
inline std::optional<std::size_t> peSignatureAt(const std::string& bytes) {
    if (!has(bytes, kPeOffsetField, 4)) return std::nullopt;
    const std::size_t pe = read32(bytes, kPeOffsetField);
    if (!has(bytes, pe, kPeOptionalStart + 2) ||
        bytes.compare(pe, 4, std::string("PE\0\0", 4)) != 0) {
        return std::nullopt;
    }
    return pe;
}

// ELF: where the fields of the file header and of a program header lie, for
// 32-bit and 64-bit files. Little-endian files only.
constexpr std::size_t kElfClass = 4;
constexpr std::size_t kElfData = 5;
constexpr std::uint32_t kElfLoadSegment = 1;     // PT_LOAD
constexpr std::uint32_t kElfDynamicSegment = 2;  // PT_DYNAMIC

struct ElfLayout {
    std::size_t phoff, shoff, phentsize, phnum, shentsize, shnum;  // header fields
    std::size_t pOffset, pVaddr, pFilesz;                          // within a program header
    bool wide;
};

constexpr ElfLayout kElf32{28, 32, 42, 44, 46, 48, 4, 8, 16, false};
constexpr ElfLayout kElf64{32, 40, 54, 56, 58, 60, 8, 16, 32, true};

// The layout of a little-endian ELF file with a whole header; null otherwise.
inline const ElfLayout* elfLayoutOf(const std::string& bytes) {
    if (!has(bytes, 0, 64) || !startsWith(bytes, kElfFileMagic) || bytes[kElfData] != 1) {
        return nullptr;
    }
    return bytes[kElfClass] == 2 ? &kElf64 : &kElf32;
}

// An address or offset: 4 bytes in a 32-bit file, 8 in a 64-bit one.
inline std::uint64_t elfWord(const std::string& bytes, const ElfLayout& layout, std::size_t at) {
    return layout.wide ? read64(bytes, at) : read32(bytes, at);
}

}  // namespace module_file::bytes
