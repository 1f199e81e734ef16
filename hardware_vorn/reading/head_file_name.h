// The head (photo) file name of the last identity-card read. Reads write it
// while the host's other threads ask for it, so every access takes a short
// lock of its own that is never held across a vendor call, a pause or a
// message box: asking for the name never waits for a read.
#pragma once

#include <mutex>
#include <string>

namespace vorn {

class HeadFileName {
  public:
    std::string get() const {
        std::lock_guard<std::mutex> hold(mutex_);
        return name_;
    }
    void set(std::string name) {
        std::lock_guard<std::mutex> hold(mutex_);
        name_.swap(name);
    }
    void clear() { set(std::string()); }

  private:
    mutable std::mutex mutex_;
    std::string name_;
};

}  // namespace vorn
