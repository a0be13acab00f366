#pragma once
// The model classes of a game project, as the program registers them with the model controller.

class QNModelController;

namespace qn {

/// Registers the creator of every model class of a project with `controller`, in the loader's
/// visiting order (the general settings first). Registering again replaces each creator and keeps
/// the order.
void registerProgramClasses(QNModelController& controller);

} // namespace qn
