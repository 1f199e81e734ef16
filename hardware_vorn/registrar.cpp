// The registrar: creates the one reader while the library loads and hands
// it to the host's device manager; removes and destroys it at unload.
#include "hardware_vorn/CCardAccessor_VORN.h"

namespace {

class REGISTER_VORN_ALL {
  public:
    REGISTER_VORN_ALL() : device_(createReader()) {
        CHardwareMgr::Instance()->addHardware(device_);
    }

    virtual ~REGISTER_VORN_ALL() {
        CHardwareMgr::Instance()->removeHardware(device_);
        if (device_ != nullptr && device_->isInitialized()) {
            device_->terminate_impl();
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
            return new CCardAccessor_VORN();
        } catch (...) {
            return nullptr;
        }
    }

    IHardware* device_;
};

REGISTER_VORN_ALL registrar;

}  // namespace
