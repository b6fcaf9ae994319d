// Counts heap allocations by replacing the global operator new. Include in
// exactly one translation unit of a program (a benchmark or a test).
#pragma once

#include <atomic>
#include <cstdlib>
#include <new>

// AddressSanitizer brings its own operator new; the count is left to the
// plain builds there.
#if defined(__SANITIZE_ADDRESS__)
#define QUORL_COUNT_ALLOCATIONS 0
#else
#define QUORL_COUNT_ALLOCATIONS 1
#endif

namespace engine::testing {
inline constexpr bool kCountsAllocations = QUORL_COUNT_ALLOCATIONS;
inline std::atomic<long> gAllocations{0};
// operator new calls so far; always 0 when allocations are not counted.
inline long Allocations() { return gAllocations.load(std::memory_order_relaxed); }
}  // namespace engine::testing

#if QUORL_COUNT_ALLOCATIONS
// Our replacements pair malloc with free; GCC cannot see that through inlining.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) {
  engine::testing::gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#endif
