#pragma once
// What runtime objects need from the running world, without depending on the world's code. The
// world installs itself while it runs and clears itself on teardown; without one a default stands
// in: it registers nothing, has no character, a mean position of (0,0), takes the selected
// character from the settings store and ignores the requests a character makes of the world.

#include <string>
#include <vector>

#include "framework/CCGeometry.h"

class QNPInputController;
class QNPObject;

class QNObjectEnvironment {
public:
    virtual ~QNObjectEnvironment() = default;
    /// A character was built by the factory: register it with the world's input controller.
    virtual void characterCreated(QNPObject* character) = 0;
    /// Whether some registered character is not dying.
    virtual bool hasLivingCharacter() const = 0;
    /// The mean position of the registered characters, in game-layer coordinates.
    virtual cocos2d::CCPoint charactersMeanPosition() const = 0;
    /// The index of the selected character in the progress store.
    virtual int selectedCharacterIndex() const = 0;

    // Requests a character makes of the world; a world that does not run a game ignores them.
    /// A character reached state 5: it leaves the input controller, so the world stops counting it
    /// as playing.
    virtual void characterDestroyed(QNPObject* character) { (void)character; }
    /// Releases input action `actionId` on the input controller, as if its control went up (a
    /// dying character lets go of the shoot action).
    virtual void releaseAction(int actionId) { (void)actionId; }
    /// Flashes the world's view for `seconds`.
    virtual void flashCamera(float seconds) { (void)seconds; }
    /// Shakes the world's view for `seconds`.
    virtual void shakeCamera(float seconds) { (void)seconds; }
    /// The running world's input controller, which spawning units listen to and event-driven
    /// components subscribe with; nullptr without a world (they then register nothing).
    virtual QNPInputController* inputController() const { return nullptr; }
    /// Moves `object` to `teleport` at the world's next safe point (after the physics step and the
    /// objects' updates): a copy of it appears there with its velocity and damping.
    virtual void teleportObject(QNPObject* object, QNPObject* teleport) { (void)object, (void)teleport; }
    /// The teleports of the game layer whose "Group ID" is `groupId`.
    virtual std::vector<QNPObject*> teleportsOfGroup(float groupId) const {
        (void)groupId;
        return {};
    }
    /// Opens the screen, or goes to the world, called `name` (a screen jump touched); asked inside
    /// the physics step it is carried out after it, once.
    virtual void requestScreenJump(const std::string& name, bool pause, bool restartOld) {
        (void)name, (void)pause, (void)restartOld;
    }
    /// A mirror is being destroyed: it leaves the world's capture passes.
    virtual void mirrorDestroyed(QNPObject* mirror) { (void)mirror; }

    /// The installed environment, or the default one (never nullptr).
    static QNObjectEnvironment* current();
    /// Installs `env` (not owned); nullptr restores the default.
    static void setCurrent(QNObjectEnvironment* env);
};
