#pragma once
// Pictures decoded ahead on a worker thread. Start-up spends most of its first tenth of a second
// waiting for the window and the OpenGL driver on the main thread; the splash picture and the
// atlases every project loads at the end of its loading are decoded meanwhile, so neither the first
// frame nor the last loading frame decodes them. A prefetched picture is handed out once, to the
// first load of its path; every later load, and every picture that could not be read or decoded
// ahead, takes the ordinary path (with its log lines).

#include <string>
#include <vector>

#include "framework/CCImage.h"

namespace qn {

/// Starts decoding `paths` (as the loads will name them, relative to the working directory) in
/// order on a worker thread. Pictures of an earlier start that were never taken are dropped.
void startImagePrefetch(const std::vector<std::string>& paths);

/// Takes the prefetched picture of `path` into `out`, waiting while it is still being decoded.
/// False when `path` was not prefetched, was taken already, or could not be read or decoded.
bool takePrefetchedPicture(const std::string& path, DecodedPicture& out);

/// Stops the worker (after the picture it is decoding) and drops what was not taken.
void stopImagePrefetch();

} // namespace qn
