#pragma once
// The player-character tests: a character read from real data files (a 40 by 40 square asset with
// a gameplay-settings component), placed in a game layer over a real Box2D world, stepped frame by
// frame as the world does (physics step, then the object update), with platforms made of real
// units and an environment that records what the character asks of the world.

#include <map>
#include <string>
#include <vector>

#include "ObjectTestSupport.h"
#include "framework/CCNode.h"
#include "objects/QNModelCharacter.h"
#include "objects/QNPObjectAssetCharacter.h"
#include "objects/QNPObjectAssetUnit.h"
#include "objects/QNPObjectFactory.h"

namespace charactertest {

using modeltest::links;
using modeltest::model;
using objecttest::attr;
using objecttest::kv;

constexpr float kFrame = 1.0f / 60.0f;

/// An attribute entry holding one value.
inline std::string value(const std::string& name, const std::string& text) {
    return attr(name, kv("value", text));
}

/// Records the world requests of the character.
struct RecordingEnvironment : objecttest::TestEnvironment {
    void characterDestroyed(QNPObject* c) override { destroyed.push_back(c); }
    void releaseAction(int id) override { released.push_back(id); }
    void flashCamera(float s) override { flashes.push_back(s); }
    void shakeCamera(float s) override { shakes.push_back(s); }

    std::vector<QNPObject*> destroyed;
    std::vector<int> released;
    std::vector<float> flashes, shakes;
};

class CharacterTest : public objecttest::ObjectTest {
protected:
    /// Gameplay-settings entries by attribute name.
    using Settings = std::map<std::string, std::string>;
    /// Handling every test starts from: no speed clamp, no bounce, a jump of 10 m/s, no air drag,
    /// upright.
    static Settings baseSettings() {
        return {{"Max Speed", "{0,0}"},
                {"Bounce Force", "{0,0}"},
                {"Jump Force", "{0,10}"},
                {"Air Drag", "{1,1}"},
                {"Fixed Rotation", "1"}};
    }

    void SetUp() override {
        ObjectTest::SetUp();
        QNObjectEnvironment::setCurrent(&recorder);
        recorder.selected = -1; // the placed character's own asset
        layer = keep(cocos2d::CCNode::create());
    }
    void TearDown() override {
        QNPObjectAssetUnit::setSpawnHandler(nullptr);
        ObjectTest::TearDown();
    }

    /// Writes and loads the project, then builds the character at `at` with its body. `settings`
    /// replace entries of baseSettings; `asset` holds extra asset attribute entries; `animations`
    /// maps asset animation attributes to animations of that duration in seconds.
    QNPObjectAssetCharacter* build(const Settings& settings = {}, const std::string& asset = "",
                                   const std::vector<std::pair<std::string, float>>& animations = {},
                                   cocos2d::CCPoint at = cocos2d::CCPoint(0, 100)) {
        std::string animationModels, animationLinks;
        unsigned id = 80;
        for (const auto& a : animations) {
            animationModels += model("QNModelAnimation", id,
                                     kv("duration", std::to_string(a.second)) + kv("animationSpeed", "1"));
            animationLinks += value(a.first, std::to_string(id));
            ++id;
        }
        if (!animationModels.empty()) writeData("QNModelAnimation.0.attributes.xml", animationModels);
        writeData("QNModelAssetCharacter.0.attributes.xml",
                  model("QNModelAssetCharacter", 60,
                        objecttest::shapeAttr(1, {{-20, -20}, {20, -20}, {20, 20}, {-20, 20}}) + asset));
        writeData("QNModelAssetCharacter.0.connections.xml",
                  links(60, "<key>components</key><array><string>61</string></array>" + animationLinks));
        writeData("QNModelComponentCharacterGameplaySettings.0.attributes.xml",
                  model("QNModelComponentCharacterGameplaySettings", 61, settingsEntries(settings)));
        writeData("QNModelObjectAssetCharacter.0.attributes.xml",
                  model("QNModelObjectAssetCharacter", 70,
                        value("Position", "{" + std::to_string(at.x) + "," + std::to_string(at.y) + "}")));
        writeData("QNModelObjectAssetCharacter.0.connections.xml", links(70, value("Asset", "60")));
        loadAll();
        auto* character =
            keep(dynamic_cast<QNPObjectAssetCharacter*>(createObject(controller()->modelById(70))));
        EXPECT_NE(character, nullptr);
        if (!character) return nullptr;
        layer->addChild(character, 5);
        character->setGameLayer(layer);
        character->createBody(world.get(), true);
        character->update(0.0f);
        return character;
    }

    /// A static unit of `size` centred at `at`, with its body.
    QNPObjectAssetUnit* platform(cocos2d::CCPoint at, cocos2d::CCSize size,
                                 const char* destroy = "kDestroyNo", const char* objectType = nullptr) {
        auto* asset = obstacle();
        while (!asset->collisionShape()->isEmpty()) asset->collisionShape()->removePoint(0);
        asset->collisionShape()->makeDefault(size, cocos2d::CCPoint());
        auto* placed = unit(asset, "kMovementLinear", "kCharacterCollision", destroy);
        if (objectType) {
            placed->setObjectType(objectType);
            placed->collisionTypeAttribute()->set("kCharacterCollision");
            placed->destroyTypeAttribute()->set(destroy);
        }
        placed->setPosition(at);
        auto* object = keep(QNPObjectAssetUnit::create(placed));
        layer->addChild(object);
        object->setGameLayer(layer);
        object->createBody(world.get(), false);
        return object;
    }
    /// The usual floor: its top at y = 0.
    QNPObjectAssetUnit* floor() { return platform(cocos2d::CCPoint(0, -10), cocos2d::CCSize(2000, 20)); }

    static std::string settingsEntries(const Settings& overrides) {
        Settings all = baseSettings();
        for (const auto& entry : overrides) all[entry.first] = entry.second;
        std::string entries;
        for (const auto& entry : all) entries += value(entry.first, entry.second);
        return entries;
    }

    /// One world frame: the physics step, then the character's update.
    void frame(QNPObjectAssetCharacter* character, int n = 1) {
        for (int i = 0; i < n; ++i) {
            step();
            character->update(kFrame);
        }
    }
    static float velocityX(QNPObjectAssetCharacter* c) { return c->body()->GetLinearVelocity().x; }
    static float velocityY(QNPObjectAssetCharacter* c) { return c->body()->GetLinearVelocity().y; }
    static float bodyY(QNPObjectAssetCharacter* c) { return c->body()->GetPosition().y * 20.0f; }
    static QNPGameplayParameters* parameters() { return QNPGameplayParameters::shared(); }

    RecordingEnvironment recorder;
    cocos2d::CCNode* layer = nullptr;
};

} // namespace charactertest
