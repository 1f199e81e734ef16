// Feeds every seed of a fuzz target's corpus once to the target's
// LLVMFuzzerTestOneInput, without libFuzzer, so that any compiler builds it
// and the suites replay the seeds: a target whose own reading no longer
// agrees with the code aborts there, not only in a fuzzing run.
//
//   <target>_replay <corpus folder>
//
// The target's work folders go into a temporary folder of the run's own,
// removed at the end. Exits non-zero when the corpus holds no seed.
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "fuzz/work_folder.h"
#include "platform/tooling.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
#if VORN_FUZZ_HAS_INITIALIZE
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
#endif

namespace {

std::vector<fs::path> seedsIn(const fs::path& corpus) {
    std::vector<fs::path> seeds;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(corpus, error)) {
        if (entry.is_regular_file()) seeds.push_back(fs::absolute(entry.path()));
    }
    // The same order on every machine, so a failing seed is the same one.
    std::sort(seeds.begin(), seeds.end());
    return seeds;
}

std::vector<std::uint8_t> contentOf(const fs::path& seed) {
    std::ifstream file(seed, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    // Read before the target changes the current folder.
    const std::vector<fs::path> seeds = seedsIn(argv[1]);
    if (seeds.empty()) {
        std::fprintf(stderr, "no seeds in %s\n", argv[1]);
        return 1;
    }
    const std::string startFolder = platform::currentDirectory();
    const fs::path runFolder = fuzz_support::enterWorkFolder("vorn-replay");
    setenv("TMPDIR", runFolder.c_str(), 1);

#if VORN_FUZZ_HAS_INITIALIZE
    LLVMFuzzerInitialize(&argc, &argv);
#endif
    for (const fs::path& seed : seeds) {
        // A buffer of exactly the seed's size, as libFuzzer passes it.
        const std::vector<std::uint8_t> content = contentOf(seed);
        const std::unique_ptr<std::uint8_t[]> data(new std::uint8_t[content.size()]);
        std::copy(content.begin(), content.end(), data.get());
        std::printf("%s\n", seed.filename().c_str());
        std::fflush(stdout);
        LLVMFuzzerTestOneInput(data.get(), content.size());
    }
    platform::changeDirectory(startFolder);
    std::error_code error;
    fs::remove_all(runFolder, error);
    std::printf("%zu seeds replayed\n", seeds.size());
    return 0;
}
