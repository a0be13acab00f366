/*
 * Moves qualifying physics objects along a model's list of points, which are offsets from the
 * path's position. Each update first captures the objects in the game layer within the search
 * radius: it turns off their gravity and enabling, marks them captured and listens for their
 * destruction. It then steers each captured body toward its current target. follow moves the
 * target on at each arrival, loops, reverses or lets go at the end, and lets go of objects that
 * stray too far. letGo restores gravity, kind and enabling, and releaseAll lets go of everything
 * on reset, death and destruction.
 */
#include "objects/QNPObjectAssetPath.h"

#include <algorithm>
#include <cmath>

#include "framework/CCArray.h"
#include "objects/QNModelSpecialAssets.h"

using namespace cocos2d;

namespace {
constexpr float kBoxHalf = 20.0f;   // half the box around the path's position
constexpr float kPointHalf = 5.0f;  // half the box around each point
} // namespace

QNPObjectAssetPath* QNPObjectAssetPath::create(QNModelObjectAssetPath* model) {
    if (!model) return nullptr;
    auto* object = new QNPObjectAssetPath(model);
    object->autorelease();
    return object;
}

QNPObjectAssetPath::QNPObjectAssetPath(QNModelObjectAssetPath* model) : QNPObjectAsset(model), m_pathModel(model) {
    setKind(kKindLogic);
}

QNPObjectAssetPath::~QNPObjectAssetPath() {
    releaseAll();
}

// Blends the current velocity toward a full-speed heading by the attraction. Example: velocity
// (10, 0), a target straight up, speed 20 and attraction 0.25 give (7.5, 5).
b2Vec2 QNPObjectAssetPath::steer(const b2Vec2& velocity, const CCPoint& from, const CCPoint& target, float speed,
                                 float attraction) {
    const float dx = target.x - from.x, dy = target.y - from.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    b2Vec2 d(0.0f, 0.0f);
    // A target at the object's own position has no direction, so only the damped current velocity
    // remains.
    if (length > 0.0f && std::isfinite(length)) d.Set(dx / length, dy / length);
    b2Vec2 v(velocity.x * (1.0f - attraction) + d.x * speed * attraction,
             velocity.y * (1.0f - attraction) + d.y * speed * attraction);
    // A non-finite result stops the body instead of being written.
    if (!v.IsValid()) v.SetZero();
    return v;
}

CCPoint QNPObjectAssetPath::pointAt(int index) const {
    const std::vector<CCPoint>& points = m_pathModel->points();
    // index must lie in 0..count-1, and follow only calls it with such an index.
    return gameLayerPosition() + points[(std::size_t)index];
}

CCRect QNPObjectAssetPath::boundingBox() {
    const CCPoint p = gameLayerPosition();
    // Example: a path at (100, 100) with one point at offset (50, 0) unions the 40x40 box at (80,
    // 80) with the 10x10 box at (145, 95), giving x 80..155 and y 80..120.
    CCRect box(p.x - kBoxHalf, p.y - kBoxHalf, 2 * kBoxHalf, 2 * kBoxHalf);
    for (const CCPoint& offset : m_pathModel->points()) {
        const CCPoint q = p + offset;
        box = box.unionWithRect(CCRect(q.x - kPointHalf, q.y - kPointHalf, 2 * kPointHalf, 2 * kPointHalf));
    }
    return box;
}

void QNPObjectAssetPath::setState(int state) {
    QNPObjectAsset::setState(state);
    // A dying or destroyed path lets go of every object it holds.
    if (state == kStateDying || state == kStateDestroyed) releaseAll();
}

void QNPObjectAssetPath::reset() {
    QNPObjectAsset::reset();
    releaseAll();
}

void QNPObjectAssetPath::releaseAll() {
    std::vector<Captured> captured;
    // The list is swapped out first, so m_captured is already empty while objects are let go and
    // the loop walks a list nothing else changes.
    captured.swap(m_captured);
    for (Captured& entry : captured)
        if (entry.object) letGo(entry, false);
}

void QNPObjectAssetPath::letGo(Captured& entry, bool stop) {
    QNPObjectAsset* object = entry.object;
    entry.object = nullptr;
    object->removeListeners(this);
    // Only the captured bit is cleared, so the object's other kinds stay.
    object->setKind(object->kind() & ~kKindCaptured);
    object->setEnabled(true);
    if (b2Body* body = object->body()) {
        body->SetGravityScale(entry.gravityScale);
        // stop is set at the end of a one-way path when the model does not keep velocity.
        if (stop) body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
    }
}

void QNPObjectAssetPath::dropEntryOf(QNPObject* object) {
    // Inside update, entries are only nulled, because erasing would shift the vector that update
    // is indexing; update's own sweep removes them afterwards.
    for (Captured& entry : m_captured)
        if (entry.object == object) entry.object = nullptr;
    if (!m_updating)
        m_captured.erase(std::remove_if(m_captured.begin(), m_captured.end(),
                                        [](const Captured& e) { return e.object == nullptr; }),
                         m_captured.end());
}

bool QNPObjectAssetPath::qualifies(QNPObjectAsset* object) const {
    if (object == this || !object->body()) return false;
    if (object->state() == kStateDying || object->state() == kStateDestroyed) return false;
    // Another path's object, and the sensors that carry level logic, are not for taking.
    if (object->kind() & (kKindCaptured | kKindLogic | kKindTeleport)) return false;
    switch (m_pathModel->filter()) {
    case QNModelObjectAssetPath::kFilterCharacters:
        if (!object->hasKind(kKindCharacter)) return false;
        break;
    case QNModelObjectAssetPath::kFilterAssets: {
        if (!object->hasKind(kKindUnit)) return false;
        const int wanted = m_pathModel->assetId();
        if (wanted != QNModelObjectAssetPath::kAnyAsset) {
            QNModelObjectAsset* placed = object->assetObjectModel();
            QNModelAsset* asset = placed ? placed->asset() : nullptr;
            if (!asset || (int)asset->id() != wanted) return false;
        }
        break;
    }
    default:
        break;
    }
    // Distance is measured between game-layer positions, and an object exactly at the search
    // radius still qualifies.
    return object->gameLayerPosition().getDistance(gameLayerPosition()) <= m_pathModel->searchRadius();
}

void QNPObjectAssetPath::capture() {
    if (!m_gameLayer || !m_gameLayer->getChildren()) return;
    // Over a copy: nothing here changes the children, but an object may be removed meanwhile by
    // a listener.
    std::vector<QNPObjectAsset*> candidates;
    for (CCObject* child : m_gameLayer->getChildren()->data())
        if (auto* object = dynamic_cast<QNPObjectAsset*>(child)) candidates.push_back(object);
    for (QNPObjectAsset* object : candidates) {
        if (!qualifies(object)) continue;
        b2Body* body = object->body();
        // An entry starts at index 0, moving forward and targeting the path's own position, with
        // the body's gravity scale saved for letGo.
        Captured entry{object, 0, gameLayerPosition(), +1, body->GetGravityScale()};
        body->SetGravityScale(0.0f);
        object->addListener(kListenerDestroyed, this, [this](QNPObject* self, QNPObject*) { dropEntryOf(self); });
        object->setKind(object->kind() | kKindCaptured);
        // The object stays disabled while captured, and letGo enables it again.
        object->setEnabled(false);
        m_captured.push_back(entry);
    }
}

void QNPObjectAssetPath::update(float dt) {
    QNPObjectAsset::update(dt);
    // A dying or destroyed path neither captures nor moves anything.
    if (m_state == kStateDying || m_state == kStateDestroyed) return;
    capture();
    m_updating = true;
    for (std::size_t i = 0; i < m_captured.size(); ++i) {
        Captured& entry = m_captured[i];
        // Dying objects are skipped but stay captured until they are destroyed or released.
        if (!entry.object || entry.object->state() == kStateDying) continue;
        follow(m_captured[i]);
    }
    m_updating = false;
    // Entries nulled by letGo in follow, or by dropEntryOf during the loop, are removed here.
    m_captured.erase(std::remove_if(m_captured.begin(), m_captured.end(),
                                    [](const Captured& e) { return e.object == nullptr; }),
                     m_captured.end());
}

bool QNPObjectAssetPath::follow(Captured& entry) {
    QNPObjectAsset* object = entry.object;
    b2Body* body = object->body();
    if (!body) {
        letGo(entry, false);
        return false;
    }
    const CCPoint position = object->gameLayerPosition();
    // attractionForce is a percentage: 25 gives k = 0.25, so each update moves the velocity a
    // quarter of the way toward the full-speed heading.
    const float k = m_pathModel->attractionForce() / 100.0f;
    const b2Vec2 velocity = steer(body->GetLinearVelocity(), position, entry.target, m_pathModel->speed(), k);
    body->SetLinearVelocity(velocity);
    if (m_pathModel->followsImageDirection()) {
        const float angle = body->GetAngle();
        b2Vec2 facing(std::cos(angle), std::sin(angle));
        // When moving backwards with flipped images, the body faces along its reversed x axis.
        if (entry.direction < 0 && m_pathModel->flipsImage()) facing = -facing;
        const float speed = velocity.Length();
        if (speed > 0.0f) {
            const b2Vec2 u(velocity.x / speed, velocity.y / speed);
            // This is the signed angle from the facing to the heading, in [-pi, pi], and the
            // angular velocity is proportional to it, so the body turns the short way.
            const float turn = std::atan2(b2Cross(facing, u), b2Dot(facing, u));
            if (std::isfinite(turn)) body->SetAngularVelocity(kTurnRate * turn);
        }
    }

    const float distance = position.getDistance(entry.target);
    // m_checkEscape is one flag for the whole path: after any object's first arrival, no object is
    // let go for straying. Before that, an object more than kEscapeFactor times searchRadius from
    // its target is released.
    if (m_checkEscape && distance > kEscapeFactor * m_pathModel->searchRadius()) {
        letGo(entry, false);
        return false;
    }
    // The negated test also treats a NaN distance as not arrived.
    if (!(distance < kArrivalDistance)) return true;

    m_checkEscape = false;
    const int count = (int)m_pathModel->points().size();
    // Example with 3 points, moving forward: the first arrival is at the path's position with
    // index 0. Arrivals then target points 0, 1 and 2 as index becomes 1, 2 and 3, and the arrival
    // at point 2 with index 3 is the end.
    const bool pastEnd = entry.direction > 0 ? entry.index >= count : entry.index <= 0;
    if (pastEnd) {
        switch (m_pathModel->playMode()) {
        case QNModelObjectAssetPath::kPlayModeLoop:
            // Back to the start; a path without points holds the object where it is.
            if (count == 0) return true;
            entry.index = 0;
            entry.target = pointAt(0);
            // Box2D refuses SetTransform while the world is stepping, and in that case only the
            // target changes.
            if (!body->GetWorld()->IsLocked()) {
                const CCPoint start = gameLayerPosition();
                body->SetTransform(b2Vec2(start.x * kPhysicsScale, start.y * kPhysicsScale), body->GetAngle());
            }
            return true;
        case QNModelObjectAssetPath::kPlayModePingPong:
            if (count == 0) return true;
            // After reversing, index still equals count, so the next arrival retargets the last
            // point before moving on to earlier ones.
            entry.direction = -entry.direction;
            if (m_pathModel->followsImageDirection() && m_pathModel->flipsImage())
                object->setScaleX(-object->getScaleX());
            return true;
        default:
            // At the end of a one-way path the object is released, and its body is stopped unless
            // the model keeps velocity.
            letGo(entry, !m_pathModel->keepsVelocity());
            return false;
        }
    }
    if (entry.direction > 0) {
        entry.target = pointAt(entry.index);
        ++entry.index;
    } else {
        --entry.index;
        entry.target = pointAt(entry.index);
    }
    return true;
}
