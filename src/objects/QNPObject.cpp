/*
 * Ties cocos nodes to Box2D bodies for the runtime objects of a level, and implements the object
 * built from a placed asset. An object is linked to its body by storing its pointer in the user
 * data of the body and of each fixture. Destroying a body clears those pointers at once, but while
 * the world is stepping the actual DestroyBody waits in a shared list, flushed later by
 * destroyDeferredBodies. QNPObject::update applies a pending state, then updates components and
 * children, drops children that reached the destroyed state, and sets visibility. QNPObjectAsset
 * sets itself up from its model and makes a static body from the model's collision shape. Each
 * update it syncs node and body, fades a looping sound by distance through installable hooks, and
 * shows the lowest-keyed animation layer.
 */
#include "objects/QNPObject.h"

#include <algorithm>
#include <cmath>

#include "framework/CCDirector.h"
#include "model/QNModelComponent.h"
#include "objects/QNComponent.h"
#include "objects/QNModelAsset.h"
#include "objects/QNModelObject.h"
#include "objects/QNModelPolygon.h"
#include "objects/QNObjectEnvironment.h"
#include "objects/QNPGameplayParameters.h"
#include "presentation/QNPAnimationObject.h"

using namespace cocos2d;

namespace {

/// Bodies whose objects went away while their world was stepping.
struct DeferredBody {
    b2World* world;
    b2Body* body;
};
// Created on first use and shared by all worlds. Entries leave the list when their world is
// flushed or destroyed.
std::vector<DeferredBody>& deferredBodies() {
    static std::vector<DeferredBody> list;
    return list;
}

/// Destroys `body` after telling the objects on the other side of its joints.
void destroyNow(b2World* world, b2Body* body) {
    // The joints are copied first because DestroyJoint unlinks each edge from the body's joint
    // list while it is being walked. The object on the other end is told before each joint goes.
    // By the time DestroyBody runs, no joints are left on the body.
    std::vector<b2Joint*> joints;
    for (b2JointEdge* edge = body->GetJointList(); edge; edge = edge->next) joints.push_back(edge->joint);
    for (b2Joint* joint : joints) {
        b2Body* other = joint->GetBodyA() == body ? joint->GetBodyB() : joint->GetBodyA();
        if (QNPObject* object = QNPObject::fromBody(other)) object->jointWillBeDestroyed(joint);
        world->DestroyJoint(joint);
    }
    world->DestroyBody(body);
}

// Falls back to 1136×640 when there is no director or its size is not positive; a NaN size also
// fails the test.
CCSize windowSize() {
    CCDirector* director = CCDirector::sharedDirectorIfExists();
    CCSize size = director ? director->getWinSize() : CCSize();
    if (!(size.width > 0 && size.height > 0)) size = CCSize(1136.0f, 640.0f);
    return size;
}

bool finite(float v) {
    return std::isfinite(v);
}

/// Starts a node playing from its beginning (composite animations restart their clock).
void play(CCNode* node) {
    // Other kinds of node are left as they are; only the visibility set by callers changes.
    if (auto* animation = dynamic_cast<QNPAnimationObject*>(node)) animation->restart();
}

/// Children of `node`, retained until the returned guard goes.
struct ChildSnapshot {
    // Each child is retained, so it outlives op() even if op() removes it from `node`. The
    // matching release happens in the destructor.
    explicit ChildSnapshot(CCNode* node) {
        for (CCObject* child : node->getChildren()->data()) {
            child->retain();
            nodes.push_back(static_cast<CCNode*>(child));
        }
    }
    ~ChildSnapshot() {
        for (CCNode* child : nodes) child->release();
    }
    std::vector<CCNode*> nodes;
};

} // namespace

// ----- QNPObject ---------------------------------------------------------------------------------

QNPObject* QNPObject::fromBody(const b2Body* body) {
    // After the user data has been cleared to 0, this yields nullptr, which is how callbacks
    // recognise a body whose object has gone.
    return body ? reinterpret_cast<QNPObject*>(const_cast<b2Body*>(body)->GetUserData().pointer) : nullptr;
}

QNPObject* QNPObject::fromFixture(const b2Fixture* fixture) {
    return fixture ? reinterpret_cast<QNPObject*>(const_cast<b2Fixture*>(fixture)->GetUserData().pointer)
                   : nullptr;
}

// Each object still holding a body is told, and its link is cleared, so nothing left over resolves
// to it. Deferred entries for this world are dropped rather than destroyed, since the world frees
// those bodies itself. Their user data is already 0, so the loop skips them.
void QNPObject::worldWillBeDestroyed(b2World* world) {
    if (!world) return;
    for (b2Body* body = world->GetBodyList(); body; body = body->GetNext()) {
        if (QNPObject* object = fromBody(body)) {
            object->bodyWillBeDestroyed(body);
            body->GetUserData().pointer = 0;
        }
    }
    auto& list = deferredBodies();
    list.erase(
        std::remove_if(list.begin(), list.end(), [world](const DeferredBody& d) { return d.world == world; }),
        list.end());
}

// Does nothing while `world` is locked. This world's entries are moved out of the shared list
// before any body is destroyed. The list is therefore not changed while it is walked, and entries
// belonging to other worlds stay queued.
void QNPObject::destroyDeferredBodies(b2World* world) {
    if (!world || world->IsLocked()) return;
    auto& list = deferredBodies();
    if (list.empty()) return;
    std::vector<DeferredBody> mine;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const DeferredBody& d) {
                                  if (d.world != world) return false;
                                  mine.push_back(d);
                                  return true;
                              }),
               list.end());
    for (const DeferredBody& d : mine) destroyNow(world, d.body);
}

// The body and its fixtures are unlinked first, so contacts still reported in the current step see
// no object. A locked world queues the body. Otherwise earlier deferred bodies of the same world
// are destroyed first, then this one.
void QNPObject::destroyExtraBody(b2Body* body) {
    if (!body) return;
    body->GetUserData().pointer = 0;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) f->GetUserData().pointer = 0;
    b2World* world = body->GetWorld();
    if (world->IsLocked()) {
        deferredBodies().push_back({world, body});
        return;
    }
    destroyDeferredBodies(world);
    destroyNow(world, body);
}

QNPObject::QNPObject() = default;

// Components are detached before being released, so one still held elsewhere no longer points at
// this object.
QNPObject::~QNPObject() {
    destroyBody();
    for (QNComponent* component : m_components) {
        component->setOwner(nullptr);
        component->release();
    }
    m_components.clear();
}

void QNPObject::destroyBody() {
    if (!m_body) return;
    // m_body is cleared before the destruction starts, so a second call returns early.
    b2Body* body = m_body;
    m_body = nullptr;
    // From here on contact callbacks and ray casts no longer see this object.
    destroyExtraBody(body);
}

// Links the body and the fixtures it has now; fixtures created later carry no object. Passing
// nullptr forgets the previous body without destroying it.
void QNPObject::adoptBody(b2Body* body) {
    m_body = body;
    if (!body) return;
    body->GetUserData().pointer = reinterpret_cast<uintptr_t>(this);
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        f->GetUserData().pointer = reinterpret_cast<uintptr_t>(this);
    }
}

// Unlike update, it does not check that a child is still attached before calling op(). Children
// that are not QNPObjects are skipped.
void QNPObject::forEachChildObject(const std::function<void(QNPObject*)>& op) {
    if (getChildrenCount() == 0) return;
    ChildSnapshot snapshot(this);
    for (CCNode* child : snapshot.nodes) {
        if (auto* object = dynamic_cast<QNPObject*>(child)) op(object);
    }
}

// Duplicates are not checked. Each added component is retained once and released in the
// destructor.
void QNPObject::addComponent(QNComponent* component) {
    if (!component) return;
    component->setOwner(this);
    component->retain();
    m_components.push_back(component);
}

void QNPObject::update(float dt) {
    // The pending state is reset before setState runs, so setState can queue another state for the
    // next update.
    if (m_pendingState != -1) {
        const int state = m_pendingState;
        m_pendingState = -1;
        setState(state);
    }
    // Indexing keeps the loop valid if a component adds components while it updates.
    for (std::size_t i = 0; i < m_components.size(); ++i) m_components[i]->update(dt);
    if (getChildrenCount() > 0) {
        // Children may remove themselves or others while they update: walk a retained copy. A
        // nested update of this same object (unusual) walks a copy of its own.
        std::vector<CCNode*> local;
        // The outermost walk reuses m_walk and m_doomed to avoid allocating on every update;
        // nested walks use locals.
        std::vector<CCNode*>& walk = m_walking ? local : m_walk;
        const bool outer = !m_walking;
        m_walking = true;
        walk.clear();
        for (CCObject* child : getChildren()->data()) {
            child->retain();
            walk.push_back(static_cast<CCNode*>(child));
        }
        std::vector<QNPObject*> doomedLocal;
        std::vector<QNPObject*>& doomed = outer ? m_doomed : doomedLocal;
        doomed.clear();
        for (CCNode* child : walk) {
            // A child that an earlier sibling removed is still retained but is no longer ours, so
            // it is skipped.
            if (child->getParent() != this) continue;
            child->update(dt);
            auto* object = dynamic_cast<QNPObject*>(child);
            if (object && object->state() == kStateDestroyed) doomed.push_back(object);
        }
        // Destroyed children are removed only after the walk, and only if they are still attached,
        // because one may already have been removed.
        for (QNPObject* object : doomed) {
            if (object->getParent() == this) removeChild(object, true);
        }
        doomed.clear();
        for (CCNode* child : walk) child->release();
        walk.clear();
        if (outer) m_walking = false;
    }
    setVisible(isOnScreen());
}

void QNPObject::postPhysicsUpdate() {
    for (std::size_t i = 0; i < m_components.size(); ++i) m_components[i]->postPhysicsUpdate();
}

void QNPObject::setState(int state) {
    m_state = state;
    for (std::size_t i = 0; i < m_components.size(); ++i) m_components[i]->ownerStateChanged();
}

// Adds only the direct parent's position, without its rotation or scale. For example, a child at
// (10,0) under a parent at (100,50) gives (110,50).
CCPoint QNPObject::gameLayerPosition() const {
    CCPoint p = getPosition();
    CCNode* parent = getParent();
    if (parent && parent != m_gameLayer) p = p + parent->getPosition();
    return p;
}

// A fixed 100×100 box around the game-layer position, whatever the node's content. Position
// (200,100) gives the rect (150,50,100,100).
CCRect QNPObject::boundingBox() {
    const CCPoint p = gameLayerPosition();
    return CCRect(p.x - 50.0f, p.y - 50.0f, 100.0f, 100.0f);
}

// Only the first fixture counts. The box stays all zero when there is no body or the body has no
// fixture.
b2AABB QNPObject::fixtureBounds() {
    b2AABB box;
    box.lowerBound.SetZero();
    box.upperBound.SetZero();
    if (!m_body || !m_body->GetFixtureList()) return box;
    // Computed from the shape, so it also works for bodies that are not in the broad phase.
    m_body->GetFixtureList()->GetShape()->ComputeAABB(&box, m_body->GetTransform(), 0);
    return box;
}

// The last child with a positive tag decides first: if it is visible, the object counts as on
// screen. Without a game layer the object is always on screen. Otherwise the view is the window
// moved by the layer offset and widened by the margins. Layer (-500,0), margins 100 and 50, and a
// 1136×640 window give the view (400,-50,1336,740).
bool QNPObject::isOnScreen() {
    CCNode* decisive = nullptr;
    for (CCObject* o : getChildren()->data()) {
        auto* child = static_cast<CCNode*>(o);
        if (child->getTag() > 0) decisive = child;
    }
    if (decisive && decisive->isVisible()) return true;
    if (!m_gameLayer) return true;
    const QNPGameplayParameters* p = QNPGameplayParameters::shared();
    const float mx = p->horizontalViewMargin, my = p->verticalViewMargin;
    const CCSize win = windowSize();
    const CCPoint layer = m_gameLayer->getPosition();
    const CCRect view(-layer.x - mx, -layer.y - my, win.width + 2 * mx, win.height + 2 * my);
    return view.intersectsRect(boundingBox());
}

// ----- QNPObjectAsset ----------------------------------------------------------------------------

namespace {
QNPObjectAsset::SoundHooks& hooks() {
    static QNPObjectAsset::SoundHooks h;
    return h;
}
} // namespace

void QNPObjectAsset::setSoundHooks(const SoundHooks& h) {
    // Replaces every hook at once; any hook left empty in `h` disables that operation.
    hooks() = h;
}

const QNPObjectAsset::SoundHooks& QNPObjectAsset::soundHooks() {
    return hooks();
}

int QNPObjectAsset::playSound(QNModel* sound) {
    // -1 is the "no sound" id that stopSound and the loop-sound code test for.
    if (!sound || !hooks().playEffect) return -1;
    return hooks().playEffect(sound);
}

void QNPObjectAsset::stopSound(int id) {
    if (id != -1 && hooks().stop) hooks().stop(id);
}

// Returns an autoreleased object, or nullptr for a null model.
QNPObjectAsset* QNPObjectAsset::create(QNModelObject* model) {
    if (!model) return nullptr;
    auto* object = new QNPObjectAsset(model);
    object->autorelease();
    return object;
}

// The model is retained for the object's lifetime. The loop sound and the components come only
// from asset objects that have an asset.
QNPObjectAsset::QNPObjectAsset(QNModelObject* model) : m_model(model) {
    CC_SAFE_RETAIN(m_model);
    m_parameters = QNPGameplayParameters::shared();
    if (!model) return;
    setPosition(model->position(0, 0));
    setRotation(model->rotation(0, 0));
    const CCPoint scale = model->scale(0, 0);
    setScaleX(scale.x);
    setScaleY(scale.y);
    QNModelObjectAsset* assetObject = dynamic_cast<QNModelObjectAsset*>(model);
    m_loopSound = assetObject ? assetObject->loopSound() : nullptr;
    QNModelAsset* asset = assetObject ? assetObject->asset() : nullptr;
    if (asset) {
        // Kinds without a runtime component are skipped.
        for (QNModelComponent* child : asset->components()) {
            addComponent(createComponent(child));
        }
    }
}

QNPObjectAsset::~QNPObjectAsset() {
    // Entering the destroyed state here fires the destruction listeners of an object that never
    // got there before it was freed.
    if (m_state != kStateDestroyed) setState(kStateDestroyed);
    stopLoopSound();
    m_listeners.clear();
    for (auto& entry : m_layers) entry.second->release();
    m_layers.clear();
    for (CCNode* node : m_attachedNodes) node->release();
    m_attachedNodes.clear();
    CC_SAFE_RELEASE(m_model);
}

QNModel* QNPObjectAsset::model() const {
    return m_model;
}

QNModelObjectAsset* QNPObjectAsset::assetObjectModel() const {
    return dynamic_cast<QNModelObjectAsset*>(m_model);
}

void QNPObjectAsset::update(float dt) {
    QNPObject::update(dt);
    // The loop sound is updated even when the object has no body.
    updateLoopSound(dt);
    if (!m_body) return;
    updateBodySteps(dt);
}

// The offset from the characters' mean position, projected onto the direction vector. With
// position (300,0), mean (100,0) and direction (1,0) this gives 200; an object behind the mean
// gives a negative value.
float QNPObjectAsset::signedDistance() const {
    const CCPoint mean = QNObjectEnvironment::current()->charactersMeanPosition();
    const CCPoint dir = m_parameters->directionVector();
    const CCPoint d = gameLayerPosition() - mean;
    return d.x * dir.x + d.y * dir.y;
}

void QNPObjectAsset::updateLoopSound(float dt) {
    if (!m_loopSound || !m_gameLayer) return;
    const SoundHooks& h = hooks();
    // The level falls linearly to 0 at the reach. A window 1136 wide gives a reach of 868, so a
    // distance of 434 gives a level of 0.5.
    const float reach = 300.0f + windowSize().width / 2.0f;
    const float d = std::fabs(signedDistance());
    float level = d > reach ? 0.0f : 1.0f - d / reach;
    // With no living character the sound fades from its current volume by dt, which is 1 per
    // second.
    if (!QNObjectEnvironment::current()->hasLivingCharacter()) {
        const float current = (m_loopSoundId != -1 && h.volume) ? h.volume(m_loopSoundId) : 0.0f;
        level = std::max(0.0f, current - dt);
    }
    if (m_loopSoundId == -1) {
        // A loop is only started while the object is active; it stops once the level reaches 0.
        if (level > 0.0f && m_state == kStateActive && h.startLoop) m_loopSoundId = h.startLoop(m_loopSound);
    } else if (level <= 0.0f) {
        stopLoopSound();
    }
    if (m_loopSoundId != -1 && h.setVolume) h.setVolume(m_loopSoundId, level);
}

void QNPObjectAsset::stopLoopSound() {
    if (m_loopSoundId == -1) return;
    if (hooks().stop) hooks().stop(m_loopSoundId);
    m_loopSoundId = -1;
}

void QNPObjectAsset::updateBodySteps(float dt) {
    // m_body is checked again after wakeUp. Body work is skipped while the world steps.
    if (!m_awake && wakeUpDistance() > signedDistance()) wakeUp();
    if (!m_body) return;
    b2World* world = m_body->GetWorld();
    if (world->IsLocked()) return;

    // In sleep mode 1 the object freezes once it has travelled past the sleep distance. Nothing
    // here clears m_sleeping again.
    if (!m_sleeping && m_sleepMode == 1 && m_travelled > sleepDistance()) m_sleeping = true;
    if (m_sleeping) {
        m_body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
        m_body->SetAngularVelocity(0.0f);
    }

    if (m_attached) {
        // The node's transform in game-layer space goes to the body.
        CCNode* parent = getParent();
        CCPoint p = getPosition();
        float rotation = getRotation();
        if (parent && m_gameLayer && parent != m_gameLayer) {
            // Going through world space applies every parent's transform. The rotations of the
            // parents up to the game layer are added to the node's own.
            p = m_gameLayer->convertToNodeSpace(parent->convertToWorldSpace(p));
            for (CCNode* n = parent; n && n != m_gameLayer; n = n->getParent()) rotation += n->getRotation();
        }
        const b2Vec2 position(p.x * kPhysicsScale, p.y * kPhysicsScale);
        const float angle = -rotation * kDegreesToRadians;
        // Non-finite values leave the body where it was.
        if (finite(position.x) && finite(position.y) && finite(angle)) m_body->SetTransform(position, angle);
    } else {
        if (m_moving && m_awake && !m_sleeping) {
            // The stored velocity is rotated by the node's rotation. At 90 degrees a velocity of
            // (1,0) becomes (0,-1).
            const float a = -getRotation() * kDegreesToRadians;
            const float c = std::cos(a), s = std::sin(a);
            const CCPoint v(m_linearVelocity.x * c - m_linearVelocity.y * s,
                            m_linearVelocity.x * s + m_linearVelocity.y * c);
            const float speed =
                std::sqrt(m_linearVelocity.x * m_linearVelocity.x + m_linearVelocity.y * m_linearVelocity.y);
            // A velocity of (3,4) over dt 0.1 adds 5 × 0.1 × 32 = 16 to m_travelled.
            m_travelled += dt * speed * 32.0f;
            const b2Vec2 bodyVelocity(v.x * kPhysicsScale * 32.0f, v.y * kPhysicsScale * 32.0f);
            if (finite(bodyVelocity.x) && finite(bodyVelocity.y)) m_body->SetLinearVelocity(bodyVelocity);
            if (finite(m_angularVelocity)) m_body->SetAngularVelocity(m_angularVelocity / 32.0f);
        }
        // Without attachment the body leads and the node follows it.
        const b2Vec2& bp = m_body->GetPosition();
        setPosition(ccp(bp.x * kPointsPerMetre, bp.y * kPointsPerMetre));
        setRotation(-m_body->GetAngle() * kRadiansToDegrees);
    }

    const b2Vec2 v = m_body->GetLinearVelocity();
    const float factor = m_parameters->velocityFactor;
    // Applied on every update, so a factor below 1 compounds: two updates at 0.5 leave a quarter
    // of the velocity.
    if (finite(factor)) m_body->SetLinearVelocity(b2Vec2(v.x * factor, v.y * factor));

    // A kill recorded earlier becomes the dying state here, outside the world step.
    if (m_killed) {
        m_killed = false;
        setState(kStateDying);
    }
}

void QNPObjectAsset::setState(int state) {
    QNPObject::setState(state);
    // Components hear of the change first. Any state other than active silences the loop.
    if (state != kStateActive) stopLoopSound();
    if (state == kStateDying) {
        forEachChildObject([](QNPObject* child) { child->setState(kStateDying); });
    } else if (state == kStateDestroyed) {
        // The list is swapped out, so each destruction listener runs once. Contact listeners are
        // dropped with it, and callbacks may add listeners without those being called.
        std::vector<ListenerEntry> listeners;
        listeners.swap(m_listeners);
        for (const ListenerEntry& entry : listeners) {
            if (entry.kind == kListenerDestroyed && entry.callback) entry.callback(this, nullptr);
        }
    }
}

void QNPObjectAsset::setVisible(bool visible) {
    QNPObject::setVisible(visible);
    if (m_activeLayer) m_activeLayer->setVisible(visible);
}

// No body is made when the world is locked, when a scale is zero or not finite, or when the model
// has no usable shape. A non-solid object with destroy type 0 and no velocity also gets none when
// m_moving is set, m_spawning is not, and `mayOmit` is true. The body is static and placed at the
// node's position in its parent's space. Its fixture is a sensor unless the object is solid, and
// it collides with every category.
void QNPObjectAsset::createBody(b2World* world, bool mayOmit) {
    if (!world || m_body) return;
    if (world->IsLocked()) {
        CCLog("[QNPObjectAsset] - no body while the physics world is stepping");
        return;
    }
    const float sx = getScaleX(), sy = getScaleY();
    if (sx == 0.0f || sy == 0.0f || !finite(sx) || !finite(sy)) return;
    if (!m_solid && m_destroyType == 0) {
        const bool still =
            m_linearVelocity.x == 0.0f && m_linearVelocity.y == 0.0f && m_angularVelocity == 0.0f;
        if (still && m_moving && !m_spawning && mayOmit) return; // a pure decoration
    }
    QNModelObjectAsset* objectModel = assetObjectModel();
    QNModelPolygon* shape = objectModel ? objectModel->collisionShape() : nullptr;
    if (!shape || shape->isEmpty()) return;
    QNFixtureDef fixture = shape->toFixtureDef(sx, sy);
    if (!fixture.hasShape()) return;

    b2BodyDef bodyDef;
    bodyDef.type = b2_staticBody;
    const CCAffineTransform& t = nodeToParentTransform();
    bodyDef.position.Set(t.tx * kPhysicsScale, t.ty * kPhysicsScale);
    bodyDef.angle = -getRotation() * kDegreesToRadians;
    if (!finite(bodyDef.position.x) || !finite(bodyDef.position.y) || !finite(bodyDef.angle)) return;

    fixture.def.density = 0.1f;
    fixture.def.friction = finite(m_parameters->friction) ? m_parameters->friction : 0.2f;
    fixture.def.restitution = finite(m_parameters->restitution) ? m_parameters->restitution : 0.0f;
    fixture.def.isSensor = !m_solid;
    fixture.def.filter.categoryBits = 1;
    fixture.def.filter.maskBits = 0xFFFF;
    fixture.def.filter.groupIndex = 0;

    b2Body* body = world->CreateBody(&bodyDef);
    body->CreateFixture(&fixture.def);
    body->SetSleepingAllowed(false);
    adoptBody(body);
}

void QNPObjectAsset::beginContact(QNPObject* other, b2Contact*, bool) {
    // Most objects only carry destruction listeners (a character standing on them): no copy for
    // those, as every landing comes through here.
    if (std::none_of(m_listeners.begin(), m_listeners.end(),
                     [](const ListenerEntry& e) { return e.kind == kListenerContact; }))
        return;
    // A listener may add or remove listeners: call a copy.
    const std::vector<ListenerEntry> listeners = m_listeners;
    for (const ListenerEntry& entry : listeners) {
        // Each contact listener receives this object and the one it touched.
        if (entry.kind == kListenerContact && entry.callback) entry.callback(this, other);
    }
}

// The current speed is kept and (x,y) is used as its direction without normalising. With speed 5,
// (0,1) gives (0,5), and a non-unit vector scales the speed. A zero velocity stays zero.
void QNPObjectAsset::setDirection(float x, float y) {
    const float speed =
        std::sqrt(m_linearVelocity.x * m_linearVelocity.x + m_linearVelocity.y * m_linearVelocity.y);
    m_linearVelocity = ccp(x * speed, y * speed);
}

void QNPObjectAsset::addListener(int kind, const void* target, Listener callback) {
    // The same target and callback may be added more than once.
    m_listeners.push_back({kind, target, std::move(callback)});
}

void QNPObjectAsset::removeListeners(const void* target) {
    // Removes every listener of `target`, whatever its kind.
    m_listeners.erase(std::remove_if(m_listeners.begin(), m_listeners.end(),
                                     [target](const ListenerEntry& e) { return e.target == target; }),
                      m_listeners.end());
}

// Restarts and shows `node`. nullptr only clears the active layer.
void QNPObjectAsset::showLayer(CCNode* node, int key) {
    m_activeLayer = node;
    m_activeLayerKey = key;
    if (node) {
        play(node);
        node->setVisible(true);
    }
}

// A node already present under any key is ignored. Otherwise it is retained once and reparented
// without cleanup. A key lower than or equal to the active one takes over; a higher key is added
// hidden. For example, with key 2 active, adding key 1 hides the old layer and shows the new one,
// while adding key 3 only adds it hidden.
void QNPObjectAsset::addAnimationLayer(int key, CCNode* node) {
    if (!node) return;
    for (const auto& entry : m_layers) {
        if (entry.second == node) return;
    }
    node->retain();
    if (node->getParent()) node->removeFromParentAndCleanup(false);
    addChild(node);
    m_layers.insert({key, node}); // after the entries of the same key
    if (!m_activeLayer) {
        showLayer(node, key);
    } else if (key > m_activeLayerKey) {
        node->setVisible(false);
    } else {
        m_activeLayer->setVisible(false);
        showLayer(node, key);
    }
    // Re-applies this object's visibility to whichever layer is now active.
    setVisible(isVisible());
}

// Looks under `key` first, taking the last match, then under any key. A node that is not found is
// left alone and not released. With layers {1:a, 1:b, 3:c} and a active, removing a shows b.
void QNPObjectAsset::removeAnimationLayer(int key, CCNode* node) {
    if (!node) return;
    auto found = m_layers.end();
    auto range = m_layers.equal_range(key);
    for (auto it = range.first; it != range.second; ++it) {
        if (it->second == node) found = it;
    }
    if (found == m_layers.end()) {
        for (auto it = m_layers.begin(); it != m_layers.end(); ++it) {
            if (it->second == node) found = it;
        }
    }
    if (found == m_layers.end()) return;
    m_layers.erase(found);
    if (node->getParent() == this) removeChild(node, false);
    if (node == m_activeLayer) {
        m_activeLayer = nullptr;
        m_activeLayerKey = -1;
        // The lowest key left takes over, its last-added node first.
        if (!m_layers.empty()) {
            const int next = m_layers.begin()->first;
            auto last = std::prev(m_layers.upper_bound(next));
            showLayer(last->second, next);
            setVisible(isVisible());
        }
    }
    // Balances the retain taken in addAnimationLayer.
    node->release();
}

// The set prevents a node from being attached twice. Each node is retained once, restarted and
// shown.
void QNPObjectAsset::attachNode(CCNode* node) {
    if (!node || m_attachedNodes.count(node)) return;
    node->retain();
    if (node->getParent()) node->removeFromParentAndCleanup(false);
    addChild(node);
    play(node);
    node->setVisible(true);
    m_attachedNodes.insert(node);
}

void QNPObjectAsset::detachNode(CCNode* node) {
    auto it = m_attachedNodes.find(node);
    if (it == m_attachedNodes.end()) return;
    m_attachedNodes.erase(it);
    // Removed without cleanup. The release balances the retain taken in attachNode.
    if (node->getParent() == this) removeChild(node, false);
    node->release();
}
