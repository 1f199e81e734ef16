#include "hardware_vorn/reading/head_file_name.h"

namespace vorn {

namespace {
// A plain pointer: nothing to construct or destroy per thread.
thread_local const std::string* ownReadPhotoName = nullptr;
}  // namespace

OwnReadEvent::OwnReadEvent(const std::string& photoName) : outer_(ownReadPhotoName) {
    ownReadPhotoName = &photoName;
}

OwnReadEvent::~OwnReadEvent() { ownReadPhotoName = outer_; }

const std::string* OwnReadEvent::photoName() { return ownReadPhotoName; }

}  // namespace vorn
