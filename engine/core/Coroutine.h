// Coroutine — the standard coroutine names, wherever the toolchain keeps them.
//
// The web toolchain's library ships only <experimental/coroutine>; its compiler accepts that
// form in C++20 mode. Engine code says `engine::coro::coroutine_handle` and never cares which.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::coro {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
}  // namespace engine::coro
#else
#include <experimental/coroutine>
namespace engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace engine::coro
#endif
