#pragma once
// The base of live behaviour components: owned by one runtime object, stepped with it and told of
// its state changes. A runtime object makes one for each component model of its asset that has a
// runtime class (createComponent) and releases them when it goes.

#include "framework/CCObject.h"

class QNModel;
class QNPObject;

class QNComponent : public cocos2d::CCObject {
public:
    /// Per-frame step with the owner's update; nothing by default.
    void update(float dt) override { (void)dt; }
    /// Reads the model; called once, right after construction.
    virtual void initWithModel(QNModel* model) { (void)model; }
    /// Stores the owner (subclasses build their nodes here). nullptr while the owner is being
    /// destroyed: the old owner must not be touched then.
    virtual void setOwner(QNPObject* owner) { m_owner = owner; }
    /// Called after every setState of the owner.
    virtual void ownerStateChanged() {}
    /// Called at the end of a unit's update, after its body was synced.
    virtual void postPhysicsUpdate() {}
    virtual void setActive(bool active) { m_active = active; }
    virtual bool isActive() const { return m_active; }

    QNPObject* owner() const { return m_owner; }

protected:
    bool m_active = false;
    QNPObject* m_owner = nullptr; // not retained: the owner holds this component
};

/// The live component for a component model, autoreleased and already given the model, or nullptr
/// for kinds without a runtime class (they are skipped). Its owner comes later through setOwner.
QNComponent* createComponent(QNModel* componentModel);
