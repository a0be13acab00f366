// The powerup asset as read from data files: which gameplay values the author set (only those
// override the parameters, each on its own scale), the legacy entries of older projects, and the
// type keys.

#include <gtest/gtest.h>

#include "ObjectTestSupport.h"
#include "model/QNPAttributeReference.h"
#include "objects/QNModelPowerup.h"
#include "objects/QNPowerupGameplay.h"

using namespace cocos2d;
using modeltest::attr;
using modeltest::dict;
using modeltest::kv;

namespace {

// Fixture that reads powerup assets from dictionaries. Every asset it builds gets the id 5 ahead
// of the attributes the test passes in.
class PowerupModel : public objecttest::ObjectTest {
protected:
    // Builds the asset and hands it to the fixture, then fills it from `id` plus `body`. A failed
    // read is reported by the non-fatal expectation, but the object is still returned, so the test
    // goes on and shows its own failures too.
    QNModelAssetPowerup* read(const std::string& body) {
        auto* powerup = keep(new QNModelAssetPowerup());
        powerup->release(); // kept by the fixture alone
        EXPECT_TRUE(powerup->initWithDictionary(dict(kv("id", "5") + body)));
        return powerup;
    }
    // Wraps `text` as the `value` key of the attribute `name`. This is the shape an authored
    // gameplay value takes in the data.
    static std::string value(const std::string& name, const std::string& text) {
        return attr(name, kv("value", text));
    }
};

// An entry counts as authored only if it is present and not flagged `isEmpty`. Friction carries a
// value of 30 but is flagged, so it must not count.
TEST_F(PowerupModel, OnlyTheGameplayValuesTheAuthorSetOverrideTheParameters) {
    // "Friction" is present but marked empty; "Time Warp" is absent: neither may change anything,
    // so physics keeps running at its own pace.
    QNModelAssetPowerup* powerup =
        read(value("Gravity", "{0,-5}") + attr("Friction", kv("value", "30") + kv("isEmpty", "1")));
    EXPECT_TRUE(powerup->isGameplayValueAuthored("Gravity"));
    EXPECT_FALSE(powerup->isGameplayValueAuthored("Friction"));
    EXPECT_FALSE(powerup->isGameplayValueAuthored("Time Warp"));

    // Both fields start at values no powerup here sets. If either comes back unchanged, the apply
    // step left it alone rather than resetting it to a default.
    QNGameplayValues values;
    values.simulationTimeScale = 1.5f;
    values.friction = 0.3f;
    qn::applyPowerupGameplay(*powerup, values);
    // Gravity is authored as {0,-5} and arrives unscaled: y becomes -5.
    EXPECT_FLOAT_EQ(values.gravity.y, -5.0f);
    EXPECT_FLOAT_EQ(values.simulationTimeScale, 1.5f);
    EXPECT_FLOAT_EQ(values.friction, 0.3f);
}

// Each authored value has its own scale; the expected numbers below trace it. Max Speed {30,60}
// becomes (10,20). Jump Force {8,4} becomes (2,1). Left Lean 50 becomes 0.5 and Bounce 40 becomes
// 0.4. Air Drag {10,20} becomes 0.9 and 0.8, that is one minus the percentage. Game Speed Min 50
// becomes 2, Time Warp 25 becomes 0.5, and Platform Friction 20 becomes 0.5. Score Multiplier 3
// stays 3.
TEST_F(PowerupModel, EachAuthoredValueIsConvertedToItsParameterScale) {
    QNModelAssetPowerup* powerup =
        read(value("Max Speed", "{30,60}") + value("Jump Force", "{8,4}") + value("Left Lean Force", "50") +
             value("Game Speed Min", "50") + value("Time Warp", "25") + value("Platform Friction", "20") +
             value("Air Drag", "{10,20}") + value("Bounce Force", "{4,2}") + value("Bounce", "40") +
             value("Jump From Ground", "1") + value("Score Multiplier", "3"));
    QNGameplayValues v;
    qn::applyPowerupGameplay(*powerup, v);
    // Each row pairs a label with the converted field, so a failed row names the parameter it
    // checked.
    const struct {
        const char* what;
        float actual, expected;
    } cases[] = {
        {"move speed x", v.moveSpeed.x, 10.0f},       {"move speed y", v.moveSpeed.y, 20.0f},
        {"up force x", v.upForce.x, 2.0f},            {"up force y", v.upForce.y, 1.0f},
        {"left lean", v.leftLeanForce, 0.5f},         {"speed min", v.gameSpeedMin, 2.0f},
        {"time scale", v.simulationTimeScale, 0.5f},  {"platform friction", v.platformFriction, 0.5f},
        {"air drag x", v.characterFriction.x, 0.9f},  {"air drag y", v.characterFriction.y, 0.8f},
        {"bounce force x", v.bounceForce.x, 2.0f},    {"restitution", v.restitution, 0.4f},
        {"score multiplier", v.scoreMultiplier, 3.0f},
    };
    // A tolerance of 1e-5 absorbs the rounding of the float divisions.
    for (const auto& c : cases) EXPECT_NEAR(c.actual, c.expected, 1e-5) << c.what;
    // Jump From Ground, given as "1", becomes a boolean flag.
    EXPECT_TRUE(v.upForceFromGround);
}

TEST_F(PowerupModel, LegacyEntriesAndTypeKeys) {
    // Entries as older projects wrote them: "Reward", "Show reward", an "Animation Repeat" choice
    // and a type key.
    QNModelAssetPowerup* old = read(attr("Reward", kv("value", "7")) + attr("Show reward", kv("value", "0")) +
                                    attr("Animation Repeat", kv("selectedStringValue", "kSinglrPlayAnimation")) +
                                    attr("Powerup Type", kv("selectedStringValue", "kPowerupEndGame")));
    // The legacy "Reward" entry supplies the coin count, and "Show reward" set to 0 hides it.
    EXPECT_EQ(old->rewardCoins(), 7);
    EXPECT_FALSE(old->showsCoinReward());
    // An animation is attached as the start animation, so whether it loops depends on the repeat
    // setting alone.
    auto* looped = make<QNModelAnimation>("QNModelAnimation");
    static_cast<QNPAttributeAnimation*>(old->attributeNamed("Start Animation"))->setTarget(looped);
    EXPECT_FALSE(old->startAnimationLoops()) << "the legacy switch plays the start animation once";
    EXPECT_EQ(old->type(), QNModelAssetPowerup::kTypeEndGame);

    // Carries an unrecognised type key, a reward far beyond int range, and no "Show reward" entry.
    QNModelAssetPowerup* fresh = read(attr("Powerup Type", kv("selectedStringValue", "kPowerupWhatever")) +
                                      value("Reward Coins", "1e30"));
    // A key the reader does not recognise maps to the unknown type instead of failing the read.
    EXPECT_EQ(fresh->type(), QNModelAssetPowerup::kTypeUnknown);
    // With no "Show reward" entry the reward is shown.
    EXPECT_TRUE(fresh->showsCoinReward());
    // 1e30 is clamped to 1000000 rather than converted with an overflow.
    EXPECT_EQ(fresh->rewardCoins(), 1000000) << "an absurd reward is bounded, not undefined";
    static_cast<QNPAttributeAnimation*>(fresh->attributeNamed("Start Animation"))->setTarget(looped);
    // The same animation with no legacy repeat entry loops.
    EXPECT_TRUE(fresh->startAnimationLoops());
}

} // namespace
