#pragma once
// Included by the test binaries that draw with OpenGL on SDL's off-screen driver: Mesa, loaded and
// unloaded there, leaves a few small allocations behind that the leak checker cannot even name.
// Our own leaks are checked by every other test binary.

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
namespace {
struct IgnoreGlDriverLeaks {
    IgnoreGlDriverLeaks() { __lsan_disable(); }
} g_ignoreGlDriverLeaks;
} // namespace
#endif
