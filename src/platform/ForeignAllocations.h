#pragma once
// The GL driver allocates once while a window and its context are first made and keeps those
// blocks for the life of the process; when SDL unloads the driver at exit the blocks are orphaned
// inside a module that is gone, so LeakSanitizer reports them with no stack to blame. A
// ForeignAllocationScope around such a call tells the leak checker to ignore what is allocated
// inside it; every other allocation of the program is still checked. Without a sanitizer it is
// nothing.

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QN_LEAK_CHECKED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define QN_LEAK_CHECKED 1
#endif

#ifdef QN_LEAK_CHECKED
#include <sanitizer/lsan_interface.h>
#endif

namespace qn {

/// Allocations made while an instance lives (on this thread) are never reported as leaks.
class ForeignAllocationScope {
public:
#ifdef QN_LEAK_CHECKED
    ForeignAllocationScope() {
        __lsan_disable();
    }
    ~ForeignAllocationScope() {
        __lsan_enable();
    }
#else
    // User-provided, so a scope that does nothing here still counts as used.
    ForeignAllocationScope() {}
    ~ForeignAllocationScope() {}
#endif
    ForeignAllocationScope(const ForeignAllocationScope&) = delete;
    ForeignAllocationScope& operator=(const ForeignAllocationScope&) = delete;
};

} // namespace qn
