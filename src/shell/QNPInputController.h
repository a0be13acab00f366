#pragma once
// The input controller turns input actions into effects on the game: it steers the player
// characters, turns the keyboard-driven motor joints, tells subscribed components and spawning
// units, and answers where the characters are. Its keypad-delegate side passes the back key on to
// the running screen and turns the arrow and select key codes into highlight moves and presses.
//
// Instances and owners:
//   - each world owns one controller (made in the world's init, released with the world); it is
//     never registered with the keypad dispatcher;
//   - the menu controller serves menus and the keypad: it is made on first use of
//     sharedInputController() and registered with the keypad dispatcher once;
//   - sharedInputController() answers the running world's controller while a world runs, else the
//     menu controller.

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "framework/CCGeometry.h"
#include "framework/CCKeypadDispatcher.h"
#include "framework/CCObject.h"

class b2Body;
class b2RevoluteJoint;
class QNModel;
class QNModelLinker;
class QNPObject;
class QNPObjectAssetCharacter;
class QNPObjectButton;
class QNPScreen;

namespace cocos2d {
class CCArray;
}

class QNPInputController : public cocos2d::CCObject, public cocos2d::CCKeypadDelegate {
public:
    /// A subscriber's callback: the subscribed target and the object that sent the action (either
    /// may be nullptr for the sender).
    using Callback = std::function<void(cocos2d::CCObject* target, cocos2d::CCObject* sender)>;

    /// A new controller, autoreleased: the caller (a world) retains it and owns it.
    static QNPInputController* create();
    /// The running world's controller while a world runs, else the menu controller.
    static QNPInputController* sharedInputController();
    /// The menu controller, made on first use and registered with the current director's keypad
    /// dispatcher (once: a repeated registration is ignored).
    static QNPInputController* menuInputController();
    /// The running world's controller, or nullptr when no world runs.
    static QNPInputController* runningWorldController();
    /// Unregisters and releases the menu controller (the next use makes a fresh one).
    static void destroySharedInputController();

    ~QNPInputController() override;

    // ----- Menu and keypad -----
    /// A menu key code (qn::MenuKey): 1-10 press a gameplay action, 11 presses the highlighted
    /// button of the scene screen, 12-15 move its highlight.
    void menuKey(int code);
    void keyBackClicked() override;
    void onKeyDown(int keyCode) override;
    void onKeyUp(int keyCode) override;

    // ----- Actions -----
    /// Action `id` pressed by `sender` (may be nullptr): characters or motors (ids 1-10), then
    /// subscribers, then spawning listeners.
    void actionPressed(int id, cocos2d::CCObject* sender);
    /// The mirror image of actionPressed.
    void actionReleased(int id, cocos2d::CCObject* sender);
    /// Calls the subscribers of `id` alone: a record is called when its filter or `filterId` is 0,
    /// or when they are equal.
    void sendAction(cocos2d::CCObject* sender, int id, unsigned filterId);
    /// The held direction and motor actions, in press order (an id may appear more than once).
    const std::vector<int>& heldActions() const { return m_held; }
    /// Sum of the held direction actions.
    cocos2d::CCPoint direction() const;

    // ----- Subscriptions and listeners -----
    /// Calls `callback` for every press and release of `id` whose sender's model id is
    /// `filterModelId` (0: any sender; an action without a sender always passes). The target is
    /// not retained: it unsubscribes before it goes.
    void subscribe(int id, cocos2d::CCObject* target, Callback callback, unsigned filterModelId);
    /// Removes every subscription of `target`, logging "action unsubscribed" for each.
    void unsubscribe(cocos2d::CCObject* target);
    /// How many subscriptions action `id` has.
    std::size_t subscriptionCount(int id) const;
    /// A spawning unit whose spawner runs while action `id` is held (not retained).
    void addActionListener(int id, QNPObject* object);
    /// Removes `object` from every action's listeners.
    void removeActionListener(QNPObject* object);

    // ----- Characters -----
    /// Appends and retains `character` (nullptr and repeats are ignored); it takes up the held
    /// direction.
    void addCharacter(QNPObject* character);
    void removeCharacter(QNPObject* character);
    /// The characters (retained by the controller).
    cocos2d::CCArray* characters() const { return m_characters; }
    /// Some character is not dying; or none was added since the last reset.
    bool hasPlayingCharacter() const;
    /// Mean position in points of the characters that are neither dying nor destroyed (the body
    /// position when there is a body); the previous point when none qualifies.
    cocos2d::CCPoint focusPoint();
    /// The union of the characters' fixture boxes in points; zero without characters.
    cocos2d::CCRect charactersRect() const;
    /// The first character's "QNModelComponentHealth" model, or nullptr.
    QNModel* firstCharacterHealth() const;
    /// The first character's z-order in its parent; 0 without characters.
    int firstCharacterZOrder() const;
    /// Every character not dying takes `vector` as its steering input.
    void setSteering(const cocos2d::CCPoint& vector);
    /// Every character not dying takes a movement step (dx, dy).
    void moveAllBy(float dx, float dy);
    /// Every character goes to `point` (scene position): node, body, then an update(0).
    void placeAllAt(const cocos2d::CCPoint& point);
    /// Moves every character not dying by (dx, dy) points: its body when it has one, else its
    /// node, where (unless `lockToward`) a coordinate is kept when the move would go against the
    /// step's sign.
    void shiftAllBy(float dx, float dy, bool lockToward);
    /// Every character loses its invincibility and starts dying.
    void killAll();
    /// Removes the characters, held actions and focus point; expects characters again.
    void reset();
    /// The mean authored position of the characters placed in start sections; (0, 0) for none.
    static cocos2d::CCPoint characterStartPoint();

    // ----- Motors -----
    /// Registers a revolute joint driven by actions 9 and 10 at the linker's speed.
    void addMotorJoint(b2RevoluteJoint* joint, QNModelLinker* linker);
    /// Drops every motor joint attached to the body of one of `objects`.
    void removeJointsOf(const std::vector<QNPObject*>& objects);
    std::size_t motorJointCount() const { return m_motors.size(); }
    /// Forgets every motor joint (their world restarts).
    void clearMotorJoints() { m_motors.clear(); }
    /// Forgets every spawning listener (their world restarts).
    void clearActionListeners() { m_listeners.clear(); }

    /// Lets go of everything the controller drives or tells (characters, held actions, motors,
    /// subscriptions, listeners): its world is going away.
    void detachAll();

    // ----- Gamepad -----
    /// Buttons 0 jump, 1 shoot, 12 up, 13 right, 14 down, 15 left; others are logged only.
    void gamepadButtonPressed(int button);
    void gamepadButtonReleased(int button);
    /// Axis 1 steers across, axis 0 (downwards positive) steers up and down; |value| below a
    /// quarter of the range counts as 0.
    void gamepadAxisMoved(int value, int axis);
    /// The axis value the characters get for a raw value (the dead zone applied).
    static float axisValue(int value);

    // ----- Buttons bound to keyboard keys (one table for the process) -----
    static void registerKeyButton(int code, QNPObjectButton* button);
    static void unregisterKeyButton(int code, QNPObjectButton* button);
    /// Whether some button under `code` is shown on `screen`.
    static bool hasKeyButtons(int code, QNPScreen* screen);
    /// Presses every button under `code` shown on `screen`; whether any did.
    static bool pressKeyButtons(int code, QNPScreen* screen);
    /// Releases (unselects, then activates) every button under `code` shown on `screen`.
    static bool releaseKeyButtons(int code, QNPScreen* screen);

private:
    QNPInputController();
    /// Walks the player characters that are not dying, over a snapshot (a call may remove one).
    void forEachSteerable(const std::function<void(QNPObjectAssetCharacter*)>& call);
    void steerCharacters(int id, bool pressed);
    void updateMotorSpeeds();
    /// Subscribers, then spawning listeners, of action `id`.
    void notify(int id, cocos2d::CCObject* sender, bool pressed);
    /// Calls the subscribers of `id` whose filter `accepts`.
    void callSubscribers(int id, cocos2d::CCObject* sender,
                         const std::function<bool(unsigned filter)>& accepts);

    struct Subscription {
        std::uint64_t serial;
        cocos2d::CCObject* target;
        Callback callback;
        unsigned filter;
    };
    struct MotorJoint {
        b2RevoluteJoint* joint;
        QNModelLinker* linker;
        // Kept so that entries can be matched after a body (and with it the joint) went away.
        b2Body* bodyA;
        b2Body* bodyB;
    };

    cocos2d::CCArray* m_characters = nullptr;
    std::vector<int> m_held;
    std::vector<MotorJoint> m_motors;
    std::map<int, std::vector<QNPObject*>> m_listeners;
    std::map<int, std::vector<Subscription>> m_subscriptions;
    std::uint64_t m_nextSerial = 1;
    bool m_expectsCharacters = true;
    cocos2d::CCPoint m_focusPoint;
};
