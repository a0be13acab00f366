#pragma once

#include <string>
#include <vector>
// The start-up sequence of the player: the general settings alone, the saved settings, the window
// title and mode, the message hook, the input devices and their per-frame poll, the run loop, and
// the final clean.

namespace qn {

class Window;
class InputBackend;

/// Runs the start-up sequence around the framework's run loop and returns its exit status. The
/// window and the input back-end belong to the caller and must outlive the call.
int runPlayer(Window* window, InputBackend* input);

/// The pictures the start-up of the project in the working directory decodes: the splash, then
/// every PNG of "data/atlases" in name order (all of them are loaded when loading completes).
/// Only names are read; files that turn out to be missing are the loader's to report.
std::vector<std::string> startupPicturePaths();

} // namespace qn
