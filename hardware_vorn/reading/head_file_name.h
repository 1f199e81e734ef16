// The head (photo) file name of the last identity-card read, as a read
// writes it. Reads write it while the host's other threads ask for it, so
// every write takes its short lock, which is never held across a vendor
// call, a pause or a message box: asking for the name never waits for a
// read.
#pragma once

#include <mutex>
#include <string>

namespace vorn {

// A view of the reader's name and the lock that guards it; copying the view
// copies neither.
class HeadFileName {
  public:
    HeadFileName(std::string& name, std::mutex& lock) : name_(name), lock_(lock) {}

    void set(std::string name) const {
        std::lock_guard<std::mutex> hold(lock_);
        name_.swap(name);
    }
    void clear() const { set(std::string()); }

  private:
    std::string& name_;
    std::mutex& lock_;
};

}  // namespace vorn
