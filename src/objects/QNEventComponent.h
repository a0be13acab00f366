#pragma once
// The event vocabulary of event-driven components (motors, moves, iso jumps, slides) and the base
// that turns an authored "Event" key into input subscriptions or a collision listener.
//
// Keys: "kEventNone", "kEventStart", "kEventCollision", "kEventButton" (any control), and control
// keys "<kind>-<control name>-<index>" with kind "kButton" (a component-action button), "kSwitch"
// (index 0 switch A, 1 switch B) or "kSwipe" (index 0-3 left, right, up, down). The kind is what
// comes before the first "-" and the index what follows the last, so control names may contain "-".

#include <map>
#include <string>

#include "objects/QNComponent.h"

class QNModel;
class QNPInputController;

namespace cocos2d {
class CCObject;
}

/// An "Event" key split into its parts.
struct QNEventKey {
    enum Kind {
        kNone,      // "kEventNone", an empty key, or a key that names nothing
        kStart,     // "kEventStart": starts with the world
        kCollision, // "kEventCollision": a contact of the owner
        kAnyButton, // "kEventButton": any component-action control
        kButton,    // "kButton-<name>-<index>"
        kSwitch,    // "kSwitch-<name>-<index>"
        kSwipe,     // "kSwipe-<name>-<index>"
    };
    Kind kind = kNone;
    std::string name;
    int index = 0;

    /// The parts of `key`; an unknown kind or a malformed control key is kNone (and logged).
    static QNEventKey parse(const std::string& key);
    /// The model class of the control a control key names ("" for other kinds).
    const char* controlClass() const;
};

class QNEventComponent : public QNComponent {
public:
    /// Removes this component's input subscriptions.
    ~QNEventComponent() override;

    const QNEventKey& eventKey() const { return m_eventKey; }
    /// Whether `sender` (a control's node carrying its model, or the model itself) is the control
    /// the event key names: same kind of control, same name.
    bool isEventControl(cocos2d::CCObject* sender) const;

protected:
    /// Parses `key`. Control keys subscribe the start and stop callbacks with the world's input
    /// controller: a button or switch of index 0 starts on control-pressed and stops on
    /// control-released, any other index the other way round; a swipe of index 0-3 starts on
    /// swipe left, right, up or down. The other kinds are only recorded: each component decides
    /// what start, collision and any-button mean for it.
    void subscribeEvent(const std::string& key);
    /// Calls eventStarted on every control-pressed from any control, and, when `withStop`,
    /// eventStopped on every control-released.
    void subscribeAnyControl(bool withStop);
    /// Calls collided (self, other) on every contact begin of the owner (an asset object).
    void listenForCollisions();
    /// Drops every input subscription made through this base.
    void unsubscribeEvents();

    /// The event's start and stop; nothing by default. `sender` is the control that fired.
    virtual void eventStarted(cocos2d::CCObject* sender) { (void)sender; }
    virtual void eventStopped(cocos2d::CCObject* sender) { (void)sender; }
    /// A contact of the owner began; nothing by default.
    virtual void collided(QNPObject* self, QNPObject* other) { (void)self, (void)other; }

private:
    void subscribe(int actionId, bool start, bool filtered);

    QNEventKey m_eventKey;
    // The controller forgets one subscription of a target per action and call: the most any
    // action got is how many calls it takes.
    std::map<int, int> m_perAction;
    QNPInputController* m_input = nullptr; // retained while subscribed: unsubscribing needs it
};
