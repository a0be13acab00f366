#pragma once
// The benchmarks' count of heap allocations: the global operator new of the benchmark binary is
// replaced (AllocationCounter.cpp) and counts while counting is switched on. Box2D's own blocks
// come from malloc through b2Alloc and are not counted.

namespace qnbench {

/// Starts counting from zero.
void startCountingAllocations();
/// Stops counting; the allocations made since the start.
long stopCountingAllocations();
/// Prints the call stacks of the next `count` counted allocations to standard error (addresses for
/// addr2line -f -C -e qnbench), each headed by `frame`, the caller's frame number at the time.
void traceAllocations(long count);
void setTraceFrame(int frame);

} // namespace qnbench
