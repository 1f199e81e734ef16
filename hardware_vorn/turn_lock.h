// The reader-wide lock: recursive for its own thread, and taken by waiting
// threads in the order they asked for it.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace vorn {

// A ticket lock: each thread that asks draws the next number and waits until
// that number is served, so no thread can take the lock again ahead of one
// that is already waiting, as it can with a plain mutex. Built on
// std::mutex and std::condition_variable alone, so it behaves the same with
// every compiler and thread library of both targets.
class TurnLock {
  public:
    void lock();
    void unlock();
    // Whether the calling thread has a hold of the lock.
    bool heldByCallingThread();

    // Gives up every hold of the calling thread at once and returns how
    // many it had; 0 when it held none.
    unsigned int releaseAll();
    // Waits for a new turn and takes that many holds again.
    void retake(unsigned int holds);

  private:
    // Called with mutex_ held.
    bool heldByThisThread() const;
    void passTurn();  // to the next ticket

    std::mutex mutex_;
    std::condition_variable turnServed_;
    std::uint64_t nextTicket_ = 0;
    std::uint64_t servedTicket_ = 0;
    std::thread::id owner_;
    unsigned int holds_ = 0;
};

// While it lives the calling thread holds none of the lock, whatever it held
// before; it takes them all again, in a new turn, when it ends.
class ReleasedTurn {
  public:
    explicit ReleasedTurn(TurnLock& lock) : lock_(lock), holds_(lock.releaseAll()) {}
    ~ReleasedTurn() { lock_.retake(holds_); }
    ReleasedTurn(const ReleasedTurn&) = delete;
    ReleasedTurn& operator=(const ReleasedTurn&) = delete;

  private:
    TurnLock& lock_;
    unsigned int holds_;
};

}  // namespace vorn
