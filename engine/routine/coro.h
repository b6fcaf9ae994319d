// Picks the coroutine header: the standard one on GCC 12, the experimental one
// on clang 14 with libc++ 13 (the web toolchain).
#pragma once

#if __has_include(<coroutine>) && (!defined(__clang__) || defined(__cpp_impl_coroutine))
#include <coroutine>
namespace engine::coro {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
}  // namespace engine::coro
#else
#include <experimental/coroutine>
// clang 14 warns at every coroutine that the experimental traits will go in
// LLVM 15; this toolchain has no other. Off for the files that include this
// shim (the warning fires where coroutines are written, so no pop).
#pragma clang diagnostic ignored "-Wdeprecated-experimental-coroutine"
namespace engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace engine::coro
#endif
