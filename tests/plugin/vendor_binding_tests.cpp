// Binding the reader library when its path cannot be built: the plug-in's
// own failure must come back as a result, never as an exception into the
// host. This program replaces the allocation functions so that one large
// allocation can be made to fail.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "hardware_vorn/connection/connection.h"
#include "hardware_vorn/connection/vendor_api.h"

namespace {

// Allocations of this many bytes or more fail while it is not 0.
std::atomic<std::size_t> failFrom{0};

void* allocate(std::size_t size) {
    const std::size_t limit = failFrom.load();
    if (limit != 0 && size >= limit) throw std::bad_alloc();
    if (void* memory = std::malloc(size != 0 ? size : 1)) return memory;
    throw std::bad_alloc();
}

// Large allocations fail while it lives.
class LargeAllocationsFail {
  public:
    explicit LargeAllocationsFail(std::size_t from) { failFrom = from; }
    ~LargeAllocationsFail() { failFrom = 0; }
};

constexpr std::size_t kFolderLength = 64 * 1024;
constexpr std::size_t kFailFrom = kFolderLength / 2;

// Whether an allocation made inside the C++ runtime's own string code
// reaches the replaced functions; with the runtime in a DLL of its own it
// does not, and the failure cannot be made.
bool runtimeAllocationsCanFail() {
    LargeAllocationsFail failing(kFailFrom);
    try {
        std::string large(kFolderLength, 'x');
        return large.empty();
    } catch (const std::bad_alloc&) {
        return true;
    }
}

}  // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }

namespace vorn {
namespace {

TEST(VendorBinding, PathThatCannotBeBuiltIsAResultAndLoadsNothing) {
    if (!runtimeAllocationsCanFail()) GTEST_SKIP() << "the C++ runtime allocates on its own";
    const std::string folder(kFolderLength, 'V');
    VendorApi api;
    BindResult result = BindResult::Bound;
    {
        LargeAllocationsFail failing(kFailFrom);
        EXPECT_NO_THROW(result = bindVendorLibrary(api, folder));
    }
    EXPECT_EQ(result, BindResult::PathNotBuilt);
    EXPECT_EQ(api.library, nullptr);
    EXPECT_FALSE(api.bound());
}

// Initialisation then ends as for a library that did not load (message 43).
TEST(VendorBinding, InitialisationWithAPathThatCannotBeBuiltFindsNoLibrary) {
    if (!runtimeAllocationsCanFail()) GTEST_SKIP() << "the C++ runtime allocates on its own";
    const std::string folder(kFolderLength, 'V');
    Connection connection;
    int devicePort = 0;
    OpenOutcome outcome = OpenOutcome::Ready;
    {
        LargeAllocationsFail failing(kFailFrom);
        EXPECT_NO_THROW(
            outcome = openConnection(
                connection, folder, [] { return std::string("missing.ini"); }, devicePort));
    }
    EXPECT_EQ(outcome, OpenOutcome::LibraryNotBound);
    EXPECT_EQ(connection.api.library, nullptr);
    EXPECT_EQ(devicePort, 0);
}

}  // namespace
}  // namespace vorn
