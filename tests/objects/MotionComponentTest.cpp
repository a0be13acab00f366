// The motion components on real objects over a real Box2D world, stepped frame by frame as the
// world does (physics step, then the object update): a motor's velocity and its compounding
// multiplier, a move held for its timeout, a move that waits for an iso jump to land, the air
// jump's sound, a rotation mapper's frames, and swapped collision shapes that keep the character
// filter so characters never meet each other.

#include <string>
#include <vector>

#include "CharacterTestSupport.h"
#include "model/QNPAttributeBoolean.h"
#include "model/QNPAttributeFloat.h"
#include "model/QNPAttributePoint.h"
#include "objects/QNComponentIsoJump.h"
#include "objects/QNComponentMotor.h"
#include "objects/QNComponentMove.h"
#include "objects/QNComponentRotationMapper.h"
#include "objects/QNComponentSlide.h"
#include "objects/QNModelComponentMotion.h"
#include "presentation/QNPAnimationObject.h"
#include "shell/QNInputActions.h"
#include "shell/QNPInputController.h"

namespace {

using charactertest::kFrame;
using charactertest::value;
using cocos2d::CCPoint;
using modeltest::links;
using modeltest::model;
using objecttest::attr;
using objecttest::kv;

// Returns the first component that casts to T, in the order components() lists them, or nullptr if
// there is none.
template <typename T> T* componentOf(QNPObject* object) {
    for (QNComponent* c : object->components())
        if (auto* found = dynamic_cast<T*>(c)) return found;
    return nullptr;
}

// Builds the XML for an "Event" attribute whose selected string is the event key.
std::string eventEntry(const std::string& key) {
    return attr("Event", kv("selectedStringValue", key));
}

/// What a fixture keeps besides its shape.
struct FixtureTraits {
    // The filter and material values of a fixture. checkBoth compares them with exact equality, so
    // a swapped-in fixture must carry the very same values as the one it replaced.
    uint16 category, mask;
    int16 group;
    float density, friction, restitution;
    bool sensor;

    // Reads the values from a live fixture; the shape is left out on purpose because the swaps are
    // expected to change it.
    static FixtureTraits of(b2Fixture* f) {
        const b2Filter& filter = f->GetFilterData();
        return {filter.categoryBits, filter.maskBits, filter.groupIndex, f->GetDensity(),
                f->GetFriction(),    f->GetRestitution(), f->IsSensor()};
    }
    bool operator==(const FixtureTraits& o) const {
        return category == o.category && mask == o.mask && group == o.group && density == o.density &&
               friction == o.friction && restitution == o.restitution && sensor == o.sensor;
    }
};

struct InputEnvironment : charactertest::RecordingEnvironment {
    QNPInputController* inputController() const override { return input; }
    QNPInputController* input = nullptr;
};

class MotionComponent : public charactertest::CharacterTest {
protected:
    // The sound hooks record every played sound's id and return that id as the playback handle, so
    // the stopped list can be checked against model ids such as 95 and 96.
    void SetUp() override {
        CharacterTest::SetUp();
        input = keep(QNPInputController::create());
        envWithInput.input = input;
        envWithInput.selected = -1;
        QNObjectEnvironment::setCurrent(&envWithInput);
        QNPObjectAsset::SoundHooks hooks;
        hooks.playEffect = [this](QNModel* sound) {
            played.push_back(sound->id());
            return (int)sound->id();
        };
        hooks.stop = [this](int id) { stopped.push_back(id); };
        QNPObjectAsset::setSoundHooks(hooks);
    }
    void TearDown() override {
        // Clears the hooks before the fixture is destroyed, because the lambdas capture this and
        // write into its vectors.
        QNPObjectAsset::setSoundHooks({});
        CharacterTest::TearDown();
    }

    /// A control node carrying a component-action button model named `name`.
    cocos2d::CCNode* button(const std::string& name) {
        QNModel* control = controller()->createModel("QNModelObjectButtonControl");
        // Button keys such as "kButton-Dash-0" match on this display name. Any call with the same
        // name creates a separate node that still matches.
        control->setDisplayName(name);
        auto* node = keep(cocos2d::CCNode::create());
        node->setUserObject(control);
        return node;
    }
    void press(cocos2d::CCNode* control) { input->actionPressed(qn::kActionComponentOn, control); }
    // A release sends the off action through actionReleased, while a press sends the on action
    // through actionPressed.
    void release(cocos2d::CCNode* control) { input->actionReleased(qn::kActionComponentOff, control); }

    /// Writes and loads a project with a character asset (60) whose components are the gameplay
    /// settings (61) and the models in `components` (written by the caller under ids 90+), and
    /// places characters 70, 71, … at `positions`; returns them with their bodies.
    std::vector<QNPObjectAssetCharacter*> characters(const std::vector<unsigned>& components,
                                                     const std::vector<CCPoint>& positions) {
        // The gameplay settings (61) always come first in the components list, and the caller's
        // ids follow in the order given.
        std::string list = "<string>61</string>";
        for (unsigned id : components) list += "<string>" + std::to_string(id) + "</string>";
        writeData("QNModelAssetCharacter.0.attributes.xml",
                  model("QNModelAssetCharacter", 60,
                        objecttest::shapeAttr(1, {{-20, -20}, {20, -20}, {20, 20}, {-20, 20}})));
        writeData("QNModelAssetCharacter.0.connections.xml",
                  links(60, "<key>components</key><array>" + list + "</array>"));
        writeData("QNModelComponentCharacterGameplaySettings.0.attributes.xml",
                  model("QNModelComponentCharacterGameplaySettings", 61, settingsEntries({})));
        std::string placed, placedLinks;
        for (std::size_t i = 0; i < positions.size(); ++i) {
            // Character i gets id 70 + i, and its position is written as "{x,y}" through
            // std::to_string; for example (0, 100) becomes "{0.000000,100.000000}".
            const unsigned id = 70 + (unsigned)i;
            placed += model("QNModelObjectAssetCharacter", id,
                            value("Position", "{" + std::to_string(positions[i].x) + "," +
                                                  std::to_string(positions[i].y) + "}"));
            placedLinks += links(id, value("Asset", "60"));
        }
        writeData("QNModelObjectAssetCharacter.0.attributes.xml", placed);
        writeData("QNModelObjectAssetCharacter.0.connections.xml", placedLinks);
        // Sounds 95 and 96 are written for every project; only the air-jump test links them.
        writeData("QNModelSound.0.attributes.xml", model("QNModelSound", 95) + model("QNModelSound", 96));
        // loadAll reads every file written so far, including the component files the caller wrote
        // before calling characters().
        loadAll();
        std::vector<QNPObjectAssetCharacter*> made;
        for (std::size_t i = 0; i < positions.size(); ++i) {
            auto* c = keep(dynamic_cast<QNPObjectAssetCharacter*>(
                createObject(controller()->modelById(70 + (unsigned)i))));
            // A model that does not produce a character is reported and skipped, so the returned
            // vector can be shorter than positions; callers assert its size.
            EXPECT_NE(c, nullptr);
            if (!c) continue;
            // Each character is added to the layer, given the layer, given a body, and updated
            // once with zero time before the test steps it.
            layer->addChild(c, 5);
            c->setGameLayer(layer);
            c->createBody(world.get(), true);
            c->update(0.0f);
            made.push_back(c);
        }
        return made;
    }
    /// An animation model of `seconds` (30 frames a second), written with the project.
    static std::string animation(unsigned id, float seconds) {
        // At 30 frames a second, 0.5 s is 15 frames; the rotation mapper test builds a 1.2 s
        // animation and asserts that it has 36 frames.
        return model("QNModelAnimation", id, kv("duration", std::to_string(seconds)) + kv("animationSpeed", "1"));
    }

    /// A plain asset object whose obstacle carries `components`, with a dynamic body.
    QNPObjectAsset* mover(const std::vector<QNModelComponent*>& components) {
        QNModelAssetObstacle* asset = obstacle();
        // Components are added to the asset before the object is created, so the object builds its
        // runtime components from them.
        for (QNModelComponent* c : components) asset->addComponent(c);
        auto* object = keep(QNPObjectAsset::create(unit(asset)));
        layer->addChild(object);
        object->setGameLayer(layer);
        object->createBody(world.get(), false);
        // createBody(false) produces a body that is switched to dynamic here, so gravity and
        // velocities act on it.
        object->body()->SetType(b2_dynamicBody);
        return object;
    }
    void frames(QNPObject* object, int n) {
        // Each frame steps physics first and then updates the object, the same order the world
        // uses.
        for (int i = 0; i < n; ++i) {
            step();
            object->update(kFrame);
        }
    }

    InputEnvironment envWithInput;
    QNPInputController* input = nullptr;
    std::vector<unsigned> played;
    std::vector<int> stopped;
};

TEST_F(MotionComponent, MotorForcesItsSetComponentsAndCompoundsItsMultiplierOnEachPress) {
    auto* motor = make<QNModelComponentMotor>("QNModelComponentMotor");
    // x is 0, which the test shows leaves the body's own x velocity alone; y 5 is imposed every
    // frame.
    motor->linearVelocityAttribute()->set(CCPoint(0, 5));
    motor->linearMultiplierAttribute()->set(CCPoint(2, 2));
    motor->angularMultiplierAttribute()->set(3.0f);
    motor->angularVelocityAttribute()->set(1.0f);
    motor->eventAttribute()->set("kEventButton");
    QNPObjectAsset* object = mover({motor});
    object->body()->SetLinearVelocity(b2Vec2(3, 0));

    frames(object, 10);
    // After 10 frames y is still exactly 5 despite gravity, so the motor re-imposes its velocity
    // on each update.
    EXPECT_FLOAT_EQ(object->body()->GetLinearVelocity().x, 3.0f); // 0 leaves the body's own
    EXPECT_FLOAT_EQ(object->body()->GetLinearVelocity().y, 5.0f); // despite gravity
    EXPECT_FLOAT_EQ(object->body()->GetAngularVelocity(), 1.0f);

    cocos2d::CCNode* any = button("Anything");
    // Three presses before one frame compound the multipliers: y goes 5·2·2·2 = 40 and angular
    // goes 1·3·3·3 = 27, while x stays at the body's own 3 because the motor's x is 0.
    for (int i = 0; i < 3; ++i) press(any);
    frames(object, 1);
    EXPECT_FLOAT_EQ(object->body()->GetLinearVelocity().y, 40.0f);
    EXPECT_FLOAT_EQ(object->body()->GetLinearVelocity().x, 3.0f);
    EXPECT_FLOAT_EQ(object->body()->GetAngularVelocity(), 27.0f);
}

TEST_F(MotionComponent, MoveHeldForItsTimeoutImposesItsVelocityThenLetsGo) {
    auto* move = make<QNModelComponentMove>("QNModelComponentMove");
    move->linearVelocityAttribute()->set(CCPoint(4, 0));
    // Only x is marked as set. Leaving y empty lets gravity pull the velocity below −1 while x is
    // held at 4.
    move->linearVelocityAttribute()->setXEmpty(false); // y stays unset: gravity keeps acting
    move->eventAttribute()->set("kButton-Dash-0");
    move->timeoutAttribute()->set(0.5f);
    QNPObjectAsset* object = mover({move});
    auto* runtime = componentOf<QNComponentMove>(object);
    ASSERT_NE(runtime, nullptr);

    cocos2d::CCNode* other = button("Other");
    press(other);
    frames(object, 2);
    // A press from a control with a different name must not start a move keyed to "Dash".
    EXPECT_FALSE(runtime->isActive()) << "another control's press";

    press(button("Dash"));
    frames(object, 1);
    EXPECT_TRUE(runtime->isActive());
    // The object stays disabled for as long as the move is active, and is enabled again once the
    // move ends.
    EXPECT_FALSE(object->isEnabled());
    frames(object, 20);
    EXPECT_FLOAT_EQ(object->body()->GetLinearVelocity().x, 4.0f);
    EXPECT_LT(object->body()->GetLinearVelocity().y, -1.0f);

    // 1 + 20 + 12 = 33 frames after the press, which is past the 0.5 s timeout, so the move has
    // ended.
    frames(object, 12); // 0.55 s in all
    EXPECT_FALSE(runtime->isActive());
    EXPECT_TRUE(object->isEnabled());
}

TEST_F(MotionComponent, MoveWithoutTimeoutStaysUntilReleasedAndASecondMoveEndsTheFirst) {
    auto* dash = make<QNModelComponentMove>("QNModelComponentMove");
    dash->eventAttribute()->set("kButton-Dash-0");
    auto* dive = make<QNModelComponentMove>("QNModelComponentMove");
    dive->eventAttribute()->set("kButton-Dive-0");
    QNPObjectAsset* object = mover({dash, dive});
    // The static casts rely on components() keeping the order the models were passed to mover().
    auto* first = static_cast<QNComponentMove*>(object->components()[0]);
    auto* second = static_cast<QNComponentMove*>(object->components()[1]);

    press(button("Dash"));
    // With no timeout set, the move is still active after 120 frames.
    frames(object, 120);
    EXPECT_TRUE(first->isActive());
    press(button("Dive"));
    frames(object, 1);
    // Starting the second move ends the first one on the same object.
    EXPECT_FALSE(first->isActive());
    EXPECT_TRUE(second->isActive());
    release(button("Dive"));
    frames(object, 1);
    EXPECT_FALSE(second->isActive());
    EXPECT_TRUE(object->isEnabled());
}

TEST_F(MotionComponent, MovePressedInTheAirOfAnIsoJumpStartsOnLanding) {
    writeData("QNModelAnimation.0.attributes.xml", animation(80, 0.5f));
    writeData("QNModelComponentIsoJump.0.attributes.xml",
              model("QNModelComponentIsoJump", 90, eventEntry("kButton-Jump-0")));
    writeData("QNModelComponentIsoJump.0.connections.xml", links(90, value("Animation", "80")));
    writeData("QNModelComponentMove.0.attributes.xml",
              model("QNModelComponentMove", 91, eventEntry("kButton-Dash-0")));
    // A single character at height 100 carries the jump (90) and the dash move (91), both keyed to
    // buttons.
    auto made = characters({90, 91}, {CCPoint(0, 100)});
    ASSERT_EQ(made.size(), 1u);
    QNPObjectAssetCharacter* c = made[0];
    auto* jump = componentOf<QNComponentIsoJump>(c);
    auto* move = componentOf<QNComponentMove>(c);
    ASSERT_TRUE(jump && move);

    press(button("Jump"));
    frame(c, 2);
    ASSERT_TRUE(jump->isJumping());
    // Two frames after the press, the jump node has risen above 0.
    EXPECT_GT(jump->jumpNode()->getPositionY(), 0.0f);
    press(button("Dash"));
    int inAir = 0;
    // The loop is capped at 300 frames so that a jump which never lands fails the test instead of
    // hanging it. On every airborne frame the dash must stay inactive.
    while (jump->isJumping() && inAir < 300) {
        EXPECT_FALSE(move->isActive());
        frame(c);
        ++inAir;
    }
    EXPECT_FALSE(jump->isJumping());
    // More than five frames in the air, so the dash was really pressed mid-jump.
    EXPECT_GT(inAir, 5);
    frame(c);
    // The dash that was held back starts on the first frame after landing.
    EXPECT_TRUE(move->isActive());
}

TEST_F(MotionComponent, AirJumpPlaysTheDoubleJumpSoundAndTheCountLimitsJumps) {
    writeData("QNModelAnimation.0.attributes.xml", animation(80, 0.5f));
    writeData("QNModelComponentIsoJump.0.attributes.xml",
              model("QNModelComponentIsoJump", 90, eventEntry("kButton-Jump-0") + value("Jump Count", "2")));
    writeData("QNModelComponentIsoJump.0.connections.xml",
              links(90, value("Animation", "80") + value("Jump Sound", "95") + value("Double Jump Sound", "96")));
    QNPObjectAssetCharacter* c = characters({90}, {CCPoint(0, 100)})[0];
    auto* jump = componentOf<QNComponentIsoJump>(c);
    ASSERT_NE(jump, nullptr);
    cocos2d::CCNode* control = button("Jump");

    // Each cycle is a press, three frames, a release and one frame. The first cycle plays the jump
    // sound 95, the second is the air jump with 96, and the third is refused because Jump Count is
    // 2.
    for (int i = 0; i < 3; ++i) {
        press(control);
        frame(c, 3);
        release(control);
        frame(c);
    }
    EXPECT_EQ(played, (std::vector<unsigned>{95, 96}));
    EXPECT_EQ(jump->jumpCount(), 2);
    while (jump->isJumping()) frame(c);
    // Both playback handles are stopped after landing, in the order they were played, and the jump
    // node is detached and is no longer the active layer.
    EXPECT_EQ(stopped, (std::vector<int>{95, 96}));
    EXPECT_FALSE(c->hasAttachedNode(jump->jumpNode()));
    EXPECT_NE(c->activeLayer(), jump->jumpNode());
}

TEST_F(MotionComponent, IsoJumpWithoutVerticalVelocityLandsAtOnceWithoutFrameMath) {
    writeData("QNModelAnimation.0.attributes.xml", animation(80, 0.5f));
    writeData("QNModelComponentIsoJump.0.attributes.xml",
              model("QNModelComponentIsoJump", 90,
                    eventEntry("kButton-Jump-0") + value("Jump Velocity", "{0,0}") +
                        value("Syncronize Animation", "1")));
    writeData("QNModelComponentIsoJump.0.connections.xml", links(90, value("Animation", "80")));
    QNPObjectAssetCharacter* c = characters({90}, {CCPoint(0, 100)})[0];
    auto* jump = componentOf<QNComponentIsoJump>(c);
    press(button("Jump"));
    frame(c, 3);
    EXPECT_FALSE(jump->isJumping());
    EXPECT_EQ(jump->jumpNode()->getPositionY(), 0.0f);
    EXPECT_TRUE(c->isEnabled());
}

TEST_F(MotionComponent, RotationMapperShowsTheFrameOfTheBodyAngle) {
    auto* mapper = make<QNModelComponentRotationMapper>("QNModelComponentRotationMapper");
    auto* frames36 = make<QNModelAnimation>("QNModelAnimation");
    ASSERT_TRUE(frames36->initWithDictionary(modeltest::dict(kv("duration", "1.2"))));
    static_cast<QNPAttributeAnimation*>(mapper->attributeNamed("Animation"))->setTarget(frames36);
    QNPObjectAsset* object = mover({mapper});
    auto* runtime = componentOf<QNComponentRotationMapper>(object);
    ASSERT_NE(runtime, nullptr);
    // A duration of 1.2 s at 30 frames a second gives 36 frames, the count that the frame table
    // below is based on.
    ASSERT_EQ(runtime->animationNode()->durationFrames(), 36);
    EXPECT_EQ(object->activeLayer(), runtime->animationNode());

    const struct {
        float degrees;
        int frame;
    } cases[] = {{90, 9}, {-90, 27}, {0, 0}, {450, 9}, {-360, 36}};
    for (const auto& c : cases) {
        // The angle is set directly and angular velocity is zeroed, and update(0.0f) lets no time
        // pass, so the frame depends on the angle alone.
        object->body()->SetTransform(object->body()->GetPosition(), c.degrees * QNPObject::kDegreesToRadians);
        object->body()->SetAngularVelocity(0.0f);
        object->update(0.0f);
        EXPECT_EQ(runtime->shownFrame(), c.frame) << c.degrees;
    }
    object->postPhysicsUpdate();
    // After the physics update the node's own rotation stays 0, because the angle is shown through
    // the chosen frame instead.
    EXPECT_EQ(object->getRotation(), 0.0f);

    // Entering the dying state deactivates the mapper and takes its animation node off the active
    // layer.
    object->setState(QNPObject::kStateDying);
    EXPECT_FALSE(runtime->isActive());
    EXPECT_NE(object->activeLayer(), runtime->animationNode());
}

TEST_F(MotionComponent, RotationMapperOverAnAnimationWithoutFramesShowsNothing) {
    auto* mapper = make<QNModelComponentRotationMapper>("QNModelComponentRotationMapper");
    auto* empty = make<QNModelAnimation>("QNModelAnimation"); // duration 0
    static_cast<QNPAttributeAnimation*>(mapper->attributeNamed("Animation"))->setTarget(empty);
    QNPObjectAsset* object = mover({mapper});
    object->body()->SetTransform(object->body()->GetPosition(), 1.0f);
    object->update(kFrame);
    // An animation with no frames shows −1. frameForAngle with zero frames returns 0 for any angle
    // tested.
    EXPECT_EQ(componentOf<QNComponentRotationMapper>(object)->shownFrame(), -1);
    EXPECT_EQ(QNComponentRotationMapper::frameForAngle(90.0f, 0), 0);
}

TEST_F(MotionComponent, SwappedShapesKeepTheCharacterFilterSoCharactersNeverMeet) {
    // Slide, move and iso jump each swap in a wide, flat shape; both characters share the asset.
    const std::string flat = objecttest::shapeAttr(1, {{-30, -10}, {30, -10}, {30, 10}, {-30, 10}});
    writeData("QNModelAnimation.0.attributes.xml", animation(80, 0.5f));
    writeData("QNModelComponentSlide.0.attributes.xml",
              model("QNModelComponentSlide", 90, eventEntry("kEventButton") + flat));
    writeData("QNModelComponentMove.0.attributes.xml",
              model("QNModelComponentMove", 91, eventEntry("kButton-Dash-0") + flat));
    writeData("QNModelComponentMove.0.connections.xml", links(91, value("Animation", "80")));
    writeData("QNModelComponentIsoJump.0.attributes.xml",
              model("QNModelComponentIsoJump", 92, eventEntry("kButton-Jump-0") + flat));
    writeData("QNModelComponentIsoJump.0.connections.xml", links(92, value("Animation", "80")));
    // Two characters on a floor, overlapping.
    auto made = characters({90, 91, 92}, {CCPoint(0, 21), CCPoint(10, 21)});
    ASSERT_EQ(made.size(), 2u);
    floor();
    const FixtureTraits before = FixtureTraits::of(made[0]->body()->GetFixtureList());
    // These asserts take the character constants as the baseline that every swapped fixture must
    // keep.
    ASSERT_EQ(before.category, QNPObjectAssetCharacter::kCategory);
    ASSERT_EQ(before.mask, QNPObjectAssetCharacter::kMask);
    ASSERT_EQ(before.group, QNPObjectAssetCharacter::kGroup);

    auto touching = [&] {
        // Scans every contact for two touching fixtures that both belong to characters;
        // fromFixture may return null, in which case the contact is skipped.
        for (b2Contact* k = world->GetContactList(); k; k = k->GetNext()) {
            QNPObject* a = QNPObject::fromFixture(k->GetFixtureA());
            QNPObject* b = QNPObject::fromFixture(k->GetFixtureB());
            if (k->IsTouching() && a && b && a->hasKind(QNPObject::kKindCharacter) &&
                b->hasKind(QNPObject::kKindCharacter))
                return true;
        }
        return false;
    };
    auto checkBoth = [&](const char* when) {
        for (QNPObjectAssetCharacter* c : made) {
            // Each body must hold exactly one fixture, so a swap replaces the old fixture instead
            // of adding a second one.
            ASSERT_EQ(c->body()->GetFixtureList()->GetNext(), nullptr) << when;
            EXPECT_TRUE(FixtureTraits::of(c->body()->GetFixtureList()) == before) << when;
        }
    };
    // Physics steps first and every character updates afterwards; on each frame no two characters
    // may touch.
    auto run = [&](int n) {
        for (int i = 0; i < n; ++i) {
            step();
            for (QNPObjectAssetCharacter* c : made) c->update(kFrame);
            EXPECT_FALSE(touching());
        }
    };

    const b2Shape* own = made[0]->body()->GetFixtureList()->GetShape();
    // Takes the x of the second stored vertex as the width reference, so the check at the next
    // swap shows the wider slide shape is in place.
    const float ownWidth = static_cast<const b2PolygonShape*>(own)->m_vertices[1].x;
    cocos2d::CCNode* any = button("Slide");
    // The slide listens to kEventButton, so a control with any name starts it.
    press(any);
    run(1);
    ASSERT_TRUE(componentOf<QNComponentSlide>(made[0])->isSliding());
    EXPECT_GT(static_cast<const b2PolygonShape*>(made[0]->body()->GetFixtureList()->GetShape())->m_vertices[1].x,
              ownWidth);
    checkBoth("sliding");
    run(30);
    release(any);
    run(1);
    checkBoth("after the slide");

    press(button("Dash"));
    run(2);
    // Both characters share the asset, so the dash applies to each of them; made[1] is the one
    // checked.
    ASSERT_TRUE(componentOf<QNComponentMove>(made[1])->hasSwappedShape());
    checkBoth("moving");
    release(button("Dash"));
    run(2);
    EXPECT_FALSE(componentOf<QNComponentMove>(made[1])->hasSwappedShape());
    checkBoth("after the move");

    press(button("Jump"));
    run(2);
    ASSERT_TRUE(componentOf<QNComponentIsoJump>(made[0])->hasSwappedShape());
    checkBoth("jumping");
    while (componentOf<QNComponentIsoJump>(made[0])->isJumping()) run(1);
    EXPECT_FALSE(componentOf<QNComponentIsoJump>(made[0])->hasSwappedShape());
    checkBoth("after the jump");
}

TEST_F(MotionComponent, MoveModelReadsItsFileWithTheOlderStartSwitch) {
    writeData("QNModelComponentMove.0.attributes.xml",
              model("QNModelComponentMove", 91,
                    attr("Activate On Start", kv("value", "1")) + eventEntry("kEventNone") +
                        attr("Linear Velocity", kv("value", "{3,0}") + kv("isYEmpty", "1")) +
                        attr("Mathematical Operation", kv("selectedStringValue", "kAdd")) +
                        value("Timeout", "2.5")) +
                  model("QNModelComponentMove", 92, attr("Activate On Start", kv("value", "1")) +
                                                        eventEntry("kEventCollision")));
    loadAll();
    // "Activate On Start" together with kEventNone loads as kEventStart, while the same switch
    // with kEventCollision keeps the collision event.
    auto* started = dynamic_cast<QNModelComponentMove*>(controller()->modelById(91));
    auto* collision = dynamic_cast<QNModelComponentMove*>(controller()->modelById(92));
    ASSERT_TRUE(started && collision);
    EXPECT_EQ(started->event(), "kEventStart");
    EXPECT_EQ(collision->event(), "kEventCollision");
    // "kAdd" loads as the add operation. isYEmpty marks only y as empty, and the missing angular
    // velocity loads as empty.
    EXPECT_EQ(started->operation(), QNModelComponentMove::kOperationAdd);
    EXPECT_FALSE(started->linearVelocityAttribute()->isXEmpty());
    EXPECT_TRUE(started->linearVelocityAttribute()->isYEmpty());
    EXPECT_TRUE(started->angularVelocityAttribute()->isEmpty());
    EXPECT_FLOAT_EQ(started->timeout(), 2.5f);
    // No affected asset is written, and it loads as kAllAssets.
    EXPECT_EQ(started->affectedAsset(), qnmotion::kAllAssets);
}

TEST_F(MotionComponent, CollisionMoveStartsOnUnitsOfItsAssetOrOfAnyAssetForAll) {
    QNModelAssetObstacle* wall = obstacle();
    QNModelAssetObstacle* other = obstacle();
    const struct {
        std::string affected;
        QNModelAssetObstacle* touched;
        bool starts;
    } cases[] = {{std::to_string(wall->id()), wall, true},
                 {std::to_string(wall->id()), other, false},
                 {qnmotion::kAllAssets, other, true},
                 {"None", wall, false}};
    for (const auto& c : cases) {
        auto* move = make<QNModelComponentMove>("QNModelComponentMove");
        move->eventAttribute()->set("kEventCollision");
        move->affectedAssetAttribute()->set(c.affected);
        QNPObjectAsset* owner = mover({move});
        owner->setKind(QNPObject::kKindCharacter);
        // this-> is needed because the local named unit is already in scope inside its own
        // initializer and hides the fixture method.
        auto* unit = keep(QNPObjectAsset::create(this->unit(c.touched)));
        unit->setKind(QNPObject::kKindUnit);
        owner->beginContact(unit, nullptr, true);
        // One update after the contact lets the move react before isActive is checked.
        owner->update(kFrame);
        EXPECT_EQ(componentOf<QNComponentMove>(owner)->isActive(), c.starts) << c.affected;
    }
}

} // namespace
