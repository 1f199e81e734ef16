/*
 * Reads from a module's raw bytes the names of the libraries it needs, and for ELF its run paths
 * too. The leading magic picks the PE or the ELF walk. Both find their table through the headers
 * and turn the memory addresses in it into file offsets, by way of the sections for PE and the
 * loadable segments for ELF. A table that cannot be followed gives nullopt, while a file that
 * declares no imports gives an empty ModuleImports, so a caller must keep the two apart. Nothing
 * is kept between calls.
 */
#include "tools/vorn_host/module_file/module_imports.h"

#include <algorithm>
#include <cstdint>

#include "tools/vorn_host/module_file/module_bytes.h"

namespace module_file {

namespace {

using namespace bytes;

// Enough for any real library; ends a walk through a spoilt table.
constexpr std::size_t kMostEntries = 4096;

// The zero-ended text at offset, when it ends within the bytes.
std::optional<std::string> textAt(const std::string& bytes, std::uint64_t offset) {
    // Tested before the casts below, so that where size_t has 32 bits a huge offset cannot be cut
    // down to a small one that looks valid.
    if (offset >= bytes.size()) return std::nullopt;
    const std::size_t end = bytes.find('\0', static_cast<std::size_t>(offset));
    if (end == std::string::npos) return std::nullopt;
    return bytes.substr(static_cast<std::size_t>(offset), end - static_cast<std::size_t>(offset));
}

// --- PE: the import directory, entry 1 of the optional header's data
// directory; each descriptor names one DLL.
constexpr std::size_t kPe32Directory = 96;          // from the optional header
constexpr std::size_t kPe32PlusDirectory = 112;     // likewise
constexpr std::size_t kPeDirectoryCountBefore = 4;  // the count stands just before
constexpr std::size_t kImportDirectory = 1;
constexpr std::size_t kDirectoryEntry = 8;
constexpr std::size_t kImportDescriptor = 20;
constexpr std::size_t kImportName = 12;  // within a descriptor
constexpr std::size_t kSectionVirtualSize = 8;
constexpr std::size_t kSectionAddress = 12;
constexpr std::size_t kSectionRawSize = 16;
constexpr std::size_t kSectionRawPointer = 20;

// Where the section table starts in the file and how many entries the headers claim; peOffsetOf
// checks each entry against the bytes before it reads it.
struct PeSections {
    std::size_t table = 0;
    std::size_t count = 0;
};

// The file offset of a relative virtual address, from the section that holds it.
std::optional<std::uint64_t> peOffsetOf(const std::string& bytes, const PeSections& sections,
                                        std::uint32_t rva) {
    for (std::size_t i = 0; i < sections.count; ++i) {
        const std::size_t entry = sections.table + i * kPeSectionEntry;
        if (!has(bytes, entry, kPeSectionEntry)) return std::nullopt;
        const std::uint32_t address = read32(bytes, entry + kSectionAddress);
        // The size in memory and the size in the file can differ either way, so the section is
        // taken to reach as far as the larger one.
        const std::uint32_t span = std::max(read32(bytes, entry + kSectionVirtualSize),
                                            read32(bytes, entry + kSectionRawSize));
        // The first test keeps the unsigned subtraction from wrapping, and comparing the
        // difference avoids address + span, which could overflow 32 bits. With address 0x1000,
        // span 0x600 and raw pointer 0x400, rva 0x1010 lies 0x10 into the section and gives offset
        // 0x410.
        if (rva >= address && rva - address < span) {
            return std::uint64_t{read32(bytes, entry + kSectionRawPointer)} + (rva - address);
        }
    }
    return std::nullopt;
}

std::optional<ModuleImports> peImports(const std::string& bytes) {
    const std::optional<std::size_t> pe = peSignatureAt(bytes);
    if (!pe) return std::nullopt;
    const std::size_t optional = *pe + kPeOptionalStart;
    const std::uint16_t magic = read16(bytes, optional);
    if (magic != kPe32Magic && magic != kPe32PlusMagic) return std::nullopt;
    // The fixed part of the optional header is 16 bytes longer in PE32+, so the magic must be
    // known first. The import entry then stands at optional + 96 + 8 = optional + 104 for PE32 and
    // at optional + 120 for PE32+.
    const std::size_t directory =
        optional + (magic == kPe32Magic ? kPe32Directory : kPe32PlusDirectory);
    const PeSections sections{optional + read16(bytes, *pe + kPeOptionalSize),
                              read16(bytes, *pe + kPeSectionCount)};
    const std::size_t importEntry = directory + kImportDirectory * kDirectoryEntry;
    if (!has(bytes, directory - kPeDirectoryCountBefore, 4) || !has(bytes, importEntry, 4)) {
        return std::nullopt;
    }
    ModuleImports imports;
    // The count tells how many directory entries are present. With 0 or 1 there is no import
    // entry, and the bytes at importEntry would mean something else.
    if (read32(bytes, directory - kPeDirectoryCountBefore) <= kImportDirectory) return imports;
    const std::uint32_t table = read32(bytes, importEntry);
    if (table == 0) return imports;  // imports nothing
    const std::optional<std::uint64_t> first = peOffsetOf(bytes, sections, table);
    if (!first) return std::nullopt;
    // A descriptor outside the bytes, or a name that cannot be read, makes the whole result
    // nullopt rather than a shortened list.
    for (std::size_t i = 0; i < kMostEntries; ++i) {
        const std::uint64_t descriptor = *first + i * kImportDescriptor;
        if (!has(bytes, descriptor, kImportDescriptor)) return std::nullopt;
        const std::uint32_t nameRva =
            read32(bytes, static_cast<std::size_t>(descriptor) + kImportName);
        if (nameRva == 0) break;  // the closing, all-zero descriptor
        const std::optional<std::uint64_t> at = peOffsetOf(bytes, sections, nameRva);
        const std::optional<std::string> name = at ? textAt(bytes, *at) : std::nullopt;
        if (!name) return std::nullopt;
        imports.libraries.push_back(*name);
    }
    return imports;
}

// --- ELF: the dynamic segment's entries; the names stand in the string
// table that DT_STRTAB gives by its address.
constexpr std::uint64_t kDynamicEnd = 0;   // DT_NULL
constexpr std::uint64_t kNeeded = 1;       // DT_NEEDED
constexpr std::uint64_t kStringTable = 5;  // DT_STRTAB
constexpr std::uint64_t kRunPathOld = 15;  // DT_RPATH
constexpr std::uint64_t kRunPath = 29;     // DT_RUNPATH

// One program header, with the address-sized fields held as 64 bits so that both ELF classes share
// the code below.
struct ElfSegment {
    std::uint32_t type;
    std::uint64_t offset, address, size;
};

std::vector<ElfSegment> elfSegments(const std::string& bytes, const ElfLayout& l) {
    std::vector<ElfSegment> segments;
    const std::uint64_t phoff = elfWord(bytes, l, l.phoff);
    const std::size_t phentsize = read16(bytes, l.phentsize);
    const std::size_t phnum = std::min<std::size_t>(read16(bytes, l.phnum), kMostEntries);
    // p_filesz is the last field read from an entry. If an entry is too short to hold it, the
    // reads would run into the next one, so the table counts as having no segments.
    if (phentsize < l.pFilesz + (l.wide ? 8 : 4)) return segments;
    for (std::size_t i = 0; i < phnum; ++i) {
        const std::uint64_t entry = phoff + i * phentsize;
        if (!has(bytes, entry, phentsize)) break;
        const auto at = static_cast<std::size_t>(entry);
        segments.push_back({read32(bytes, at), elfWord(bytes, l, at + l.pOffset),
                            elfWord(bytes, l, at + l.pVaddr), elfWord(bytes, l, at + l.pFilesz)});
    }
    return segments;
}

// The file offset of an address, from the loadable segment that holds it.
std::optional<std::uint64_t> elfOffsetOf(const std::vector<ElfSegment>& segments,
                                         std::uint64_t address) {
    for (const ElfSegment& s : segments) {
        // size is the size in the file, so an address in the zero-filled memory beyond it is not
        // found: no byte of the file stands for it.
        if (s.type == kElfLoadSegment && address >= s.address && address - s.address < s.size) {
            return s.offset + (address - s.address);
        }
    }
    return std::nullopt;
}

// Goes over the dynamic entries twice, because a DT_NEEDED may stand before the DT_STRTAB that its
// name depends on: the first pass collects the entries and finds the string table, the second
// reads the texts.
std::optional<ModuleImports> elfImports(const std::string& bytes) {
    const ElfLayout* layout = elfLayoutOf(bytes);
    if (layout == nullptr) return std::nullopt;
    const std::vector<ElfSegment> segments = elfSegments(bytes, *layout);
    const auto dynamic = std::find_if(segments.begin(), segments.end(), [](const ElfSegment& s) {
        return s.type == kElfDynamicSegment;
    });
    ModuleImports imports;
    if (dynamic == segments.end()) return imports;  // linked statically: needs nothing
    const std::size_t entrySize = layout->wide ? 16 : 8;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> entries;  // tag, value
    std::optional<std::uint64_t> strings;
    // Admits whole entries only: a segment of 40 bytes with 16-byte entries gives two, and the
    // last 8 bytes are ignored.
    for (std::size_t i = 0; i < kMostEntries && (i + 1) * entrySize <= dynamic->size; ++i) {
        const std::uint64_t at = dynamic->offset + i * entrySize;
        if (!has(bytes, at, entrySize)) return std::nullopt;
        const std::uint64_t tag = elfWord(bytes, *layout, static_cast<std::size_t>(at));
        const std::uint64_t value =
            elfWord(bytes, *layout, static_cast<std::size_t>(at) + entrySize / 2);
        if (tag == kDynamicEnd) break;
        // This value is a memory address and has to go through the segments; the name entries hold
        // plain offsets into the table it points to.
        if (tag == kStringTable) strings = elfOffsetOf(segments, value);
        entries.emplace_back(tag, value);
    }
    // Without a string table no name can be read. That does not matter when no entry came before
    // the end mark; otherwise the file is refused.
    if (!strings) return entries.empty() ? std::optional<ModuleImports>(imports) : std::nullopt;
    for (const auto& [tag, value] : entries) {
        if (tag != kNeeded && tag != kRunPathOld && tag != kRunPath) continue;
        const std::optional<std::string> text = textAt(bytes, *strings + value);
        if (!text) return std::nullopt;
        // Needed libraries add up in file order, while a repeated DT_RPATH or DT_RUNPATH replaces
        // the text before it.
        if (tag == kNeeded) imports.libraries.push_back(*text);
        if (tag == kRunPathOld) imports.rpath = *text;
        if (tag == kRunPath) imports.runpath = *text;
    }
    return imports;
}

}  // namespace

std::optional<ModuleImports> moduleImports(const std::string& bytes) {
    if (startsWith(bytes, kPeFileMagic)) return peImports(bytes);
    if (startsWith(bytes, kElfFileMagic)) return elfImports(bytes);
    return std::nullopt;
}

}  // namespace module_file
