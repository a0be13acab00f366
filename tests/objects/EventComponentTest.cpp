// The event vocabulary of event-driven components: keys split into kind, control name and index,
// subscriptions with a real input controller that start and stop only for the named control, the
// switch B key running the other way round, collision events, and unsubscribing on destruction.

#include <string>
#include <vector>

#include "ObjectTestSupport.h"
#include "framework/CCNode.h"
#include "objects/QNEventComponent.h"
#include "shell/QNInputActions.h"
#include "shell/QNPInputController.h"

namespace {

using cocos2d::CCObject;

/// An environment whose world has an input controller.
struct InputEnvironment : objecttest::TestEnvironment {
    // Returns whatever the fixture stored in input, so any component subscribing while this
    // environment is current registers with that one controller.
    QNPInputController* inputController() const override { return input; }
    QNPInputController* input = nullptr;
};

/// Records what its event tells it.
class Probe : public QNEventComponent {
public:
    // Wraps owned() with autorelease; the tests pass the result to keep() so it lives for the
    // whole test.
    static Probe* create(const std::string& key) {
        Probe* probe = owned(key);
        probe->autorelease();
        return probe;
    }
    /// Owned by the caller, who releases it.
    static Probe* owned(const std::string& key) {
        // The probe subscribes immediately on construction, so it uses whichever environment is
        // current at that moment; the no-world test relies on this by switching environments
        // before creating its probe.
        auto* probe = new Probe();
        probe->subscribeEvent(key);
        return probe;
    }
    // Exposes the protected subscribeAnyControl; in the test, passing true also produces stop
    // events, and an off action with a null control still reaches the probe.
    void anyControl(bool withStop) { subscribeAnyControl(withStop); }
    void collisions() { listenForCollisions(); }

    std::vector<std::string> heard;

protected:
    void eventStarted(CCObject*) override { heard.push_back("start"); }
    void eventStopped(CCObject*) override { heard.push_back("stop"); }
    // Records "hit ?" instead of "hit" when the contact arrives without an other object.
    void collided(QNPObject*, QNPObject* other) override { heard.push_back(other ? "hit" : "hit ?"); }
};

class EventComponent : public objecttest::ObjectTest {
protected:
    // Order matters: the base setup runs first, then the controller is created, then env2 is made
    // current, so every probe built in a test body subscribes to this controller.
    void SetUp() override {
        ObjectTest::SetUp();
        input = keep(QNPInputController::create());
        env2.input = input;
        QNObjectEnvironment::setCurrent(&env2);
    }
    /// A control model of `className` named `name`, carried by a node as buttons carry theirs.
    cocos2d::CCNode* control(const char* className, const std::string& name) {
        // createModel can return null for a class name it does not know; in that case a bare
        // QNModel of that class is built and added to the controller so the control still carries
        // a model with a class and name.
        QNModel* model = controller()->createModel(className);
        if (!model) {
            model = new QNModel(className);
            controller()->addModel(model);
        }
        model->setDisplayName(name);
        auto* node = keep(cocos2d::CCNode::create());
        // The press is matched through this user object: the key's kind must fit the model's class
        // and the key's name must equal its display name.
        node->setUserObject(model);
        return node;
    }

    InputEnvironment env2;
    QNPInputController* input = nullptr;
};

TEST_F(EventComponent, KeysSplitAtTheFirstAndLastDash) {
    struct Case {
        const char* key;
        QNEventKey::Kind kind;
        const char* name;
        int index;
    };
    // Name is the text between the first and last dash and index follows the last dash, so
    // "kSwitch-Door-Left-1" becomes kSwitch, "Door-Left", 1. A swipe index of 4, a missing or
    // non-numeric index, an unknown kind or a bare kind with no parts all yield kNone with an
    // empty name and 0.
    const Case cases[] = {
        {"kEventNone", QNEventKey::kNone, "", 0},
        {"", QNEventKey::kNone, "", 0},
        {"kEventStart", QNEventKey::kStart, "", 0},
        {"kEventCollision", QNEventKey::kCollision, "", 0},
        {"kEventButton", QNEventKey::kAnyButton, "", 0},
        {"kButton-Fire-0", QNEventKey::kButton, "Fire", 0},
        {"kSwitch-Door-Left-1", QNEventKey::kSwitch, "Door-Left", 1},
        {"kSwipe--3", QNEventKey::kSwipe, "", 3},
        {"kSwipe-Pad-A-2", QNEventKey::kSwipe, "Pad-A", 2},
        // Nothing sensible to subscribe to.
        {"kSwipe-Pad-4", QNEventKey::kNone, "", 0},
        {"kButton-Fire", QNEventKey::kNone, "", 0},
        {"kButton-Fire-x", QNEventKey::kNone, "", 0},
        {"kLever-Fire-0", QNEventKey::kNone, "", 0},
        {"kButton", QNEventKey::kNone, "", 0},
    };
    // Each expectation streams the key, so a failure names the case that broke.
    for (const Case& c : cases) {
        const QNEventKey key = QNEventKey::parse(c.key);
        EXPECT_EQ(key.kind, c.kind) << c.key;
        EXPECT_EQ(key.name, c.name) << c.key;
        EXPECT_EQ(key.index, c.index) << c.key;
    }
}

TEST_F(EventComponent, AButtonKeyStartsOnPressAndStopsOnReleaseOfItsOwnControlOnly) {
    Probe* probe = keep(Probe::create("kButton-Fire-Left-0"));
    cocos2d::CCNode* fire = control("QNModelObjectButtonControl", "Fire-Left");
    cocos2d::CCNode* other = control("QNModelObjectButtonControl", "Fire");
    cocos2d::CCNode* sameNameSwitch = control("QNModelObjectButtonSwitch", "Fire-Left");
    // None of these three may reach the probe: one has a shorter name, one has the right name but
    // a switch class, and one has no control at all.
    input->actionPressed(qn::kActionComponentOn, other);
    input->actionPressed(qn::kActionComponentOn, sameNameSwitch);
    input->actionPressed(qn::kActionComponentOn, nullptr);
    EXPECT_TRUE(probe->heard.empty());
    input->actionPressed(qn::kActionComponentOn, fire);
    input->actionPressed(qn::kActionComponentOff, fire);
    EXPECT_EQ(probe->heard, (std::vector<std::string>{"start", "stop"}));
}

TEST_F(EventComponent, SwitchBStartsWhereSwitchAStops) {
    Probe* a = keep(Probe::create("kSwitch-Door-0"));
    Probe* b = keep(Probe::create("kSwitch-Door-1"));
    // A single switch control drives both probes: index 0 follows the switch (on starts, off
    // stops), while index 1 does the reverse.
    cocos2d::CCNode* door = control("QNModelObjectButtonSwitch", "Door");
    input->actionPressed(qn::kActionComponentOn, door);
    EXPECT_EQ(a->heard, (std::vector<std::string>{"start"}));
    EXPECT_EQ(b->heard, (std::vector<std::string>{"stop"}));
    input->actionPressed(qn::kActionComponentOff, door);
    EXPECT_EQ(a->heard, (std::vector<std::string>{"start", "stop"}));
    EXPECT_EQ(b->heard, (std::vector<std::string>{"stop", "start"}));
}

TEST_F(EventComponent, ASwipeKeyStartsOnItsDirectionOnly) {
    const int directions[] = {qn::kActionSwipeLeft, qn::kActionSwipeRight, qn::kActionSwipeUp,
                              qn::kActionSwipeDown};
    cocos2d::CCNode* pad = control("QNModelObjectSwipeControl", "Pad");
    for (int index = 0; index < 4; ++index) {
        Probe* probe = Probe::owned("kSwipe-Pad-" + std::to_string(index));
        // All four directions fire for each index, yet each probe hears exactly one start, so
        // every index listens to a single direction.
        for (int action : directions) input->actionPressed(action, pad);
        EXPECT_EQ(probe->heard, (std::vector<std::string>{"start"})) << index;
        // release() drops the only reference owned() gave out; the counts checked after the loop
        // show that destroying a probe removes its subscriptions.
        probe->release();
    }
    for (int action : directions) EXPECT_EQ(input->subscriptionCount(action), 0u) << action;
}

TEST_F(EventComponent, AnyControlAndCollisionsAndUnsubscribingWhenDestroyed) {
    Probe* probe = Probe::owned("kEventButton");
    probe->anyControl(true);
    input->actionPressed(qn::kActionComponentOn, control("QNModelObjectButtonControl", "A"));
    // With withStop true, an off action stops the probe even when it comes with no control.
    input->actionPressed(qn::kActionComponentOff, nullptr);
    EXPECT_EQ(probe->heard, (std::vector<std::string>{"start", "stop"}));
    // Only one on-subscription exists, so subscribing to any control adds a single entry.
    EXPECT_EQ(input->subscriptionCount(qn::kActionComponentOn), 1u);
    probe->release();
    EXPECT_EQ(input->subscriptionCount(qn::kActionComponentOn), 0u);
    EXPECT_EQ(input->subscriptionCount(qn::kActionComponentOff), 0u);

    // A collision event listens on its owner's contacts.
    auto* asset = obstacle();
    auto* owner = keep(QNPObjectAsset::create(unit(asset)));
    auto* other = keep(QNPObjectAsset::create(unit(asset)));
    Probe* listener = keep(Probe::create("kEventCollision"));
    // The owner has to be set before collisions(), because listening is attached to the owner's
    // contacts.
    listener->setOwner(owner);
    listener->collisions();
    owner->beginContact(other, nullptr, true);
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"hit"}));
    EXPECT_EQ(listener->eventKey().kind, QNEventKey::kCollision);
}

TEST_F(EventComponent, WithoutAWorldNothingIsSubscribed) {
    // env has no input controller, so the probe subscribes to nothing, though it still parses its
    // key.
    QNObjectEnvironment::setCurrent(&env);
    Probe* probe = keep(Probe::create("kButton-Fire-0"));
    EXPECT_EQ(input->subscriptionCount(qn::kActionComponentOn), 0u);
    EXPECT_EQ(probe->eventKey().kind, QNEventKey::kButton);
}

} // namespace
