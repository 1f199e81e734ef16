#include "hardware_vorn/reading/head_file_name.h"

namespace vorn {

namespace {
// A plain pointer: nothing to construct or destroy per thread. It points
// at the innermost event's name, which the read that raised it owns.
thread_local std::string* ownReadPhotoName = nullptr;
}  // namespace

void HeadFileName::set(std::string name) const {
    OwnReadEvent::write(name);
    std::lock_guard<std::mutex> hold(lock_);
    name_.swap(name);
}

OwnReadEvent::OwnReadEvent(std::string& photoName) : outer_(ownReadPhotoName) {
    ownReadPhotoName = &photoName;
}

OwnReadEvent::~OwnReadEvent() {
    if (outer_ != nullptr) *outer_ = *ownReadPhotoName;
    ownReadPhotoName = outer_;
}

const std::string* OwnReadEvent::photoName() { return ownReadPhotoName; }

void OwnReadEvent::write(const std::string& name) {
    if (ownReadPhotoName != nullptr) *ownReadPhotoName = name;
}

}  // namespace vorn
