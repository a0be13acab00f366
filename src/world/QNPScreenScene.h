#pragma once
// The world screen: the layer that runs one world. It owns the Box2D world and the game layer (the
// camera node) in which every runtime object lives, drives the per-frame order of camera, physics,
// objects, section streaming and game speed, counts the distance score, shows a UI screen as its
// overlay (HUD, pause menu, game-over screen) and turns pause, back and game-over conditions into
// navigation steps.
//
// The class is implemented in six files, one concern each: QNPScreenScene.cpp (set-up, teardown,
// the frame and the fixed step, keys, the object environment), QNWorldOverlay.cpp (pause,
// overlays and jumps to other screens and worlds), QNWorldRestart.cpp (restart, game over,
// lives, checkpoints and score records), QNWorldPowerups.cpp (dropping powerups and what
// powerups ask of the world), QNWorldTeleports.cpp (teleport transfers and screen-jump requests)
// and QNWorldBackgrounds.cpp (the background layers). Streaming is its
// QNSectionStreamer's, flash and shake its QNScreenEffects'.
//
// Ownership: the world owns its b2World, its contact listener and debug-draw object, its input
// controller, its section streamer (with the creation queue) and its screen effects. Runtime
// objects are children of the game layer; on teardown they go before the b2World.

#include <memory>
#include <set>
#include <string>
#include <vector>

#include <box2d/b2_math.h>

#include "framework/CCGeometry.h"
#include "navigation/QNPScreen.h"
#include "objects/QNObjectEnvironment.h"
#include "objects/QNPowerupEnvironment.h"

class b2World;
class b2Draw;
class QNModel;
class QNModelScreenScene;
class QNPContactListener;
class QNPGameFieldCamera;
class QNPInputController;
class QNPObject;
class QNPScreenUi;
class QNScreenEffects;
class QNSectionStreamer;

namespace cocos2d {
class CCArray;
} // namespace cocos2d

namespace qn {
struct QNCheckpointRecord;
} // namespace qn

class QNPScreenScene : public QNPScreen, public QNObjectEnvironment, public QNPowerupEnvironment {
public:
    /// The overlay's z-order.
    static constexpr int kOverlayZOrder = 10000;

    /// A world screen of the navigation controller's current world key; autoreleased, or nullptr.
    static QNPScreenScene* create();
    ~QNPScreenScene() override;

    // ----- Screen operations the world replaces -----
    bool init() override;
    /// The per-frame update: a pending restart, the camera, one physics step and the fixed step,
    /// flash and shake, the creation queue, and the countdown once no character plays.
    void update(float dt) override;
    /// The framework's, then resetWorld.
    void onEnter() override;
    /// Draws the world, then once more into each mirror with the overlay hidden
    /// (QNWorldMirrors.cpp).
    void visit() override;
    void onExit() override;
    void setTouchEnabled(bool enabled) override;
    void moveHighlight(int direction) override;
    void pressHighlightedButton() override;
    bool shouldShowBanner() override;
    /// Drops a copy of `powerupAsset` at the characters, collected at once by the first one, just
    /// above (or below) it. Its rewards count when it activates, once.
    void usePowerup(QNModel* powerupAsset, bool above) override;
    void performButtonAction(QNModel* buttonModel) override;
    /// The world model keyed `key` (created when missing).
    QNModelScreen* modelForKey(const std::string& key) override;
    /// The back key: restart after game over, else the pause screen, else one overlay back.
    void keyBackClicked() override;
    /// To the overlay first, then as an input action: up, down, left and right move, enter jumps,
    /// and the gamepad's A, X and Y jump too.
    void onKeyDown(int keyCode) override;
    void onKeyUp(int keyCode) override;

    /// The per-physics-step update: objects, deletion, speed, distance, streaming, background layers,
    /// magnet.
    virtual void fixedStep(float dt);
    /// When paused: unpause, ads, resume animations; then show the content, restart its animations
    /// and its music.
    virtual void resumeWorld();

    // ----- Operations offered to screens, objects and powerups -----
    void flash(float seconds);
    void shake(float seconds);
    void setPaused(bool paused);
    void openPause(cocos2d::CCObject* sender);
    /// Opens the screen `name` over the world, or goes to the world `name`. Called during the
    /// physics step or an object update it is carried out after the fixed step.
    void jumpTo(const std::string& name, bool pause, bool restartOld, bool saveScores);
    void refreshOverlay();
    void showHud();
    void popOverlay();
    void setMagnet(bool active) override { m_magnet = active; }
    void requestRestart() override { m_restartPending = true; }
    void killAllEnemies() override;
    /// Leaves for the "End" world; deferred like jumpTo.
    void endRun() override;

    bool isPaused() const { return m_paused; }
    bool isGameOver() const { return m_gameOver; }
    bool isMagnetActive() const { return m_magnet; }
    bool isRestartPending() const { return m_restartPending; }
    QNPInputController* inputController() const override { return m_input; }
    /// The health model whose lives this world counts: the first character's, else that of the
    /// last character made (a dead character has left the input controller by the time its life
    /// is spent); nullptr when no character had one.
    QNModel* livesHealth() const;
    QNPGameFieldCamera* gameLayer() const { return m_gameLayer; }
    b2World* physicsWorld() const { return m_world.get(); }
    QNPScreenUi* overlayLayer() const { return m_overlay; }
    QNModelScreenScene* worldModel() const;

    // ----- Streaming (QNSectionStreamer) -----
    /// The world's section streamer: sections, cursor, look-ahead and creation queue.
    QNSectionStreamer& streamer() const { return *m_streamer; }
    /// The runtime object of `model` placed at its position + `offset`, or nullptr.
    QNPObject* createObject(QNModel* model, int sectionId, const cocos2d::CCPoint& offset, bool startFilter);
    /// A copy of `model`'s runtime object at `teleport` (its transform on top of the teleport's),
    /// in the game layer with its body; nullptr when the model makes none.
    QNPObject* createTeleportedObject(QNModel* model, QNPObject* teleport);
    /// Places a unit spawner's copy in the game layer; false when it could not be placed.
    bool addSpawned(QNPObject* object, QNPObject* spawner);
    /// Adds a mirror object to the re-render passes; it leaves them when it is removed.
    void addMirror(QNPObject* mirror);
    void mirrorDestroyed(QNPObject* mirror) override;

    // ----- Background layers (QNWorldBackgrounds.cpp) -----
    /// The layers that follow the view, in the order they were made.
    cocos2d::CCArray* backgroundLayers() const { return m_backgroundLayers; }
    /// Moves every background layer by `offset` (a restored camera position, negated).
    void shiftBackgroundLayers(const cocos2d::CCPoint& offset);

    // ----- Restart, game over, checkpoints (QNWorldRestart.cpp) -----
    void resetWorld();
    void setGameOver(bool over);
    void restartFromScratch();
    /// Drops the world's progress and checkpoint and restarts it (when it is the navigation state's
    /// world); `showHud` also brings the HUD back.
    void discardWorldProgress(bool showHud);
    /// Records the checkpoint of the current world (the character's position, its section and
    /// where that section's placement starts, and the camera position that shows it) and
    /// snapshots the scores. A NaN `placedDistance` takes the section's latest placement.
    void saveCheckpoint(const cocos2d::CCPoint& characterPosition, int sectionId, float placedDistance) override;
    void saveCheckpoint(const cocos2d::CCPoint& characterPosition, int sectionId);
    /// Activates the nearest checkpoint powerup ahead, creating it from the sections ahead when
    /// none is on the game layer yet.
    void activateNextCheckpoint() override;
    /// Creates the characters of the init sections of the world that holds section `sectionId`,
    /// when the world has no character yet.
    void ensureCharacter(int sectionId);

    // ----- The object environment -----
    void characterCreated(QNPObject* character) override;
    bool hasLivingCharacter() const override;
    cocos2d::CCPoint charactersMeanPosition() const override;
    int selectedCharacterIndex() const override;
    void characterDestroyed(QNPObject* character) override;
    void releaseAction(int actionId) override;
    void flashCamera(float seconds) override;
    void shakeCamera(float seconds) override;

    // ----- Teleports and screen jumps (QNWorldTeleports.cpp) -----
    /// Keeps `object` (retained), its body's damping and velocity and its components' active
    /// flags, for a copy at `teleport` after the fixed step.
    void teleportObject(QNPObject* object, QNPObject* teleport) override;
    /// The game layer's children of kind exactly teleport whose "Group ID" is `groupId`.
    std::vector<QNPObject*> teleportsOfGroup(float groupId) const override;
    /// jumpTo (name, pause, restartOld, scores saved).
    void requestScreenJump(const std::string& name, bool pause, bool restartOld) override;
    std::size_t pendingTeleportCount() const { return m_pendingTeleports.size(); }

    // ----- What powerups ask of the world (QNWorldPowerups.cpp) -----
    std::vector<QNPObject*> playerCharacters() const override;
    QNPObject* activePowerupOfType(int type, QNPObject* except) override;
    void addRewards(int coins, int points) override;
    void gravityChanged() override;

    // ----- State, for the snapshot and tests -----
    float speedDecay() const { return m_speedDecay; }
    float gameOverCountdown() const { return m_gameOverCountdown; }
    float gameOverDelay() const { return m_gameOverDelay; }
    /// Opacity of the flash sprite (0..255).
    int flashOpacity() const;
    float shakeTimeLeft() const;
    /// Physics steps made since the world was built.
    long physicsSteps() const { return m_physicsSteps; }
    /// The direction of travel (unit vector).
    cocos2d::CCPoint direction() const;
    /// Attached to the physics world, never drawn.
    b2Draw* debugDraw() const { return m_debugDraw.get(); }

private:
    /// Reports the run's score to the platform's game services when they ask for it.
    void reportScoreToPlatform();
    /// Tops the inventory of every on-screen powerup button with "Refill At Start" up to its
    /// "Max Refill".
    void refillPowerupsAtStart();

    QNPScreenScene();

    struct PendingTeleport {
        QNPObject* object;   // retained
        QNPObject* teleport; // retained
        float linearDamping;
        b2Vec2 linearVelocity;
        std::vector<bool> activeComponents;
    };

    struct PendingJump {
        bool endRun = false;
        std::string name;
        bool pause = false, restartOld = false, saveScores = false;
    };

    // The frame, in order (QNPScreenScene.cpp).
    void restartIfPending();
    void fadeLoopSoundsAfterGameOver(float dt);
    void followCharacters();
    void updateNoCharacter(float dt);
    // The fixed step, in order.
    void updateObjects(float dt);
    void removeObjects(const std::vector<QNPObject*>& doomed);
    void updateGameSpeed();
    /// The distance the view moved along the direction in this step (scored while a character plays).
    float scoreDistance();
    void pullPowerupsToMagnet();
    void addDistance(float d);
    float computeGameOverDelay() const;

    // Background layers (QNWorldBackgrounds.cpp).
    /// One layer per visible background model of the world and its sections, on the game layer.
    void createBackgroundLayers();
    /// Slides every layer's tiles by the game layer's movement of this step and keeps the layer
    /// itself where it is on the screen.
    void scrollBackgroundLayers(float dt);
    /// Every layer back to its origin.
    void resetBackgroundLayers();

    // Pause, overlays and jumps (QNWorldOverlay.cpp).
    void setAnimationsPaused(bool paused);
    void runPendingJump();
    void carryOutJump(const PendingJump& jump);
    void carryOutEndRun();

    // Teleports (QNWorldTeleports.cpp).
    /// Makes the copies of the pending teleports and empties the list.
    void runPendingTeleports();
    /// Lets go of every pending teleport without carrying it out.
    void clearPendingTeleports();

    // Restart (QNWorldRestart.cpp).
    void restartButtonTapped(cocos2d::CCObject* sender);
    void removeObjectsOfLastRun();
    void placeStartSection();
    /// Places the checkpoint's sections and puts the characters and the camera back there.
    void restoreCheckpoint(const qn::QNCheckpointRecord& checkpoint);
    /// Activates a checkpoint powerup already on the game layer ahead of the characters.
    bool activateCheckpointOnLayer();
    /// Creates the first checkpoint powerup of the sections ahead of the cursor, activated.
    void activateCheckpointAhead();
    /// Spends one of the lives of livesHealth(); true when another remains and the world restarts
    /// at its checkpoint instead of ending the game.
    bool spendLife();

    /// Walks every QNPObject below `node` into `out`.
    static void collectDescendants(cocos2d::CCNode* node, std::vector<QNPObject*>& out);

    QNPGameFieldCamera* m_gameLayer = nullptr;
    std::unique_ptr<b2World> m_world;
    std::unique_ptr<QNPContactListener> m_contactListener;
    std::unique_ptr<b2Draw> m_debugDraw;
    std::unique_ptr<QNSectionStreamer> m_streamer;
    std::unique_ptr<QNScreenEffects> m_effects;
    cocos2d::CCArray* m_backgroundLayers = nullptr;
    QNPInputController* m_input = nullptr;
    QNPScreenUi* m_overlay = nullptr;
    bool m_paused = false;
    bool m_gameOver = false;
    bool m_magnet = false;
    bool m_restartPending = false;
    float m_speedDecay = 0.0f;
    float m_gameOverDelay = 1.0f;
    float m_gameOverCountdown = 1.0f;
    std::vector<QNPObject*> m_mirrors;
    std::vector<PendingTeleport> m_pendingTeleports;
    std::set<std::string> m_runningOverlayKeys;
    long m_physicsSteps = 0;
    bool m_environmentInstalled = false;
    QNModel* m_livesHealth = nullptr; // retained
    // Set while the physics step and the fixed step run: jumps requested then wait.
    int m_stepDepth = 0;
    bool m_hasPendingJump = false;
    PendingJump m_pendingJump;
    // Reused every step so a frame allocates nothing.
    std::vector<cocos2d::CCNode*> m_walk;
    std::vector<QNPObject*> m_doomed;
    std::vector<cocos2d::CCNode*> m_doomedMenus; // world buttons' menus gone out of view
};
