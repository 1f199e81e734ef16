// The registrar: creates the one reader while the library loads and hands
// it to the host's device manager; removes and destroys it at unload.
#include "hardware_vorn/CCardAccessor_VORN.h"
#include "hardware_vorn/reader_state.h"
#include "platform/process_exit.h"

namespace {

class REGISTER_VORN_ALL {
  public:
    REGISTER_VORN_ALL() : device_(createReader()) {
        CHardwareMgr::Instance()->addHardware(device_);
    }

    virtual ~REGISTER_VORN_ALL() {
        CHardwareMgr::Instance()->removeHardware(device_);
        if (device_ != nullptr && device_->isInitialized()) {
            // At process exit the vendor library may already be torn down
            // (it was loaded after this module, so it goes first): its port
            // and the library are left to the system. An unload while the
            // process goes on closes the reader.
            if (!platform::staticDestructionIsProcessExit()) device_->terminate_impl();
            device_->setInitialized(false);
        }
        delete device_;
        device_ = nullptr;
    }

    REGISTER_VORN_ALL(const REGISTER_VORN_ALL&) = delete;
    REGISTER_VORN_ALL& operator=(const REGISTER_VORN_ALL&) = delete;

  private:
    // An exception cannot leave a library's start-up without ending the
    // host, so a reader that cannot be built is reported as no reader: the
    // manager refuses the null device and the host finds no VORN reader.
    static IHardware* createReader() noexcept {
        try {
            // The state is built first, so it is destroyed after the reader.
            vorn::readerState();
            return new CCardAccessor_VORN();
        } catch (...) {
            return nullptr;
        }
    }

    IHardware* device_;
};

REGISTER_VORN_ALL registrar;

}  // namespace
