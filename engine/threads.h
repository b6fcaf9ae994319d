// Whether this build can run work on threads of its own.
//
// The web build is single-threaded (no shared memory, so any browser runs it
// without special headers). There the pieces that use threads natively (the
// service workers, the worker pool, the remote settings fetch, the
// background scene load) do their work on the main thread instead, pumped by
// the frame loop calls they already have, in the same order as natively.
#pragma once

namespace engine {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kHasThreads = false;
#else
inline constexpr bool kHasThreads = true;
#endif

}  // namespace engine
