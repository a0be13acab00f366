#pragma once
// The one place where the program is put together. Each subsystem knows only the layers below it
// and the registries it fills; this fills them: model classes, widget builders, the builders of
// composite animations' children, the seams between subsystems and the model controller's refresh
// hooks.

namespace qn {

/// Registers every model class with the model controller, every widget builder, the collision-shape
/// factory and the level-section lookup, and installs the refresh hooks of the model controller and
/// the general settings. The start-up calls it before any model is created, and tests call it the
/// same way. Calling it again installs the same things again, so whatever a caller replaced in
/// between is put back.
void assembleProgram();

} // namespace qn
