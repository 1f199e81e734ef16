// A process-wide setting that is read from the configuration file the first
// time it is needed and then kept. Filling is safe between threads; a fill
// that throws leaves the switch unfilled, so the next use tries again.
#pragma once

#include <atomic>
#include <mutex>

namespace vorn {

class OnceSwitch {
  public:
    template <typename Fill>
    unsigned int value(Fill fill) {
        if (!filled_.load(std::memory_order_acquire)) {
            std::lock_guard<std::mutex> lock(mutex_);
            if (!filled_.load(std::memory_order_relaxed)) {
                value_ = fill();
                filled_.store(true, std::memory_order_release);
            }
        }
        return value_;
    }

  private:
    std::mutex mutex_;
    std::atomic<bool> filled_{false};
    unsigned int value_ = 0;
};

}  // namespace vorn
