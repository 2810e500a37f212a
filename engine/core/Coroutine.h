#pragma once
// The coroutine library types: standard where the C++ library has them, else the library's older
// std::experimental ones (the browser build's libc++ 13), which the compiler accepts the same way.
#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::coro {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace engine::coro
#else
#include <experimental/coroutine>
namespace engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace engine::coro
#endif
