// The one piece of the Visual C++ runtime's internal header that the
// standard library's filesystem source uses: a buffer from the C heap that
// frees itself.
#pragma once

#include <stdlib.h>

#ifdef __cplusplus
template <class T>
class __crt_unique_heap_ptr {
  public:
    __crt_unique_heap_ptr() noexcept = default;
    explicit __crt_unique_heap_ptr(T* block) noexcept : block_(block) {}
    __crt_unique_heap_ptr(__crt_unique_heap_ptr&& other) noexcept : block_(other.detach()) {}
    __crt_unique_heap_ptr& operator=(__crt_unique_heap_ptr&& other) noexcept {
        if (this != &other) {
            free(block_);
            block_ = other.detach();
        }
        return *this;
    }
    __crt_unique_heap_ptr(const __crt_unique_heap_ptr&) = delete;
    __crt_unique_heap_ptr& operator=(const __crt_unique_heap_ptr&) = delete;
    ~__crt_unique_heap_ptr() { free(block_); }

    T* get() const noexcept { return block_; }
    T* detach() noexcept {
        T* block = block_;
        block_ = nullptr;
        return block;
    }
    explicit operator bool() const noexcept { return block_ != nullptr; }

  private:
    T* block_ = nullptr;
};

#define _malloc_crt_t(type, count) \
    (__crt_unique_heap_ptr<type>(static_cast<type*>(malloc((count) * sizeof(type)))))
#endif
