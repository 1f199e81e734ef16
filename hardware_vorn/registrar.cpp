// The registrar: creates the one reader while the library loads and hands
// it to the host's device manager; removes and destroys it at unload.
#include "hardware_vorn/CCardAccessor_VORN.h"

namespace {

class REGISTER_VORN_ALL {
  public:
    REGISTER_VORN_ALL() : device_(new CCardAccessor_VORN()) {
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
    IHardware* device_;
};

REGISTER_VORN_ALL registrar;

}  // namespace
