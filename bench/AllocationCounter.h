#pragma once
// Heap allocations counted across the benchmark binary (one replaced global operator new serves
// every benchmark file). Set g_counting around the code to measure and read g_allocations.

#include <atomic>

namespace qnbench {

/// While true, every operator new adds one to g_allocations.
extern std::atomic<bool> g_counting;
extern std::atomic<long> g_allocations;
/// Call stacks still to print to standard error for counted allocations (0: none).
extern long g_traceLeft;
/// The frame number the printed stacks are labelled with.
extern int g_frame;

} // namespace qnbench
