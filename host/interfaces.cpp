// The device and function interfaces of host/hardware.h. Constructors and
// destructors are out of line so that the vtables and the type information
// live in the host library, as with the real host framework.
#include <algorithm>

#include "host/hardware.h"
#include "journal_internal.h"
#include "host/texts_cp936.h"

namespace {

// Whether function is an interface of the kind called name. Kind names are
// the interface class names; an unknown name matches nothing.
bool isOfKind(IFunction* function, const std::string& name) {
    if (function == nullptr) return false;
    if (name == "IFunction") return true;
    if (name == "ItfCardReaderUID") return dynamic_cast<ItfCardReaderUID*>(function) != nullptr;
    if (name == "ItfCardReaderIC") return dynamic_cast<ItfCardReaderIC*>(function) != nullptr;
    if (name == "ItfCardReader2nd") return dynamic_cast<ItfCardReader2nd*>(function) != nullptr;
    return false;
}

// Appends to out the recorded interfaces of the kind that out does not hold
// yet, in recording order, and returns how many distinct recorded
// interfaces are of that kind (a pointer recorded twice counts once).
int collectOfKind(const std::vector<IFunction*>& recorded, const std::string& name,
                  std::vector<IFunction*>& out) {
    std::vector<IFunction*> found;
    for (IFunction* function : recorded) {
        if (!isOfKind(function, name)) continue;
        if (std::find(found.begin(), found.end(), function) != found.end()) continue;
        found.push_back(function);
        if (std::find(out.begin(), out.end(), function) == out.end()) out.push_back(function);
    }
    return static_cast<int>(found.size());
}

IFunction* firstOfKind(const std::vector<IFunction*>& recorded, const std::string& name) {
    for (IFunction* function : recorded) {
        if (isOfKind(function, name)) return function;
    }
    return nullptr;
}

}  // namespace

IAny::IAny() = default;
IAny::~IAny() = default;

// ---- IInterfaceContainer ----

IInterfaceContainer::IInterfaceContainer() = default;
IInterfaceContainer::~IInterfaceContainer() = default;

int IInterfaceContainer::getInterface(const std::string& name, std::vector<IFunction*>& out) {
    return collectOfKind(functions_, name, out);
}

IFunction* IInterfaceContainer::getInterface(const std::string& name) {
    return firstOfKind(functions_, name);
}

void IInterfaceContainer::addFuncInfo(IFunction* function) {
    host_internal::recordCall("addFuncInfo");
    functions_.push_back(function);
}

void IInterfaceContainer::removeFuncInfo(IFunction* function) {
    host_internal::recordCall("removeFuncInfo");
    auto it = std::find(functions_.begin(), functions_.end(), function);
    if (it != functions_.end()) functions_.erase(it);
}

// ---- IHardware ----

IHardware::IHardware() = default;
IHardware::~IHardware() = default;

bool IHardware::initialize() {
    std::lock_guard<std::recursive_mutex> hold(startStop_);
    host_internal::recordCall("initialize");
    const bool result = initialize_impl();
    setInitialized(result);
    return result;
}

void IHardware::terminate() {
    std::lock_guard<std::recursive_mutex> hold(startStop_);
    host_internal::recordCall("terminate");
    if (!initialized_) return;
    terminate_impl();
    setInitialized(false);
}

bool IHardware::isInitialized() const { return initialized_; }

void IHardware::setInitialized(bool initialized) {
    host_internal::recordCall(initialized ? "setInitialized(1)" : "setInitialized(0)");
    initialized_ = initialized;
}

std::string IHardware::getDeviceDir() const {
    host_internal::recordCall("getDeviceDir");
    return deviceFolder;
}

std::string IHardware::getDevConfigFile(const std::string& folder) const {
    host_internal::recordCall("getDevConfigFile(" + folder + ")");
    return deviceConfigFilePath(folder);
}

std::string deviceConfigFilePath(const std::string& folder) {
    // The Windows form; readers convert it with platform::nativePath.
    return ".\\hardware\\" + folder + "\\config.ini";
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

std::string IHardwareImpl::getHardwareName() const {
    return host_texts::kUnnamedDevice;  // devices give their own name
}

// ---- function interfaces ----

IFunction::IFunction() = default;
IFunction::~IFunction() = default;

ItfCardReaderUID::ItfCardReaderUID() = default;
ItfCardReaderUID::~ItfCardReaderUID() = default;

std::string ItfCardReaderUID::readUID(std::vector<std::string>& /*fields*/, char* /*error*/) {
    return std::string();  // not used by the host
}

ItfCardReaderIC::ItfCardReaderIC() = default;
ItfCardReaderIC::~ItfCardReaderIC() = default;

ItfCardReader2nd::ItfCardReader2nd() = default;
ItfCardReader2nd::~ItfCardReader2nd() = default;
