// The msvc-abi build's own static runtime part (toolchain/msvc-abi/
// static_runtime/), where a cl build has msvcrt.lib's objects: 64-bit
// division, the stack probe, thread-safe statics, the allocation functions
// and type_info.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>
#include <thread>
#include <typeinfo>
#include <vector>

namespace {

// Operands the compiler cannot fold, so each division calls the runtime.
template <class T>
T opaque(T value) {
    volatile T kept = value;
    return kept;
}

// Each row satisfies quotient * d + remainder == n, with the remainder taking the sign of n: for
// -7 / 2, -3 * 2 + -1 = -7.
struct SignedCase {
    std::int64_t n, d, quotient, remainder;
};

TEST(StaticRuntime, SignedDivisionTruncatesTowardZero) {
    // The smallest value is divided by 1 and 3 but not by -1, whose quotient would overflow, which
    // is undefined; kMin + 1 is the lowest operand that -1 can divide.
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    const SignedCase cases[] = {
        {7, 2, 3, 1},
        {-7, 2, -3, -1},
        {7, -2, -3, 1},
        {-7, -2, 3, -1},
        {0x123456789ABCDEF0, 0x10000, 0x123456789ABC, 0xDEF0},
        {-0x123456789ABCDEF0, 0x123456789, -0x10000000, -0xABCDEF0},
        {kMin, 1, kMin, 0},
        {kMin, 3, -3074457345618258602, -2},
        {kMin + 1, -1, std::numeric_limits<std::int64_t>::max(), 0},
        {5, 0x100000000, 0, 5},
    };
    for (const SignedCase& c : cases) {
        EXPECT_EQ(opaque(c.n) / opaque(c.d), c.quotient) << c.n << " / " << c.d;
        EXPECT_EQ(opaque(c.n) % opaque(c.d), c.remainder) << c.n << " % " << c.d;
    }
}

struct UnsignedCase {
    std::uint64_t n, d, quotient, remainder;
};

// Operands with the top bit set tell unsigned from signed division: 0x8000000000000000 /
// 0xFFFFFFFFFFFFFFFF is 0 here, while as signed numbers it would be the minimum divided by -1.
TEST(StaticRuntime, UnsignedDivisionUsesAllSixtyFourBits) {
    const UnsignedCase cases[] = {
        {0xFFFFFFFFFFFFFFFF, 1, 0xFFFFFFFFFFFFFFFF, 0},
        {0xFFFFFFFFFFFFFFFF, 0xFFFFFFFF, 0x100000001, 0},
        {0xFFFFFFFFFFFFFFFF, 0x100000000, 0xFFFFFFFF, 0xFFFFFFFF},
        {0x8000000000000000, 0xFFFFFFFFFFFFFFFF, 0, 0x8000000000000000},
        {0xFFFFFFFFFFFFFFFE, 0xFFFFFFFFFFFFFFFF, 0, 0xFFFFFFFFFFFFFFFE},
        {1000000000000, 1000, 1000000000, 0},
        {4000000000, 3, 1333333333, 1},
    };
    for (const UnsignedCase& c : cases) {
        EXPECT_EQ(opaque(c.n) / opaque(c.d), c.quotient) << c.n << " / " << c.d;
        EXPECT_EQ(opaque(c.n) % opaque(c.d), c.remainder) << c.n << " % " << c.d;
    }
}

// A frame of several pages: the probe touches each on the way down.
std::size_t sumOfLargeFrame(unsigned char fill) {
    // volatile keeps the array and its accesses from being optimised away. Indexes 0, 1000, up to
    // 65000 make 66 writes, so the sum is 66 * fill.
    volatile unsigned char frame[64 * 1024];
    for (std::size_t i = 0; i < sizeof frame; i += 1000) frame[i] = fill;
    std::size_t sum = 0;
    for (std::size_t i = 0; i < sizeof frame; i += 1000) sum += frame[i];
    return sum;
}

TEST(StaticRuntime, LargeFramesRunOnEveryThread) {
    EXPECT_EQ(sumOfLargeFrame(1), 66u);
    std::size_t onThread = 0;
    // The new thread runs the frame on its own stack; join comes before onThread is read, so there
    // is no race.
    std::thread([&onThread] { onThread = sumOfLargeFrame(2); }).join();
    EXPECT_EQ(onThread, 132u);
}

// Plain ints are enough for both counters: the threads reach makeValue only through the static's
// guard, which lets one of them in at a time.
int initialisations = 0;
int failuresLeft = 0;

int makeValue() {
    ++initialisations;
    if (failuresLeft > 0) {
        --failuresLeft;
        throw std::runtime_error("initialiser failed");
    }
    return 42;
}

int& sharedValue() {
    // If makeValue throws, the static counts as not yet made and the next call tries again;
    // callers arriving during the initialisation wait for it.
    static int value = makeValue();
    return value;
}

// The first call raises initialisations to 1 and throws; then one of eight threads raises it to 2
// and all read 42. The static lasts as long as the process, so this test must be the first to call
// sharedValue.
TEST(StaticRuntime, LocalStaticIsMadeOnceAcrossThreadsAndAgainAfterAThrow) {
    failuresLeft = 1;
    EXPECT_THROW(sharedValue(), std::runtime_error);
    std::vector<std::thread> threads;
    // Sized before the threads start, so each writes its own element and nothing is reallocated
    // under them.
    std::vector<int> seen(8, 0);
    for (std::size_t i = 0; i < seen.size(); ++i) {
        threads.emplace_back([&seen, i] { seen[i] = sharedValue(); });
    }
    for (std::thread& thread : threads) thread.join();
    for (int value : seen) EXPECT_EQ(value, 42);
    EXPECT_EQ(initialisations, 2);
}

TEST(StaticRuntime, FailedAllocationThrowsOrGivesNull) {
    const std::size_t tooMuch = std::numeric_limits<std::size_t>::max() / 2;
    EXPECT_THROW((void)::operator new(tooMuch), std::bad_alloc);
    EXPECT_EQ(::operator new(tooMuch, std::nothrow), nullptr);
    // 64 is more than the usual default alignment, so this takes the aligned form of new, which
    // must be paired with the aligned delete.
    void* aligned = ::operator new (100, std::align_val_t{64});
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(aligned) % 64, 0u);
    ::operator delete (aligned, std::align_val_t{64});
}

// The virtual destructor makes Base polymorphic; without it typeid on a Base reference would give
// Base, not the object's real type.
struct Base {
    virtual ~Base() = default;
};
struct Derived : Base {};

TEST(StaticRuntime, TypeInfoNamesAndCompares) {
    Derived derived;
    const Base& base = derived;
    EXPECT_TRUE(typeid(base) == typeid(Derived));
    EXPECT_FALSE(typeid(base) == typeid(Base));
    // The form of name() is up to the implementation, so only the class name within it is checked.
    EXPECT_NE(std::strstr(typeid(base).name(), "Derived"), nullptr);
    // The exception classes of our vcruntime header carry their own RTTI.
    const std::bad_alloc failure;
    const std::exception& error = failure;
    // A failed cast to a reference has no null to return, so it throws.
    EXPECT_THROW((void)dynamic_cast<const std::runtime_error&>(error), std::bad_cast);
    // This is the Microsoft runtime's wording; other standard libraries word it differently.
    EXPECT_STREQ(error.what(), "bad allocation");
}

}  // namespace
