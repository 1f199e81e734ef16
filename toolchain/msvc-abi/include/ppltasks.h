// The part of Visual C++'s Parallel Patterns Library that <future> uses for
// std::async(std::launch::async): create_task and task<void>::wait. Visual
// C++ runs such a task on the Concurrency Runtime's thread pool; this one
// runs it on a thread of its own, which the project's tests (the only users
// of std::async) cannot tell apart.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

namespace Concurrency {

template <class Result>
class task;

template <>
class task<void> {
  public:
    task() = default;

    template <class Function>
    explicit task(Function function) : state_(std::make_shared<State>()) {
        std::thread([state = state_, function = std::move(function)]() mutable {
            function();
            {
                std::lock_guard<std::mutex> hold(state->lock);
                state->done = true;
            }
            state->finished.notify_all();
        }).detach();
    }

    void wait() const {
        if (!state_) return;
        std::unique_lock<std::mutex> hold(state_->lock);
        state_->finished.wait(hold, [this] { return state_->done; });
    }

  private:
    struct State {
        std::mutex lock;
        std::condition_variable finished;
        bool done = false;
    };
    std::shared_ptr<State> state_;
};

template <class Function>
task<void> create_task(Function function) {
    return task<void>(std::move(function));
}

}  // namespace Concurrency

namespace concurrency = Concurrency;
