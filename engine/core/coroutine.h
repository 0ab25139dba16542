// The C++20 coroutine library under one name for every toolchain the game builds with: the
// browser toolchain's standard library still keeps it in <experimental/coroutine>, where the
// compiler looks for it too.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace engine::coro
#else
#include <experimental/coroutine>
namespace engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace engine::coro
#endif
