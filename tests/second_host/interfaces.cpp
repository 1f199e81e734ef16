// The device and function interfaces. Constructors and destructors are out
// of line, so the tables and type information live in the framework.
#include <algorithm>
#include <cstdio>

#include "host/hardware.h"

namespace {

constexpr std::uint32_t kInitialised = 1u;

bool anyFunction(IFunction*) { return true; }
bool icReader(IFunction* f) { return dynamic_cast<ItfCardReaderIC*>(f) != nullptr; }
bool secondGenReader(IFunction* f) { return dynamic_cast<ItfCardReader2nd*>(f) != nullptr; }

using KindTest = bool (*)(IFunction*);

struct Kind {
    const char* name;
    KindTest matches;
};

constexpr Kind kKinds[] = {
    {"Function", anyFunction},
    {"CardReaderIC", icReader},
    {"CardReader2nd", secondGenReader},
};

// The kind's test, or null for a name KEL does not know.
KindTest kindTest(const std::string& name) {
    for (const Kind& kind : kKinds) {
        if (name == kind.name) return kind.matches;
    }
    return nullptr;
}

std::uint32_t nextSerial() {
    static std::atomic<std::uint32_t> last{0};
    return ++last;
}

}  // namespace

IAny::IAny() = default;
IAny::~IAny() = default;

// ---- IInterfaceContainer ----

IInterfaceContainer::IInterfaceContainer() = default;
IInterfaceContainer::~IInterfaceContainer() = default;

int IInterfaceContainer::getInterface(const std::string& name, std::vector<IFunction*>& out) {
    const KindTest matches = kindTest(name);
    if (matches == nullptr) return 0;
    int found = 0;
    for (int i = 0; i < used_; ++i) {
        IFunction* function = slots_[i];
        if (!matches(function) || std::find(slots_, slots_ + i, function) != slots_ + i) {
            continue;  // another kind, or a record of one already counted
        }
        ++found;
        if (std::find(out.begin(), out.end(), function) == out.end()) out.push_back(function);
    }
    return found;
}

IFunction* IInterfaceContainer::getInterface(const std::string& name) {
    const KindTest matches = kindTest(name);
    if (matches == nullptr) return nullptr;
    for (int i = 0; i < used_; ++i) {
        if (matches(slots_[i])) return slots_[i];
    }
    return nullptr;
}

void IInterfaceContainer::addFuncInfo(IFunction* function) {
    if (function == nullptr) return;
    if (used_ == kSlots) {
        std::fprintf(stderr, "kel: interface table full, one dropped\n");
        return;
    }
    slots_[used_++] = function;
}

void IInterfaceContainer::removeFuncInfo(IFunction* function) {
    IFunction** const end = slots_ + used_;
    IFunction** const found = std::find(slots_, end, function);
    if (found == end) return;
    std::copy(found + 1, end, found);
    --used_;
}

// ---- IHardware ----

IHardware::IHardware() : serial_(nextSerial()), startStop_(new std::recursive_mutex) {}

IHardware::~IHardware() { delete startStop_; }

bool IHardware::initialize() {
    std::lock_guard<std::recursive_mutex> hold(*startStop_);
    const bool started = initialize_impl();
    setInitialized(started);
    if (started) ++starts_;
    return started;
}

void IHardware::terminate() {
    std::lock_guard<std::recursive_mutex> hold(*startStop_);
    if (!isInitialized()) return;
    terminate_impl();
    setInitialized(false);
}

bool IHardware::isInitialized() const { return (flags_.load() & kInitialised) != 0; }

void IHardware::setInitialized(bool initialized) {
    if (initialized) {
        flags_.fetch_or(kInitialised);
    } else {
        flags_.fetch_and(~kInitialised);
    }
}

std::string IHardware::getDeviceDir() { return deviceFolder; }

std::string IHardware::getDevConfigFile(const std::string& folder) {
    return "hardware\\" + folder + "\\config.ini";
}

unsigned long IHardware::startCount() const {
    std::lock_guard<std::recursive_mutex> hold(*startStop_);
    return starts_;
}

// ---- IHardwareImpl ----

IHardwareImpl::IHardwareImpl() = default;
IHardwareImpl::~IHardwareImpl() = default;

int IHardwareImpl::getInterface(const std::string& name, std::vector<IFunction*>& out) {
    return IInterfaceContainer::getInterface(name, out);
}

IFunction* IHardwareImpl::getInterface(const std::string& name) {
    return IInterfaceContainer::getInterface(name);
}

int IHardwareImpl::check() { return 0; }
int IHardwareImpl::repair() { return 0; }
std::string IHardwareImpl::getHardwareName() const { return "KEL device"; }

// ---- function interfaces ----

IFunction::IFunction() = default;
IFunction::~IFunction() = default;

ItfCardReaderUID::ItfCardReaderUID() = default;
ItfCardReaderUID::~ItfCardReaderUID() = default;

std::string ItfCardReaderUID::readUID(std::vector<std::string>&, char*) { return std::string(); }

ItfCardReaderIC::ItfCardReaderIC() = default;
ItfCardReaderIC::~ItfCardReaderIC() = default;

ItfCardReader2nd::ItfCardReader2nd() = default;
ItfCardReader2nd::~ItfCardReader2nd() = default;
