/*
 * Threads are served in ticket order: retake draws a number and sleeps until passTurn, reached
 * from unlock or releaseAll, moves servedTicket_ on to it, with mutex_ guarding every field.
 */
#include "hardware_vorn/turn_lock.h"

namespace vorn {

bool TurnLock::heldByThisThread() const {
    return holds_ > 0 && owner_ == std::this_thread::get_id();
}

void TurnLock::lock() { retake(1); }

void TurnLock::passTurn() {
    holds_ = 0;
    owner_ = std::thread::id();
    ++servedTicket_;
    // All waiters share one condition variable, so waking just one could pick a thread whose
    // ticket is not up, and the turn would stall.
    turnServed_.notify_all();
}

void TurnLock::unlock() {
    std::lock_guard<std::mutex> guard(mutex_);
    if (!heldByThisThread()) return;
    if (--holds_ == 0) passTurn();
}

bool TurnLock::heldByCallingThread() {
    std::lock_guard<std::mutex> guard(mutex_);
    return heldByThisThread();
}

unsigned int TurnLock::releaseAll() {
    std::lock_guard<std::mutex> guard(mutex_);
    if (!heldByThisThread()) return 0;
    const unsigned int held = holds_;
    passTurn();
    return held;
}

void TurnLock::retake(unsigned int holds) {
    if (holds == 0) return;
    std::unique_lock<std::mutex> guard(mutex_);
    if (heldByThisThread()) {
        holds_ += holds;
        return;
    }
    const std::uint64_t ticket = nextTicket_++;
    turnServed_.wait(guard, [this, ticket] { return servedTicket_ == ticket; });
    owner_ = std::this_thread::get_id();
    holds_ = holds;
}

}  // namespace vorn
