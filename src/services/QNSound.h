#pragma once
// The sound subsystem's seams into the rest of the program: the sound model type, the button
// click and release sounds, the loop and effect sounds of game objects, and the pause of every
// sound while the program is in the background.

class QNModel;

namespace qn {

/// Registers the sound model type and installs the buttons' effect player and the objects' sound
/// hooks. Call once at start-up, before the project's data is read.
void installSound();

/// Starts `sound` (a sound model; anything else is ignored) as the background track.
void playMusic(QNModel* sound, bool loop);

/// Pauses the background track and every effect (the program goes to the background).
void pauseAllSound();
/// Resumes the effects unless they are muted and the background track unless it is muted (the
/// program comes back).
void resumeAllSound();

} // namespace qn
