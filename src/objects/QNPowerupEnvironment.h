#pragma once
// What a powerup asks of the running world, without depending on the world's code. The world
// screen implements it beside QNObjectEnvironment; a powerup finds it by asking the current
// object environment, so without a running world every request is ignored.

#include <vector>

#include "framework/CCGeometry.h"

class QNPObject;

class QNPowerupEnvironment {
public:
    virtual ~QNPowerupEnvironment() = default;

    /// The installed world's powerup services, or nullptr when no world runs.
    static QNPowerupEnvironment* current();

    /// The registered characters, in order (not retained: use them at once).
    virtual std::vector<QNPObject*> playerCharacters() const = 0;
    /// The first direct child of the game layer that is a powerup in the active state, other than
    /// `except`, whose powerup type is `type` (QNModelAssetPowerup::Type); nullptr otherwise.
    virtual QNPObject* activePowerupOfType(int type, QNPObject* except) = 0;
    /// Adds a collected reward to the run's game-wide score record and to the running world's
    /// record, then saves the progress store.
    virtual void addRewards(int coins, int points) = 0;
    virtual void setMagnet(bool active) = 0;
    virtual void killAllEnemies() = 0;
    /// Stores the world's checkpoint at `position` in section `sectionId`, whose placement started
    /// at `placedDistance` along the direction (NaN when no section placement made the checkpoint:
    /// the section's latest placement is taken then).
    virtual void saveCheckpoint(const cocos2d::CCPoint& position, int sectionId, float placedDistance) = 0;
    /// Restarts the world from its checkpoint on the next frame.
    virtual void requestRestart() = 0;
    virtual void activateNextCheckpoint() = 0;
    /// Ends the run (the world leaves for its "End" world).
    virtual void endRun() = 0;
    /// The physics world's gravity follows the gameplay parameters again.
    virtual void gravityChanged() = 0;
};
