#pragma once
// A placed pickup. A character touching it becomes its target and collects it at the next update:
// it plays its start animation and sound, floats its coin and point rewards up from where it was
// taken, adds them to the scores and starts its typed effect (magnet, strike, invincibility,
// killing the enemies, checkpoints, a change of the gameplay parameters) for "Duration" seconds.
// Then the effect is undone and the powerup goes once its reward labels have faded.
//
// States: 0 idle, 1 active (collected), 4 ending, 5 destroyed. The world is reached through
// QNObjectEnvironment and QNPowerupEnvironment only.

#include "objects/QNPObject.h"

namespace cocos2d {
class CCLabelBMFont;
}
class QNModelAssetPowerup;
class QNModelObjectAssetPowerup;
class QNPAnimationObject;

class QNPObjectAssetPowerup : public QNPObjectAsset {
public:
    /// Powerup states beyond the shared ones.
    enum { kStateIdle = kStateActive, kStateEnding = kStateDying };
    /// A reward label floats for this long (seconds) and then hides.
    static constexpr float kLabelFloatTime = 1.0f;
    /// The dash a strike gives every character, in physics units per second.
    static constexpr float kStrikeSpeed = 30.0f;

    /// A powerup for `model`, autoreleased; nullptr without a powerup asset.
    static QNPObjectAssetPowerup* create(QNModelObjectAssetPowerup* model);
    /// Undoes a still-active effect, leaves its target and releases its animation nodes.
    ~QNPObjectAssetPowerup() override;

    /// The asset update, then the start sound fading once no character lives, floating labels,
    /// following the character or the screen, the duration, and the checkpoint and end-of-run
    /// requests.
    void update(float dt) override;
    /// 0 resets the scale; 1 activates (ending another active powerup of the same type first);
    /// 4 deactivates an active powerup; 5 deactivates one that did not end and leaves the target.
    /// Only a change of state does anything.
    void setState(int state) override;
    /// The base body, made a sensor; none without an idle animation.
    void createBody(b2World* world, bool mayOmit) override;
    /// A character that is not spawned, dying or destroyed collects an idle powerup: it becomes the
    /// target and the powerup activates at its next update.
    void beginContact(QNPObject* other, b2Contact* contact, bool isCharacterSide) override;
    /// Awake once it has a body.
    void wakeUp() override;
    /// While the idle animation is a visible child with content.
    bool castsShadow() const override;

    QNModelAssetPowerup* powerup() const { return m_powerup; }
    /// The character that collected it, or nullptr (cleared when the character goes).
    QNPObjectAsset* target() const { return m_target; }
    bool isActivated() const { return m_activated; }
    /// Seconds of effect left.
    float remainingDuration() const { return m_remaining; }
    /// Whether the powerup has an effect beyond its rewards (not for coins and "None").
    bool hasEffect() const { return m_hasEffect; }
    QNPAnimationObject* idleNode() const { return m_idleNode; }
    QNPAnimationObject* startNode() const { return m_startNode; }
    cocos2d::CCLabelBMFont* coinLabel() const { return m_coin.label; }
    cocos2d::CCLabelBMFont* pointsLabel() const { return m_points.label; }
    /// Whether a reward label is shown and has not finished floating.
    bool hasFloatingLabel() const;

protected:
    explicit QNPObjectAssetPowerup(QNModelObjectAssetPowerup* model, QNModelAssetPowerup* powerup);

private:
    /// A reward label and its float.
    struct RewardLabel {
        cocos2d::CCLabelBMFont* label = nullptr; // retained
        float time = 0.0f;
        bool shown = false;
        bool floating() const { return shown && time <= kLabelFloatTime; }
    };

    void activate();
    void deactivate();
    void applyEffect();
    void undoEffect();
    void setTarget(QNPObjectAsset* target);
    void clearTarget();
    /// Takes the start animation off the target (layer or attached node), then stops it and takes
    /// it off its parent.
    void removeStartAnimation();
    void startAnimationDidEnd();
    void removeIdleAnimation();
    void showReward(RewardLabel& reward, int amount);
    void floatLabel(RewardLabel& reward, float dt);
    void followTarget();
    void fillScreen();
    cocos2d::CCLabelBMFont* makeLabel();

    QNModelAssetPowerup* m_powerup = nullptr; // retained
    QNPAnimationObject* m_idleNode = nullptr;  // retained
    QNPAnimationObject* m_startNode = nullptr; // retained
    RewardLabel m_coin, m_points;
    bool m_onCharacter = false;
    bool m_fullScreen = false;
    bool m_hasEffect = false;
    float m_remaining = 0.0f;
    int m_startSoundId = -1;
    int m_endSoundId = -1;
    bool m_activated = false;
    bool m_nextCheckpointRequested = false;
    bool m_endGameRequested = false;
    QNPObjectAsset* m_target = nullptr; // not retained: its destroyed listener clears it
};
