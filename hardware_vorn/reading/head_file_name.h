// The head (photo) file name of the last identity-card read, as a read
// writes it. Reads write it while the host's other threads ask for it, so
// every write takes its short lock, which is never held across a vendor
// call, a pause or a message box: asking for the name never waits for a
// read. Inside the listeners of its own read's event 1002 a thread is given
// the name as its own reads left it: that read's, or a later one's that a
// listener made on the thread, whatever other threads have read since.
#pragma once

#include <mutex>
#include <string>

namespace vorn {

// A view of the reader's name and the lock that guards it; copying the view
// copies neither.
class HeadFileName {
  public:
    HeadFileName(std::string& name, std::mutex& lock) : name_(name), lock_(lock) {}

    // Also what the calling thread sees while inside its own read's event.
    void set(std::string name) const;
    void clear() const { set(std::string()); }

  private:
    std::string& name_;
    std::mutex& lock_;
};

// While it lives the calling thread is inside the event of its own read,
// whose photo name is photoName; a read the thread makes meanwhile writes
// it. Events of reads made inside a listener nest, and the name an inner
// one leaves is the outer one's from then on.
class OwnReadEvent {
  public:
    explicit OwnReadEvent(std::string& photoName);
    ~OwnReadEvent();
    OwnReadEvent(const OwnReadEvent&) = delete;
    OwnReadEvent& operator=(const OwnReadEvent&) = delete;

    // The photo name of the read whose event the calling thread is inside
    // of; null outside every such event.
    static const std::string* photoName();

    // The name the calling thread sees while inside its own read's event.
    static void write(const std::string& name);

  private:
    std::string* outer_;
};

}  // namespace vorn
