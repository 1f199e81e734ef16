// The module file reader on its own: small PE and ELF files built here, whole
// and cut short.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/vorn_host/module_file/module_imports.h"
#include "tools/vorn_host/module_file/module_kind.h"
#include "tools/vorn_host/output/module_description.h"

namespace {

using module_file::ModuleFormat;
using module_file::ModuleKind;

// Builds tiny PE and ELF images in memory and checks what the module_file functions say of them:
// format, word size, machine, whether one loads beside another, declared size and imported names.
// peFile and elfFile start from a zero-filled string of fixed size and fill in fields through the
// put helpers, so whatever they leave alone reads as zero. The helpers write little-endian at
// absolute offsets and never grow the string, so the buffer must be sized before the first write.
// The tests pass on an image whole or as a prefix made with substr.
void put16(std::string& bytes, std::size_t at, std::uint16_t value) {
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>(value >> 8);
}

// Low half first: 0x1000 becomes the bytes 00 10 00 00 whatever the byte order of the machine that
// runs the test.
void put32(std::string& bytes, std::size_t at, std::uint32_t value) {
    put16(bytes, at, static_cast<std::uint16_t>(value & 0xFFFF));
    put16(bytes, at + 2, static_cast<std::uint16_t>(value >> 16));
}

void put64(std::string& bytes, std::size_t at, std::uint64_t value) {
    put32(bytes, at, static_cast<std::uint32_t>(value & 0xFFFFFFFF));
    put32(bytes, at + 4, static_cast<std::uint32_t>(value >> 32));
}

// Replaces as many bytes as it writes, the closing NUL included, so later offsets do not move.
void putText(std::string& bytes, std::size_t at, const std::string& text) {
    bytes.replace(at, text.size() + 1, text.c_str(), text.size() + 1);
}

// The tests fill this by position, as in {0x8664, false, true, {}}, so a new order of fields would
// change their meaning without an error. A plain {} is a 32-bit x86 DLL with two imports.
struct PeFile {
    std::uint16_t machine = 0x14C;
    bool dll = true;
    bool wide = false;  // PE32+
    std::vector<std::string> imports = {"KERNEL32.dll", "helper.dll"};
};

// One section at RVA 0x1000, raw at 0x200..0x400, holding the import
// descriptors and then the names.
std::string peFile(const PeFile& p) {
    constexpr std::size_t kPe = 0x40;
    // The 4-byte signature and the 20-byte file header come before the optional header, which puts
    // it at 0x58.
    constexpr std::size_t kOptional = kPe + 24;
    // Both sizes leave room for 16 directories of 8 bytes: 96 + 128 = 224 and 112 + 128 = 240.
    const std::size_t optionalSize = p.wide ? 240 : 224;
    const std::size_t directory = kOptional + (p.wide ? 112 : 96);
    const std::size_t sections = kOptional + optionalSize;
    std::string bytes(0x400, '\0');
    bytes[0] = 'M';
    bytes[1] = 'Z';
    put32(bytes, 0x3C, kPe);
    // The explicit length keeps the two zero bytes, at which a plain literal would end.
    bytes.replace(kPe, 4, std::string("PE\0\0", 4));
    put16(bytes, kPe + 4, p.machine);
    put16(bytes, kPe + 6, 1);
    put16(bytes, kPe + 20, static_cast<std::uint16_t>(optionalSize));
    put16(bytes, kPe + 22, static_cast<std::uint16_t>(0x0102 | (p.dll ? 0x2000 : 0)));
    put16(bytes, kOptional, p.wide ? 0x20B : 0x10B);
    // The count of directories stands in the four bytes just before the first one.
    put32(bytes, directory - 4, 16);
    // The import table is the second directory, 8 bytes in. Its size field stays zero.
    put32(bytes, directory + 8, 0x1000);
    // These four fields map RVA 0x1000 to file offset 0x200. The raw data ends at 0x200 + 0x200 =
    // 0x400, the length of the buffer, and that is the declared size the tests expect.
    put32(bytes, sections + 8, 0x200);
    put32(bytes, sections + 12, 0x1000);
    put32(bytes, sections + 16, 0x200);
    put32(bytes, sections + 20, 0x200);
    // Names start 0x100 into the section, which leaves room before them for 12 descriptors of 20
    // bytes, the all-zero one that ends the list included.
    std::size_t name = 0x100;
    for (std::size_t i = 0; i < p.imports.size(); ++i) {
        // The name's RVA sits 12 bytes into its descriptor. KERNEL32.dll goes to RVA 0x1100, file
        // offset 0x300; with its NUL it takes 13 bytes, so helper.dll follows at RVA 0x110D.
        put32(bytes, 0x200 + i * 20 + 12, static_cast<std::uint32_t>(0x1000 + name));
        putText(bytes, 0x200 + name, p.imports[i]);
        name += p.imports[i].size() + 1;
    }
    return bytes;
}

// Also filled by position. Machine 62 is x86-64 and 3 is x86; type 2 is a program and 3 a shared
// library.
struct ElfFile {
    bool wide = true;
    std::uint16_t machine = 62;
    std::uint16_t type = 3;  // ET_DYN
    std::vector<std::string> needed = {"libc.so.6", "libm.so.6"};
    std::string runpath = "$ORIGIN";
};

// A load segment over the whole 0x300 bytes; the dynamic segment at 0x200,
// its strings at 0x280.
std::string elfFile(const ElfFile& e) {
    const std::size_t word = e.wide ? 8 : 4;
    const std::size_t phentsize = e.wide ? 56 : 32;
    const std::size_t phoff = e.wide ? 64 : 52;
    std::string bytes(0x300, '\0');
    // The octal escape ends after three digits. A hex escape would take the E of ELF as one more
    // digit.
    bytes.replace(0, 4, "\177ELF");
    bytes[4] = e.wide ? 2 : 1;
    bytes[5] = 1;
    bytes[6] = 1;
    put16(bytes, 16, e.type);
    put16(bytes, 18, e.machine);
    // Writes 8 or 4 bytes by class, so the calls below serve both layouts and only the offsets
    // differ.
    auto putWord = [&](std::size_t at, std::uint64_t value) {
        if (e.wide) {
            put64(bytes, at, value);
        } else {
            put32(bytes, at, static_cast<std::uint32_t>(value));
        }
    };
    putWord(e.wide ? 32 : 28, phoff);
    put16(bytes, e.wide ? 54 : 42, static_cast<std::uint16_t>(phentsize));
    put16(bytes, e.wide ? 56 : 44, 2);
    // p_offset, p_vaddr, p_filesz within a program header.
    const std::size_t offset = e.wide ? 8 : 4;
    const std::size_t vaddr = e.wide ? 16 : 8;
    const std::size_t filesz = e.wide ? 32 : 16;
    // Type 1 is a load segment. Its offset and address stay zero, so an address in this image
    // equals its file offset and 0x280 can be used as either.
    put32(bytes, phoff, 1);
    putWord(phoff + filesz, 0x300);
    const std::size_t dynamic = phoff + phentsize;
    // Type 2 is the dynamic segment. It runs from 0x200 for 0x80 bytes and so stops where the
    // strings begin.
    put32(bytes, dynamic, 2);
    putWord(dynamic + offset, 0x200);
    putWord(dynamic + vaddr, 0x200);
    putWord(dynamic + filesz, 0x80);
    std::size_t entry = 0x200;
    // Offset 0 of an ELF string table is the empty string, so names start at 1.
    std::size_t text = 1;
    auto dynamicEntry = [&](std::uint64_t tag, std::uint64_t value) {
        putWord(entry, tag);
        putWord(entry + word, value);
        entry += 2 * word;
    };
    // Tag 1 names a needed library by its offset in the strings: libc.so.6 at 1, then libm.so.6 at
    // 1 + 10 = 11.
    for (const std::string& name : e.needed) {
        dynamicEntry(1, text);
        putText(bytes, 0x280 + text, name);
        text += name.size() + 1;
    }
    // An empty runpath writes no entry at all, rather than an entry with an empty string.
    if (!e.runpath.empty()) {
        dynamicEntry(29, text);
        putText(bytes, 0x280 + text, e.runpath);
    }
    // The string table's address comes after the entries that refer to it, so a reader cannot
    // resolve names in one pass. The zero bytes that follow are the entry that ends the list.
    dynamicEntry(5, 0x280);
    return bytes;
}

struct KindCase {
    const char* name;
    std::string bytes;
    ModuleFormat format;
    int bits;
    std::string shown;
};

class ModuleKindTest : public ::testing::TestWithParam<KindCase> {};

TEST_P(ModuleKindTest, ReadsFormatWordSizeMachineAndLibrary) {
    const KindCase& c = GetParam();
    const ModuleKind kind = module_file::moduleKindOf(c.bytes);
    EXPECT_EQ(kind.format, c.format);
    EXPECT_EQ(kind.bits, c.bits);
    EXPECT_EQ(vorn_host::describeModule(kind), c.shown);
}

// The lambda at the end turns each case's name into the test's name, so names must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Files, ModuleKindTest,
    ::testing::Values(
        KindCase{"Pe32Dll", peFile({}), ModuleFormat::Windows, 32, "a 32-bit Windows DLL (x86)"},
        KindCase{"Pe64Program", peFile({0x8664, false, true, {}}), ModuleFormat::Windows, 64,
                 "a 64-bit Windows program (x86-64), not a DLL"},
        KindCase{"PeOtherMachine", peFile({0x1234, true, false, {}}), ModuleFormat::Windows, 32,
                 "a 32-bit Windows DLL (machine 0x1234)"},
        KindCase{"Elf64Library", elfFile({}), ModuleFormat::Elf, 64,
                 "a 64-bit ELF (Linux) shared library (x86-64)"},
        KindCase{"Elf32Program", elfFile({false, 3, 2, {}, ""}), ModuleFormat::Elf, 32,
                 "a 32-bit ELF (Linux) program (x86), not a library"},
        KindCase{"Empty", "", ModuleFormat::Empty, 0, "an empty file (0 bytes)"},
        KindCase{"Text", "[Config]\r\nComPort=3\r\n", ModuleFormat::Other, 0,
                 "not a library (neither a Windows nor an ELF file)"},
        // "MZ" alone: a DOS header with no PE signature within the bytes.
        KindCase{"MzWithoutPe", "MZ", ModuleFormat::Other, 0,
                 "not a library (neither a Windows nor an ELF file)"}),
    [](const auto& info) { return info.param.name; });

TEST(ModuleLoadTest, LoadsBesideOnlyALibraryOfTheSameFormatWordSizeAndMachine) {
    const ModuleKind running = module_file::moduleKindOf(peFile({}));
    struct Case {
        std::string bytes;
        bool loadable;
    };
    const Case cases[] = {
        {peFile({}), true},
        {peFile({0x14C, false, false, {}}), false},  // a program
        {peFile({0x8664, true, true, {}}), false},   // 64-bit
        {peFile({0xAA64, true, false, {}}), false},  // another machine
        {elfFile({false, 3, 3, {}, ""}), false},     // 32-bit x86, but ELF
    };
    for (const Case& c : cases) {
        EXPECT_EQ(module_file::loadableBeside(module_file::moduleKindOf(c.bytes), running),
                  c.loadable)
            << vorn_host::describeModule(module_file::moduleKindOf(c.bytes));
    }
}

// The cut at 0x180 lies past the headers in each image: the PE section header ends at 0x160 and
// the 64-bit program headers at 0xB0. The sizes are therefore still there to read while the data
// they describe is gone.
TEST(ModuleFileTest, DeclaredSizeIsTheEndOfTheFurthestPartAndStaysWhenTheFileIsCut) {
    for (const std::string& whole : {peFile({}), elfFile({}), elfFile({false, 3, 3, {}, ""})}) {
        EXPECT_EQ(module_file::declaredFileSize(whole), whole.size());
        // A cut-short file still declares the whole size: that is how it
        // shows as cut short.
        EXPECT_EQ(module_file::declaredFileSize(whole.substr(0, 0x180)), whole.size());
    }
    EXPECT_EQ(module_file::declaredFileSize("not a module"), std::nullopt);
}

TEST(ModuleImportsTest, ReadsTheLibrariesAndRunPathsAFileNames) {
    const auto pe = module_file::moduleImports(peFile({}));
    ASSERT_TRUE(pe);
    EXPECT_EQ(pe->libraries, (std::vector<std::string>{"KERNEL32.dll", "helper.dll"}));
    const auto pe64 = module_file::moduleImports(peFile({0x8664, true, true, {"a.dll"}}));
    ASSERT_TRUE(pe64);
    EXPECT_EQ(pe64->libraries, std::vector<std::string>{"a.dll"});
    for (bool wide : {true, false}) {
        const auto elf =
            module_file::moduleImports(elfFile({wide, 62, 3, {"libc.so.6", "x"}, "$ORIGIN/lib"}));
        ASSERT_TRUE(elf) << wide;
        EXPECT_EQ(elf->libraries, (std::vector<std::string>{"libc.so.6", "x"}));
        EXPECT_EQ(elf->runpath, "$ORIGIN/lib");
        // Only tag 29 is written, so the older rpath must stay empty and not take the runpath's
        // text.
        EXPECT_EQ(elf->rpath, "");
    }
    // A module without imports gives a result with an empty list, whereas a file that is no module
    // gives no result.
    const auto none = module_file::moduleImports(peFile({0x14C, true, false, {}}));
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->libraries.empty());
    EXPECT_EQ(module_file::moduleImports("#!/bin/sh\n"), std::nullopt);
}

// A file cut anywhere never gives a name that the whole file does not give
// there: no read runs past the bytes into made-up names.
TEST(ModuleImportsTest, AFileCutAnywhereGivesNoneOrTheFirstOfTheWholeFilesNames) {
    for (const std::string& whole :
         {peFile({}), elfFile({}), elfFile({false, 3, 3, {"a", "b"}, ""})}) {
        const std::vector<std::string> all = module_file::moduleImports(whole)->libraries;
        for (std::size_t size = 0; size < whole.size(); ++size) {
            const auto cut = module_file::moduleImports(whole.substr(0, size));
            if (!cut) continue;
            // This must stop the test before std::equal, which reads as many names from all as cut
            // holds.
            ASSERT_LE(cut->libraries.size(), all.size()) << size;
            EXPECT_TRUE(std::equal(cut->libraries.begin(), cut->libraries.end(), all.begin()))
                << "cut at " << size;
        }
    }
}

}  // namespace
