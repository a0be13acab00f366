/*
 * For each linker of a section, finds the runtime objects built for its two models. The second
 * object is then either reparented onto the first, keeping where it is in the world, or the two
 * physics bodies are joined by a revolute joint. Linkers with missing models or objects, objects
 * already gone, self-links and links that would form a parent cycle are skipped and change
 * nothing. Objects are matched by tag, so each created object must carry its model id as its tag
 * before linking.
 */
#include "world/QNSectionLinkers.h"

#include <cmath>

#include <box2d/box2d.h>

#include "framework/CCAffineTransform.h"
#include "objects/QNPObject.h"
#include "shell/QNPInputController.h"
#include "world/QNModelLevelSection.h"
#include "world/QNModelLinker.h"

using namespace cocos2d;

namespace {

bool finite(float v) {
    return std::isfinite(v);
}

bool finiteTransform(const CCAffineTransform& t) {
    return finite(t.a) && finite(t.b) && finite(t.c) && finite(t.d) && finite(t.tx) && finite(t.ty);
}

/// The last runtime object among `created` tagged with `model`'s id.
QNPObject* findCreated(const std::vector<CCNode*>& created, QNModel* model) {
    // The scan never stops early, so when two nodes share a tag the later one wins.
    QNPObject* found = nullptr;
    for (CCNode* node : created)
        if (auto* object = dynamic_cast<QNPObject*>(node))
            if (object->getTag() == (int)model->id()) found = object;
    return found;
}

/// Destroyed, or already taken out of the world (deleted behind the view while its section was
/// still being built).
bool isGone(QNPObject* object) {
    return object->state() == QNPObject::kStateDestroyed || !object->getParent();
}

bool isAncestorOf(CCNode* node, CCNode* descendant) {
    // The walk starts at descendant itself, so a node counts as its own ancestor.
    for (CCNode* n = descendant; n; n = n->getParent())
        if (n == node) return true;
    return false;
}

/// Hangs `rider` on `carrier`, keeping where it is in the world. False, with nothing changed,
/// when the relative transform cannot be expressed (a carrier scaled to nothing).
bool attach(QNPObject* rider, QNPObject* carrier) {
    // The rider's world transform followed by the inverse of the carrier's gives the rider's
    // transform in the carrier's space.
    const CCAffineTransform relative = CCAffineTransformConcat(
        rider->nodeToWorldTransform(), CCAffineTransformInvert(carrier->nodeToWorldTransform()));
    if (!finiteTransform(relative)) return false;
    // Retained across the removal so the rider is not freed when its old parent lets go; the
    // release comes after the carrier holds it.
    rider->retain();
    rider->removeFromParentAndCleanup(false);
    // The framework has no additional transform: the relative one becomes the rider's own.
    rider->setPosition(CCPoint(relative.tx, relative.ty));
    // Rotation comes from the first column and scales from the column lengths, so any skew is not
    // kept. Example: a = 0, b = 1 gives -90 degrees.
    rider->setRotation(std::atan2(-relative.b, relative.a) * QNPObject::kRadiansToDegrees);
    rider->setScaleX(std::sqrt(relative.a * relative.a + relative.b * relative.b));
    rider->setScaleY(std::sqrt(relative.c * relative.c + relative.d * relative.d));
    carrier->addChild(rider);
    rider->release();
    auto* asset = dynamic_cast<QNPObjectAsset*>(rider);
    // Labels are never marked attached, even when they are assets.
    if (asset && !rider->hasKind(QNPObject::kKindLabel)) asset->setAttached(true);
    return true;
}

bool ridesOnItsPartner(QNPObject* object) {
    auto* asset = dynamic_cast<QNPObjectAsset*>(object);
    return object->hasKind(QNPObject::kKindLabel) || (asset && asset->isFixedMover()) || object->isSpawning();
}

void makeMotor(QNModelLinker* linker, QNPObject* objectA, QNPObject* objectB, b2World* physics,
               QNPInputController* input) {
    // Box2D does not allow creating joints while the world is locked inside a step, so the link is
    // dropped then.
    if (!physics || physics->IsLocked()) return;
    for (QNPObject* object : {objectA, objectB})
        if (auto* asset = dynamic_cast<QNPObjectAsset*>(object))
            if (!asset->body()) asset->createBody(physics, false);
    b2Body* bodyA = objectA->body();
    b2Body* bodyB = objectB->body();
    // A revolute joint needs two distinct bodies; an object that still has no body leaves the pair
    // unjoined.
    if (!bodyA || !bodyB || bodyA == bodyB) return;
    const CCPoint anchorPoint = objectB->gameLayerPosition();
    // The anchor is the second object's game-layer position, converted from points to physics
    // units.
    const b2Vec2 anchor(anchorPoint.x * QNPObject::kPhysicsScale, anchorPoint.y * QNPObject::kPhysicsScale);
    if (!anchor.IsValid()) return;
    b2RevoluteJointDef def;
    def.Initialize(bodyA, bodyB, anchor);
    const float torque = linker->torque();
    def.maxMotorTorque = finite(torque) ? torque : 0.0f;
    const float speed = finite(linker->speed()) ? linker->speed() : 0.0f;
    // Button-driven motors start enabled at speed 0 and are left to the input controller; others
    // run at the negated linker speed, so speed 2 gives a motorSpeed of -2 radians per second.
    if (linker->buttonActivated()) {
        def.enableMotor = true;
    } else {
        def.enableMotor = speed != 0.0f;
        def.motorSpeed = -speed;
    }
    auto* joint = static_cast<b2RevoluteJoint*>(physics->CreateJoint(&def));
    if (linker->buttonActivated() && input) input->addMotorJoint(joint, linker);
    CCLog("Created motor at: %f %f", anchorPoint.x, anchorPoint.y);
}

} // namespace

namespace qn {

void linkSectionObjects(QNModelLevelSection* section, const std::vector<CCNode*>& created, b2World* physics,
                        QNPInputController* input) {
    if (!section) return;
    // Null linkers and linkers missing either model are skipped.
    for (QNModelLinker* linker : section->childLinkers()) {
        QNModel* a = linker ? linker->objectA() : nullptr;
        QNModel* b = linker ? linker->objectB() : nullptr;
        if (!a || !b) continue;
        QNPObject* objectA = findCreated(created, a);
        QNPObject* objectB = findCreated(created, b);
        if (!objectA || !objectB) {
            // A powerup that failed its appearance draw takes what hangs on it along; the fixed
            // step removes it like any destroyed object, joints and all.
            if (a->hasClassName("QNModelObjectAssetPowerup") && !objectA && objectB && !isGone(objectB))
                objectB->setState(QNPObject::kStateDestroyed);
            continue;
        }
        if (isGone(objectA) || isGone(objectB)) continue;
        if (objectA == objectB) {
            CCLog("[QNPScreenScene] - linker %u links an object to itself; skipped", linker->id());
            continue;
        }
        if (ridesOnItsPartner(objectB)) {
            // If A already hangs somewhere below B, making B A's child would create a parent
            // cycle.
            if (isAncestorOf(objectB, objectA)) {
                CCLog("[QNPScreenScene] - linker %u would hang an object below itself; skipped", linker->id());
                continue;
            }
            if (!attach(objectB, objectA))
                CCLog("[QNPScreenScene] - linker %u: no usable transform to attach by; skipped", linker->id());
            continue;
        }
        makeMotor(linker, objectA, objectB, physics, input);
    }
}

} // namespace qn
