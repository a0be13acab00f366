/*
 * Replaces the global operator new so that, between startCountingAllocations and
 * stopCountingAllocations, each allocation adds one to an atomic counter. traceAllocations sets
 * how many of the counted allocations that follow get their call stack written to standard error.
 * Each stack is headed by the number passed to setTraceFrame. A thread-local flag stops the
 * allocations that backtrace makes from being counted against that limit or traced again. Both
 * deletes go straight to free, to pair with the malloc in new.
 */
#include "AllocationCounter.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

#include <execinfo.h>
#include <unistd.h>

// GCC sees the replaced global new/delete pair as mismatched malloc/free once inlined; it is not.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {

std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};
// Stacks still to print, and a guard: backtrace() may allocate itself.
std::atomic<long> g_traceLeft{0};
int g_frame = 0;
thread_local bool t_tracing = false;

void traceAllocation(std::size_t size) {
    if (t_tracing) return;
    t_tracing = true;
    void* frames[24];
    const int depth = backtrace(frames, 24);
    char line[64];
    const int n = std::snprintf(line, sizeof line, "-- frame %d: allocation of %zu bytes\n", g_frame, size);
    if (n > 0) (void)!write(2, line, (std::size_t)n);
    backtrace_symbols_fd(frames, depth, 2);
    t_tracing = false;
}

} // namespace

namespace qnbench {

void startCountingAllocations() {
    g_allocations = 0;
    g_counting = true;
}

long stopCountingAllocations() {
    g_counting = false;
    return g_allocations;
}

void traceAllocations(long count) {
    g_traceLeft = count;
}

void setTraceFrame(int frame) {
    g_frame = frame;
}

} // namespace qnbench

void* operator new(std::size_t size) {
    if (g_counting.load(std::memory_order_relaxed)) {
        ++g_allocations;
        if (g_traceLeft.load(std::memory_order_relaxed) > 0 && !t_tracing) {
            --g_traceLeft;
            traceAllocation(size);
        }
    }
    // malloc(0) may return null, which this code would take as failure, so a zero-size request
    // asks for one byte and new(0) still returns a usable pointer.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
