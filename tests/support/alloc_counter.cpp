/*
 * Swaps the global operator new and delete for versions built on malloc and free, with one shared
 * counter raised on the way in. Both throwing forms turn a null from malloc into std::bad_alloc,
 * while the nothrow forms hand the null back. Deletes leave the counter alone, so it tells how
 * many requests were made, not how many blocks are live.
 */
#include "tests/support/alloc_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

// The replacements take memory from malloc, so free is their match.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
// Worker threads allocate too (the physics pool while its scratch grows).
std::atomic<long> g_allocations{0};

void* Allocate(std::size_t n) {
    // Relaxed order is enough, as the count guards no other data.
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which the throwing forms would take for exhausted memory.
    return std::malloc(n ? n : 1);
}
}  // namespace

long test::AllocationCount() { return g_allocations.load(std::memory_order_relaxed); }

void* operator new(std::size_t n) {
    if (void* p = Allocate(n)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    if (void* p = Allocate(n)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return Allocate(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return Allocate(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
