#pragma once
// Powerups: the powerup asset (look, type, start animation, sounds, rewards, duration, appearance
// chance, the gameplay values it imposes while active) and the placed powerup.

#include <set>
#include <string>

#include "objects/QNModelAsset.h"

class QNPAttributeFloat;

class QNModelAssetPowerup : public QNModelAsset {
public:
    /// Name of the appearance-chance attribute, spelt as the data files spell it (with a Cyrillic
    /// "с" in "Chanсe").
    static const char* const kAppearanceChance;

    /// "Powerup Type" translated once. kTypeEndGame is a stored value the editor no longer offers;
    /// kTypeUnknown is any other text (rewards only).
    enum Type {
        kTypeNone,
        kTypeCoin,
        kTypeKillAllEnemies,
        kTypeInvincibility,
        kTypeMagnet,
        kTypeStrike,
        kTypeCheckpoint,
        kTypeNextCheckpoint,
        kTypeRestartCheckpoint,
        kTypeGameplay,
        kTypeEndGame,
        kTypeUnknown,
    };
    /// "Animation Placement".
    enum Placement { kPlacementCharacter, kPlacementFree, kPlacementScreen };

    QNModelAssetPowerup();

    /// Reads the attributes, then the legacy "Reward", "Show reward" and "Animation Repeat"
    /// entries, and notes which gameplay values the file sets.
    bool initWithDictionary(const cocos2d::CCPlistView& dict) override;
    /// Also copies which gameplay values are authored and the play-once flag.
    void copyFrom(QNModel* other) override;

    /// "Idle Animation".
    QNModel* defaultAnimation() const override;
    /// Percent, 100 by default.
    float appearanceChance() const;

    Type type() const;
    /// The stored type key (for example "kPowerupMagnet").
    const std::string& typeKey() const;
    void setTypeKey(const std::string& key);
    QNModel* startAnimation() const;
    /// The start animation loops unless its model does not, or a legacy file asked for one pass.
    bool startAnimationLoops() const;
    Placement placement() const;
    /// "Animation Behaviour" is "Replace".
    bool replacesAnimation() const;
    QNModel* startSound() const;
    QNModel* endSound() const;
    /// "Reward Coins" and "Reward Points", used as integers.
    int rewardCoins() const;
    int rewardPoints() const;
    bool showsCoinReward() const;
    bool showsPointsReward() const;
    float duration() const;
    float cameraShake() const;
    float cameraFlash() const;

    /// Whether the gameplay attribute `name` holds a value the author set; the others leave the
    /// current gameplay parameters alone when the powerup applies its values.
    bool isGameplayValueAuthored(const std::string& name) const { return m_authored.count(name) != 0; }
    /// Marks a gameplay value as authored (for values set in code).
    void setGameplayValueAuthored(const std::string& name) { m_authored.insert(name); }

protected:
    QNModel* createEmptyCopy() const override { return new QNModelAssetPowerup(); }

private:
    float floatValue(const char* name) const;
    bool boolValue(const char* name) const;
    QNModel* soundNamed(const char* name) const;
    const std::string& enumValue(const char* name) const;

    QNPAttributeFloat* m_chance = nullptr;
    std::set<std::string> m_authored;
    bool m_startPlaysOnce = false;
};

class QNModelObjectAssetPowerup : public QNModelObjectAsset {
public:
    QNModelObjectAssetPowerup() : QNModelObjectAsset("QNModelObjectAssetPowerup", "Untitled") {}

    /// The powerup asset's "Idle Sound".
    QNModel* loopSound() const override;
    QNModelAssetPowerup* powerup() const { return dynamic_cast<QNModelAssetPowerup*>(asset()); }

protected:
    QNModel* createEmptyCopy() const override { return new QNModelObjectAssetPowerup(); }
};
