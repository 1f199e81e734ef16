// A whole identity read through readCard, on the zero-latency reader that
// hands over the fuzzed block, in a host folder of its own with photo
// candidates of every kind (a bitmap, other files, a folder, a FIFO).
// Input: the 1264 bytes of the block, then one byte: the result of
// VRN_ReadMefire as a signed number (1 when missing), then one byte: the
// number of entries already in the caller's list, modulo 21 (0 when
// missing).
//
// What must hold:
//  - the caller's list gets the decoding made here from the layout table
//    appended, padded to 13, and the photo is named after this read's number;
//  - the photo name is a valid Windows file name directly inside img;
//  - a move happens only when the block names a regular file that starts
//    with "BM", and then exactly one move, to that name;
//  - nothing else in the folder changes, and nothing outside it is opened
//    or moved.
// The process's open and rename are replaced here (exported from the
// program, so every library calls these) while a read runs: that
// is how the target sees every file the plug-in opens or moves, and keeps
// a fuzzed path from reaching any file outside the folder.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "fuzz/oracles.h"
#include "fuzz/work_folder.h"
#include "hardware_vorn/CCardAccessor_VORN.h"
#include "hardware_vorn/connection/vendor_api.h"
#include "host/seams.h"
#include "platform/export.h"
#include "platform/tooling.h"
#include "readers/zero_latency/zero_latency.h"
#include "vendor/id_card_record.h"

namespace fs = std::filesystem;
using oracle::require;

namespace {

constexpr int kReaderPort = 1001;
constexpr int kDefaultReadResult = 1;
// Callers pass lists of 0 to 20 entries, as the suites do.
constexpr std::size_t kMostCallerEntries = 20;
constexpr const char* kDeviceFolder = "VORN";
constexpr const char* kBitmap = "BM\x36\x00\x00\x00";

// The folder's files: relative path and content. A null content is a folder.
struct Candidate {
    const char* path;
    const char* content;
    std::size_t size;
};
const Candidate kCandidates[] = {
    {"photo.bmp", kBitmap, 6},
    {"hardware/VORN/photo.bmp", kBitmap, 6},
    {"BM", "BM", 2},
    {"text.bmp", "not a bitmap", 12},
    {"B.bmp", "B", 1},
    {"empty.bmp", "", 0},
    {"folder.bmp", nullptr, 0},
    {"folder.bmp/inside.bmp", kBitmap, 6},
    {"hardware/VORN/config.ini", "[Config]\nRestTimeOK=0\n", 22},
};
constexpr const char* kFifo = "fifo.bmp";

struct Move {
    std::string from;
    std::string to;
};

struct Sandbox {
    fs::path root;
    bool reading = false;
    std::vector<Move> moves;
    std::vector<std::string> refusedOpens;
};

Sandbox sandbox;

// The absolute, lexically normal form of a path as the process sees it.
fs::path absolute(const char* path) {
    fs::path p(path);
    if (p.is_relative()) p = sandbox.root / p;
    return p.lexically_normal();
}

bool insideSandbox(const char* path) {
    const std::string p = absolute(path).string();
    const std::string root = sandbox.root.string() + "/";
    return p.compare(0, root.size(), root) == 0;
}

template <typename Function>
Function realFunction(const char* name) {
    static_assert(sizeof(Function) == sizeof(void*), "a function pointer");
    void* symbol = dlsym(RTLD_NEXT, name);
    Function function;
    std::memcpy(&function, &symbol, sizeof symbol);
    return function;
}

using OpenFunction = int (*)(const char*, int, ...);
using RenameFunction = int (*)(const char*, const char*);

int realOpen(const char* name, const char* path, int flags, mode_t mode) {
    static const OpenFunction open = realFunction<OpenFunction>("open");
    static const OpenFunction open64 = realFunction<OpenFunction>("open64");
    return (std::strcmp(name, "open") == 0 ? open : open64)(path, flags, mode);
}

int openSeam(const char* name, const char* path, int flags, mode_t mode) {
    if (sandbox.reading && !insideSandbox(path)) {
        sandbox.refusedOpens.emplace_back(path);
        errno = ENOENT;
        return -1;
    }
    return realOpen(name, path, flags, mode);
}

int realRename(const char* from, const char* to) {
    static const RenameFunction rename = realFunction<RenameFunction>("rename");
    return rename(from, to);
}

// What the target itself reads at a path: a regular file starting "BM".
bool isBitmapFile(const fs::path& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    std::ifstream file(path, std::ios::binary);
    char head[2] = {};
    return file.read(head, 2) && head[0] == 'B' && head[1] == 'M';
}

// Every path in the folder with its kind and size.
std::map<std::string, std::string> folderState() {
    std::map<std::string, std::string> state;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(sandbox.root)) {
        const fs::file_status status = entry.symlink_status();
        std::string kind = std::to_string(static_cast<int>(status.type()));
        if (fs::is_regular_file(status)) kind += ":" + std::to_string(entry.file_size());
        state[fs::relative(entry.path(), sandbox.root).string()] = kind;
    }
    return state;
}

// The path as this platform takes it: every "\\" made "/", except the trail
// byte of a code page 936 character.
std::string nativeForm(std::string path) {
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (oracle::isDoubleByteAt(path, i)) {
            ++i;
        } else if (path[i] == '\\') {
            path[i] = '/';
        }
    }
    return path;
}

struct Reader {
    CCardAccessor_VORN device;
    ZeroLatency_SetIdentityRead_t setIdentityRead = nullptr;
    std::map<std::string, std::string> initialState;
};

Reader* reader = nullptr;

void writeCandidates() {
    for (const Candidate& c : kCandidates) {
        const fs::path path = sandbox.root / c.path;
        if (c.content == nullptr) {
            fs::create_directories(path);
            continue;
        }
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary)
            .write(c.content, static_cast<std::streamsize>(c.size));
    }
    fs::create_directories(sandbox.root / "img");
    require(mkfifo((sandbox.root / kFifo).c_str(), 0600) == 0, "a FIFO in the folder");
}

void setUp() {
    sandbox.root = fuzz_support::enterWorkFolder("vorn-fuzz-read");
    writeCandidates();
    // Where the plug-in loads its reader library from.
    const std::string readerPath = vorn::vendorLibraryPath(kDeviceFolder);
    fs::copy_file(VORN_ZERO_LATENCY_READER, sandbox.root / platform::nativePath(readerPath));
    host_seam::setJournalEnabled(false);

    // One reference held for the run, so the reader keeps what it was told.
    const platform::LibraryHandle library = platform::loadLibrary(readerPath);
    require(library != nullptr, "the zero-latency reader loads");
    const auto setPort = reinterpret_cast<ZeroLatency_SetPort_t>(
        platform::findEntry(library, zero_latency::kSetPort));
    setPort(kReaderPort);
    reader = new Reader;
    reader->setIdentityRead = reinterpret_cast<ZeroLatency_SetIdentityRead_t>(
        platform::findEntry(library, zero_latency::kSetIdentityRead));
    reader->device.deviceFolder = kDeviceFolder;
    require(reader->device.initialize(), "the reader initialises");
    reader->initialState = folderState();
}

// Puts a moved photo back, so every input starts from the same folder.
void undoMoves() {
    for (auto move = sandbox.moves.rbegin(); move != sandbox.moves.rend(); ++move) {
        realRename(move->to.c_str(), move->from.c_str());
    }
}

void checkMoves(const std::string& vendorPath, bool bitmapBefore, const std::string& photoName) {
    if (!bitmapBefore) {
        require(sandbox.moves.empty(), "no move unless the block names a regular bitmap file");
        return;
    }
    require(sandbox.moves.size() == 1, "one move of a regular bitmap file");
    require(sandbox.moves[0].from == nativeForm(vendorPath), "the move takes the block's path");
    require(sandbox.moves[0].to == nativeForm(photoName), "the move goes to the photo name");
}

}  // namespace

extern "C" VORN_DLL_EXPORT int rename(const char* from, const char* to) {
    if (!sandbox.reading) return realRename(from, to);
    require(insideSandbox(from) && insideSandbox(to), "nothing outside the folder is moved");
    const fs::path target = absolute(to);
    require(target.parent_path() == sandbox.root / "img", "a move goes directly into img");
    require(isBitmapFile(absolute(from)), "only a regular bitmap file is moved");
    const int result = realRename(from, to);
    if (result == 0) sandbox.moves.push_back(Move{from, to});
    return result;
}

// The mode argument that open takes with O_CREAT.
#define VORN_OPEN_MODE(flags, mode)                                   \
    do {                                                              \
        va_list arguments;                                            \
        va_start(arguments, flags);                                   \
        if (((flags)&O_CREAT) != 0) mode = va_arg(arguments, mode_t); \
        va_end(arguments);                                            \
    } while (false)

extern "C" VORN_DLL_EXPORT int open(const char* path, int flags, ...) {
    mode_t mode = 0;
    VORN_OPEN_MODE(flags, mode);
    return openSeam("open", path, flags, mode);
}

extern "C" VORN_DLL_EXPORT int open64(const char* path, int flags, ...) {
    mode_t mode = 0;
    VORN_OPEN_MODE(flags, mode);
    return openSeam("open64", path, flags, mode);
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setUp();
    return 0;
}

// The caller's list: count entries that look like list entries, so a photo
// named after position 4 of the whole list would show.
std::vector<std::string> callerList(std::size_t count) {
    std::vector<std::string> list;
    for (std::size_t i = 0; i < count; ++i) list.push_back("caller" + std::to_string(i));
    return list;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> block(vendor::kIdCardRecordSize, 0);
    std::memcpy(block.data(), data, std::min(size, block.size()));
    const std::size_t resultAt = block.size();
    const std::size_t listAt = resultAt + 1;
    const int readResult =
        size > resultAt ? static_cast<std::int8_t>(data[resultAt]) : kDefaultReadResult;
    const std::vector<std::string> caller =
        callerList(size > listAt ? data[listAt] % (kMostCallerEntries + 1) : 0);
    reader->setIdentityRead(block.data(), static_cast<int>(block.size()), readResult);

    const std::string vendorPath = oracle::photoPath(block.data());
    const fs::path source = absolute(nativeForm(vendorPath).c_str());
    const bool bitmapBefore =
        !vendorPath.empty() && insideSandbox(source.c_str()) && isBitmapFile(source);

    sandbox.moves.clear();
    sandbox.refusedOpens.clear();
    std::vector<std::string> fields = caller;
    sandbox.reading = true;
    const bool read = reader->device.readCard(fields, HW_CARD_ID_2ND, false, 0);
    sandbox.reading = false;

    if (readResult <= 0) {
        require(!read, "a failed vendor read fails");
        require(fields == caller, "a failed read adds no field");
        require(reader->device.getHeadFileName().empty(), "a failed read has no photo name");
        require(sandbox.moves.empty(), "a failed read moves nothing");
    } else {
        const std::vector<std::string> expected = oracle::identityEntries(block.data());
        require(fields == oracle::entriesAfter(caller, expected),
                "the caller's list gets the decoding of the block appended");
        require(read == !expected[oracle::kIdentityNumberEntry].empty(),
                "a read succeeds with an identity number");
        oracle::requirePhotoName(reader->device.getHeadFileName(),
                                 expected[oracle::kIdentityNumberEntry]);
        checkMoves(vendorPath, bitmapBefore, reader->device.getHeadFileName());
    }
    undoMoves();
    require(folderState() == reader->initialState, "nothing else in the folder changes");
    return 0;
}
