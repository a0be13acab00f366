#pragma once
// The widget families of the program and the seams their runtimes share with the other subsystems.

namespace qn {

/// Registers the creator of every widget family, the builder of composite animations' children,
/// the edge anchoring of widget playback and the routes from switch buttons and bound keys to the
/// input controller. Again is harmless: each registration replaces itself.
void registerWidgetClasses();

} // namespace qn
