#pragma once
// Counts heap allocations while g_countAllocations is set, to show that a steady frame makes none.
// It replaces the global operator new of the test binary that includes it, so include it from
// exactly one file of a binary.

#include <atomic>
#include <cstdlib>
#include <new>

// GCC sees the replaced global new/delete pair as mismatched malloc/free once inlined; it is not.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

static std::atomic<bool> g_countAllocations{false};
static std::atomic<long> g_allocations{0};

void* operator new(std::size_t size) {
    if (g_countAllocations) ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
