// The input controller's characters: steering them from actions and answering where they are.

#include <algorithm>
#include <cfloat>
#include <cmath>

#include <box2d/box2d.h>

#include "framework/CCArray.h"
#include "model/QNModelComponent.h"
#include "model/QNModelCompound.h"
#include "model/QNModelController.h"
#include "model/QNPAttributeReference.h"
#include "objects/QNModelObject.h"
#include "objects/QNPObjectAssetCharacter.h"
#include "shell/QNInputActions.h"
#include "shell/QNPInputController.h"
#include "world/QNModelLevelSection.h"

using namespace cocos2d;
using namespace qn;

namespace {

/// The health component of a character's model or of the asset it places.
QNModel* healthOf(QNModel* model) {
    // Only a compound model carries components, so any other model answers nullptr without its
    // "Asset" attribute being looked at.
    auto* compound = dynamic_cast<QNModelCompound*>(model);
    if (!compound) return nullptr;
    // The model's own health component wins; otherwise the compound placed through its "Asset"
    // attribute is searched, and a missing link at any step ends in nullptr.
    if (QNModelComponent* health = compound->componentOfClass("QNModelComponentHealth")) return health;
    if (auto* asset = dynamic_cast<QNPAttributeAsset*>(model->attributeNamed("Asset")))
        if (auto* target = dynamic_cast<QNModelCompound*>(asset->target()))
            return target->componentOfClass("QNModelComponentHealth");
    return nullptr;
}

/// The elements of an array, retained, so a call made on one may remove others from the live
/// array. A game has one character or a few: those are kept inline, so a jump or a turn of the
/// steering costs no heap allocation.
class RetainedSnapshot {
public:
    // Up to kInline (8) elements are copied into the inline array, while a ninth makes the whole
    // list a heap copy; either way m_objects points at the copy, so iteration never touches the
    // live array again.
    explicit RetainedSnapshot(CCArray* array) {
        const std::vector<CCObject*>& list = array->data();
        m_count = list.size();
        if (m_count > kInline) {
            m_heap = list;
            m_objects = m_heap.data();
        } else {
            std::copy(list.begin(), list.end(), m_inline);
            m_objects = m_inline;
        }
        // Each element is retained here and released in the destructor, so it stays alive for the
        // whole walk even if a call removes it from m_characters and the array drops its own
        // retain.
        for (CCObject* object : *this) object->retain();
    }
    ~RetainedSnapshot() {
        for (CCObject* object : *this) object->release();
    }
    // A member-wise copy would release every element twice and leave m_objects pointing into the
    // other instance's storage.
    RetainedSnapshot(const RetainedSnapshot&) = delete;
    RetainedSnapshot& operator=(const RetainedSnapshot&) = delete;
    CCObject* const* begin() const { return m_objects; }
    CCObject* const* end() const { return m_objects + m_count; }

private:
    static constexpr std::size_t kInline = 8;
    CCObject* m_inline[kInline];
    std::vector<CCObject*> m_heap;
    CCObject** m_objects = nullptr;
    std::size_t m_count = 0;
};

} // namespace

// Non-players and dying characters are skipped, and the state is read as each one is reached, so a
// character that begins dying during an earlier call is skipped too.
void QNPInputController::forEachSteerable(const std::function<void(QNPObjectAssetCharacter*)>& call) {
    const RetainedSnapshot characters(m_characters);
    for (CCObject* object : characters) {
        auto* character = dynamic_cast<QNPObjectAssetCharacter*>(object);
        if (character && character->state() != QNPObject::kStateDying) call(character);
    }
}

// A direction id recomputes steering from direction(), the sum of every held direction, not from
// `id` alone, so holding left and right together gives their sum; `pressed` matters only for the
// other cases.
void QNPInputController::steerCharacters(int id, bool pressed) {
    switch (id) {
    case kActionMoveUp:
    case kActionMoveDown:
    case kActionMoveRight:
    case kActionMoveLeft:
        setSteering(direction());
        break;
    case kActionJump:
        // Press and release differ here: a release calls endJump rather than nothing.
        forEachSteerable([pressed](QNPObjectAssetCharacter* c) { pressed ? c->jump() : c->endJump(); });
        break;
    case kActionRotateLeft:
        forEachSteerable([pressed](QNPObjectAssetCharacter* c) { c->setLeanLeft(pressed); });
        break;
    case kActionRotateRight:
        forEachSteerable([pressed](QNPObjectAssetCharacter* c) { c->setLeanRight(pressed); });
        break;
    case kActionShoot:
        forEachSteerable([pressed](QNPObjectAssetCharacter* c) { c->setShooting(pressed); });
        break;
    // Any other id leaves the characters untouched.
    default:
        break;
    }
}

void QNPInputController::setSteering(const CCPoint& vector) {
    forEachSteerable([&vector](QNPObjectAssetCharacter* c) { c->setMoveVector(vector); });
}

void QNPInputController::moveAllBy(float dx, float dy) {
    forEachSteerable([dx, dy](QNPObjectAssetCharacter* c) { c->moveBy(dx, dy); });
}

// Unlike the steering helpers, this reaches dying characters too; non-players get only the node
// position, and the snapshot keeps the loop valid if update(0) removes one.
void QNPInputController::placeAllAt(const CCPoint& point) {
    const RetainedSnapshot characters(m_characters);
    for (CCObject* object : characters) {
        auto* character = static_cast<QNPObject*>(object);
        character->setPosition(point);
        if (auto* player = dynamic_cast<QNPObjectAssetCharacter*>(character))
            player->placeAt(point.x, point.y);
        character->update(0.0f);
    }
}

// Clearing m_expectsCharacters makes hasPlayingCharacter depend on the characters' states from now
// on.
void QNPInputController::addCharacter(QNPObject* character) {
    if (!character || m_characters->containsObject(character)) return;
    m_characters->addObject(character);
    m_expectsCharacters = false;
    // The newcomer takes up the direction already held.
    setSteering(direction());
}

// m_expectsCharacters stays false, so after the last character is removed hasPlayingCharacter
// answers false until reset.
void QNPInputController::removeCharacter(QNPObject* character) {
    if (character) m_characters->removeObject(character);
}

// After reset with no characters this answers true; once one was added, a list where every
// character is dying answers false.
bool QNPInputController::hasPlayingCharacter() const {
    for (CCObject* object : m_characters->data())
        if (static_cast<QNPObject*>(object)->state() != QNPObject::kStateDying) return true;
    return m_expectsCharacters;
}

// Body positions are in metres and are scaled by kPointsPerMetre; node positions are already
// points. Example: live characters at (100, 0) and (300, 200) points give (200, 100).
CCPoint QNPInputController::focusPoint() {
    CCPoint sum;
    int count = 0;
    for (CCObject* object : m_characters->data()) {
        auto* character = static_cast<QNPObject*>(object);
        const int state = character->state();
        if (state == QNPObject::kStateDying || state == QNPObject::kStateDestroyed) continue;
        if (b2Body* body = character->body()) {
            const b2Vec2& p = body->GetPosition();
            sum = sum + CCPoint(p.x * QNPObject::kPointsPerMetre, p.y * QNPObject::kPointsPerMetre);
        } else {
            sum = sum + character->getPosition();
        }
        ++count;
    }
    // With nothing counted, the last focus point is kept, which also avoids dividing by zero.
    if (count > 0) m_focusPoint = CCPoint(sum.x / count, sum.y / count);
    return m_focusPoint;
}

// The empty check matters: without it the FLT_MAX extremes would make a huge inverted rectangle.
// Boxes are in metres and scaled once at the end, e.g. (0,0)-(1,2) and (3,1)-(4,4) give origin
// (0,0), size (4,4) times kPointsPerMetre.
CCRect QNPInputController::charactersRect() const {
    if (m_characters->count() == 0) return CCRect();
    float minX = FLT_MAX, minY = FLT_MAX, maxX = -FLT_MAX, maxY = -FLT_MAX;
    for (CCObject* object : m_characters->data()) {
        const b2AABB box = static_cast<QNPObject*>(object)->fixtureBounds();
        minX = std::min(minX, box.lowerBound.x);
        minY = std::min(minY, box.lowerBound.y);
        maxX = std::max(maxX, box.upperBound.x);
        maxY = std::max(maxY, box.upperBound.y);
    }
    const float k = QNPObject::kPointsPerMetre;
    return CCRect(minX * k, minY * k, (maxX - minX) * k, (maxY - minY) * k);
}

// Only the first character is consulted; healthOf falls back to the asset its model places.
QNModel* QNPInputController::firstCharacterHealth() const {
    if (m_characters->count() == 0) return nullptr;
    return healthOf(static_cast<QNPObject*>(m_characters->objectAtIndex(0))->model());
}

int QNPInputController::firstCharacterZOrder() const {
    if (m_characters->count() == 0) return 0;
    return static_cast<QNPObject*>(m_characters->objectAtIndex(0))->getZOrder();
}

// A body moves by the step times kPhysicsScale with no sign check whatever `lockToward` is, and
// the move is dropped when the result is not finite or the physics world is locked mid-step.
void QNPInputController::shiftAllBy(float dx, float dy, bool lockToward) {
    for (CCObject* object : m_characters->data()) {
        auto* character = static_cast<QNPObject*>(object);
        if (character->state() == QNPObject::kStateDying) continue;
        if (b2Body* body = character->body()) {
            const b2Vec2 p = body->GetPosition();
            const b2Vec2 moved(p.x + dx * QNPObject::kPhysicsScale, p.y + dy * QNPObject::kPhysicsScale);
            if (std::isfinite(moved.x) && std::isfinite(moved.y) && !body->GetWorld()->IsLocked())
                body->SetTransform(moved, body->GetAngle());
            continue;
        }
        const CCPoint p = character->getPosition();
        CCPoint target(p.x + dx, p.y + dy);
        if (!lockToward) {
            // A coordinate stays where it is when the step would take it against its own sign.
            if ((dx > 0 && target.x < p.x) || (dx < 0 && target.x > p.x)) target.x = p.x;
            if ((dy > 0 && target.y < p.y) || (dy < 0 && target.y > p.y)) target.y = p.y;
        }
        character->setPosition(target);
    }
}

// Already-dying characters are set dying again; non-players only get the state. The retained
// snapshot keeps the walk valid if a character leaves the array.
void QNPInputController::killAll() {
    const RetainedSnapshot characters(m_characters);
    for (CCObject* object : characters) {
        auto* character = static_cast<QNPObject*>(object);
        if (auto* player = dynamic_cast<QNPObjectAssetCharacter*>(character)) player->setInvincible(false);
        character->setState(QNPObject::kStateDying);
    }
}

// Motors, subscriptions and spawning listeners are left in place; only characters, held actions
// and the focus point go.
void QNPInputController::reset() {
    m_characters->removeAllObjects();
    m_expectsCharacters = true;
    m_focusPoint = CCPoint();
    m_held.clear();
}

// Reads authored models, not live characters: only children whose class name is exactly
// "QNModelObjectAssetCharacter" in init sections count. Example: one at (0, 0) and one at (100,
// 50) give (50, 25).
CCPoint QNPInputController::characterStartPoint() {
    CCPoint sum;
    int count = 0;
    for (QNModel* model :
         QNModelController::sharedModelController()->modelListOfClass("QNModelLevelSection")) {
        auto* section = dynamic_cast<QNModelLevelSection*>(model);
        if (!section || !section->isInitSection()) continue;
        for (QNModel* child : section->children()) {
            if (!child || child->className() != "QNModelObjectAssetCharacter") continue;
            auto* placed = dynamic_cast<QNModelObject*>(child);
            if (!placed) continue;
            sum = sum + placed->position();
            ++count;
        }
    }
    return count > 0 ? CCPoint(sum.x / count, sum.y / count) : CCPoint();
}
