/*
 * Shared base and builders for the game-object tests. ObjectTest extends the model test: SetUp
 * pushes an autorelease pool, resets the gameplay parameters from settings, installs `env` as the
 * current environment and creates a Box2D world with gravity (0, -10). TearDown undoes these steps
 * in reverse order. It releases kept objects before popping the pool, and tells QNPObject the
 * world is going before destroying it. The model builders create models through the controller
 * without data files. pointArray and shapeAttr produce data-file text for tests that write files.
 */
#pragma once
// Helpers for the game-object tests: a clean model controller and autorelease pool per test, a
// temporary data folder, a real Box2D world, and small builders for assets and placed objects.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <box2d/box2d.h>

#include "ModelTestSupport.h"
#include "framework/CCAutoreleasePool.h"
#include "model/QNModelController.h"
#include "model/QNPAttributeEnum.h"
#include "model/QNPAttributeReference.h"
#include "model/QNPAttributeShape.h"
#include "objects/QNModelPolygon.h"
#include "objects/QNModelUnit.h"
#include "objects/QNObjectEnvironment.h"
#include "objects/QNPGameplayParameters.h"
#include "objects/QNPObject.h"
#include "presentation/QNModelAnimation.h"

namespace objecttest {

using modeltest::attr;
using modeltest::kv;

/// "<array><string>{x,y}</string>...</array>" for a list of points.
inline std::string pointArray(const std::vector<cocos2d::CCPoint>& points) {
    std::string s = "<array>";
    for (const cocos2d::CCPoint& p : points) {
        // std::to_string writes six decimals, so a point reads as {-20.000000,-20.000000}.
        s += "<string>{" + std::to_string(p.x) + "," + std::to_string(p.y) + "}</string>";
    }
    return s + "</array>";
}

/// The "Collision Shape" attribute entry of a data file.
inline std::string shapeAttr(int type, const std::vector<cocos2d::CCPoint>& points,
                             const std::string& oneWay = "{0,0}") {
    // The one-way collision vector defaults to {0,0} when a test does not pass one.
    return attr("Collision Shape", kv("shapeType", std::to_string(type)) + "<key>points</key>" +
                                       pointArray(points) + kv("oneWayCollisionVector", oneWay));
}

/// An environment the tests control.
struct TestEnvironment : QNObjectEnvironment {
    // Records each character the factory reports, in creation order, so tests can check how many
    // were made and which.
    void characterCreated(QNPObject* c) override { created.push_back(c); }
    bool hasLivingCharacter() const override { return living; }
    cocos2d::CCPoint charactersMeanPosition() const override { return mean; }
    // Tests set `selected` to choose which character asset a placed character is built from.
    int selectedCharacterIndex() const override { return selected; }

    std::vector<QNPObject*> created;
    bool living = false;
    cocos2d::CCPoint mean;
    int selected = 0;
};

class ObjectTest : public modeltest::ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        // Objects autoreleased during the test stay alive until the matching pop in TearDown.
        cocos2d::CCPoolManager::sharedPoolManager()->push();
        QNPGameplayParameters::shared()->resetFromSettings();
        QNObjectEnvironment::setCurrent(&env);
        world = std::make_unique<b2World>(b2Vec2(0.0f, -10.0f));
    }
    void TearDown() override {
        // Kept objects are released while their pool still exists; the pop then frees what is
        // left.
        for (cocos2d::CCObject* o : kept) o->release();
        kept.clear();
        cocos2d::CCPoolManager::sharedPoolManager()->pop();
        // Objects are told the world is about to go before world.reset() destroys it and its
        // bodies.
        QNPObject::worldWillBeDestroyed(world.get());
        world.reset();
        QNObjectEnvironment::setCurrent(nullptr);
        ModelTest::TearDown();
    }

    // Retains a non-null object until TearDown; null passes through untouched, so a failed cast
    // can be checked afterwards.
    template <typename T> T* keep(T* object) {
        if (object) {
            object->retain();
            kept.push_back(object);
        }
        return object;
    }
    // A class name that does not produce a T records a non-fatal failure and returns null.
    template <typename T> T* make(const char* className) {
        auto* m = dynamic_cast<T*>(controller()->createModel(className));
        EXPECT_NE(m, nullptr) << className;
        return m;
    }
    /// A square polygon of side `side` around the origin.
    static void makeSquare(QNModelPolygon* shape, float side) {
        shape->makeDefault(cocos2d::CCSize(side, side), cocos2d::CCPoint());
    }
    /// An obstacle with an (empty) idle animation and a square shape.
    QNModelAssetObstacle* obstacle(float side = 40.0f) {
        auto* asset = make<QNModelAssetObstacle>("QNModelAssetObstacle");
        auto* animation = make<QNModelAnimation>("QNModelAnimation");
        static_cast<QNPAttributeAnimation*>(asset->attributeNamed("Idle Animation"))->setTarget(animation);
        makeSquare(asset->collisionShape(), side);
        return asset;
    }
    // The asset may be null, which the factory tests use for a unit that builds nothing.
    QNModelObjectAssetUnit* unit(QNModelAsset* asset, const char* movement = "kMovementLinear",
                                 const char* collision = "kCharacterCollision",
                                 const char* destroy = "kDestroyNo") {
        auto* u = make<QNModelObjectAssetUnit>("QNModelObjectAssetUnit");
        u->setAsset(asset);
        u->movementTypeAttribute()->set(movement);
        u->collisionTypeAttribute()->set(collision);
        u->destroyTypeAttribute()->set(destroy);
        return u;
    }
    void step(int frames = 1) {
        // A fixed step of 1/60 s with 6 velocity and 6 position iterations.
        for (int i = 0; i < frames; ++i) world->Step(1.0f / 60.0f, 6, 6);
    }
    int bodyCount() const { return world->GetBodyCount(); }

    TestEnvironment env;
    std::unique_ptr<b2World> world;
    std::vector<cocos2d::CCObject*> kept;
};

} // namespace objecttest
