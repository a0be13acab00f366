#include "world/QNSectionStreamer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <box2d/box2d.h>

#include "framework/CCDirector.h"
#include "framework/CCMenu.h"
#include "model/QNPAttributeBoolean.h"
#include "navigation/QNModelObjectButton.h"
#include "navigation/QNPNavigationController.h"
#include "objects/QNModelObject.h"
#include "objects/QNModelObjectGroup.h"
#include "objects/QNPGameplayParameters.h"
#include "objects/QNPObject.h"
#include "objects/QNPObjectFactory.h"
#include "objects/QNPObjectGroup.h"
#include "world/QNModelLevelSection.h"
#include "world/QNPGameFieldCamera.h"
#include "world/QNPScreenScene.h"
#include "world/QNSectionLinkers.h"
#include "world/QNWorldButton.h"

using namespace cocos2d;

namespace {

constexpr float kPi = 3.14159265358979f;
/// Deletion margins used for the box when their check is switched off (-1).
constexpr float kDisabledMargin = -1.0f;
constexpr float kDefaultSidesMargin = 550.0f;
constexpr float kDefaultBackMargin = 300.0f;
/// Extent (points) given to bounding boxes that have none, for the deletion check.
constexpr float kSmallestExtent = 1.0f;
/// Z-order of a spawned object that has no spawner to take it from.
constexpr int kUnspawnedZOrder = 1000;
/// The queue is stepped at most this often in one go; a real world finishes long before.
constexpr int kMaxQueueSteps = 1000000;

bool finite(float v) {
    return std::isfinite(v);
}

bool finiteTransform(const CCAffineTransform& t) {
    return finite(t.a) && finite(t.b) && finite(t.c) && finite(t.d) && finite(t.tx) && finite(t.ty);
}

/// atan(numerator / denominator) in degrees, without the division: a turn beyond a quarter folds
/// back into [-90, 90] as the quotient's sign makes it, a zero denominator gives +-90 by the
/// numerator's sign, and 0 / 0 gives 0 rather than no number.
float foldedArcTangent(float numerator, float denominator) {
    if (denominator < 0.0f) {
        numerator = -numerator;
        denominator = -denominator;
    }
    if (numerator == 0.0f && denominator == 0.0f) return 0.0f;
    return std::atan2(numerator, denominator) * QNPObject::kRadiansToDegrees;
}

/// The direction of travel scaled by `distance`.
CCPoint alongDirection(float distance) {
    const CCPoint dir = QNPGameplayParameters::shared()->directionVector();
    return CCPoint(dir.x * distance, dir.y * distance);
}

} // namespace

QNSectionStreamer::QNSectionStreamer(QNPScreenScene& world) : m_world(world) {}

QNSectionStreamer::~QNSectionStreamer() {
    clearQueue();
    for (QNModelLevelSection* section : m_sections) section->release();
    m_sections.clear();
}

bool QNSectionStreamer::isHidden(QNModel* model) {
    auto* hidden = model ? dynamic_cast<QNPAttributeBoolean*>(model->attributeNamed("Hidden")) : nullptr;
    return hidden && hidden->value();
}

// ----- The world's sections --------------------------------------------------------------------

void QNSectionStreamer::loadSections(int worldId) {
    for (QNModelLevelSection* section : m_sections) section->release();
    m_sections = QNModelLevelSection::sectionsOfWorld(worldId);
    for (QNModelLevelSection* section : m_sections) section->retain();
    m_widthlessReported.clear();
}

QNModelLevelSection* QNSectionStreamer::sectionWithId(int id) const {
    for (QNModelLevelSection* section : m_sections)
        if ((int)section->id() == id) return section;
    return nullptr;
}

void QNSectionStreamer::coolDownSections() {
    for (QNModelLevelSection* section : m_sections)
        if (section->cooldownCounter() > 0) section->setCooldownCounter(section->cooldownCounter() - 1);
}

// ----- Cursor and look-ahead -------------------------------------------------------------------

void QNSectionStreamer::resetCursor() {
    m_lookAhead = kInitialLookAhead;
    m_cursor = 0.0f;
}

void QNSectionStreamer::streamAhead(float distance) {
    m_lookAhead += distance;
    if (m_cursor >= m_lookAhead) return;
    QNModelLevelSection* section = chooseSection(m_cursor);
    if (!section) return; // retried on the next step
    m_cursor += placeSection(section, m_cursor);
}

bool QNSectionStreamer::hasUsableWidth(QNModelLevelSection* section) {
    const float width = section->width();
    if (width > 0.0f && finite(width)) return true;
    // The cursor would never pass it: it would be placed again at the same distance every step.
    if (m_widthlessReported.insert(section->id()).second)
        CCLog("[QNPScreenScene] - level section %u has no width; never placed", section->id());
    return false;
}

// ----- Placing and building sections ------------------------------------------------------------

float QNSectionStreamer::placeSection(QNModelLevelSection* section, float distance) {
    if (!section) return 0.0f;
    CCLog("add level section: %u", section->id());
    section->setPlacedStartDistance(distance);
    Placement placement;
    placement.offset = alongDirection(distance);
    placement.section = section;
    section->retain();
    m_queue.push_back(std::move(placement));
    return section->width();
}

void QNSectionStreamer::placeAtCursor(QNModelLevelSection* section) {
    m_cursor += placeSection(section, m_cursor);
}

QNModelLevelSection* QNSectionStreamer::chooseSection(float distance) {
    std::vector<QNModelLevelSection*> candidates;
    auto eligible = [this, distance](QNModelLevelSection* s) {
        if (s->isInitSection() || s->isMuted()) return false;
        const bool inRange = s->isSolo() || (s->startDistance() <= distance &&
                                             (s->endDistance() < 0.0f || distance < s->endDistance()));
        return inRange && hasUsableWidth(s);
    };
    for (QNModelLevelSection* section : m_sections)
        if (eligible(section) && section->cooldownCounter() <= 0) candidates.push_back(section);
    if (candidates.empty())
        for (QNModelLevelSection* section : m_sections)
            if (eligible(section)) candidates.push_back(section);
    if (candidates.empty()) return nullptr;
    QNModelLevelSection* chosen = candidates[(std::size_t)(std::rand() % (int)candidates.size())];
    const float cooldown = chosen->playCooldown();
    chosen->setCooldownCounter(finite(cooldown) ? (int)std::max(-1e9f, std::min(cooldown, 1e9f)) : 0);
    return chosen;
}

bool QNSectionStreamer::stepCreationQueue() {
    if (m_queue.empty()) return true;
    Placement& record = m_queue.front();
    const auto& children = record.section->children();
    const int count = (int)children.size();
    int processed = 0;
    while (record.nextChild + processed < count && processed < kCreationBatch) {
        QNModel* child = children[(std::size_t)(record.nextChild + processed)];
        ++processed;
        if (child && !isHidden(child)) buildChild(record, child);
    }
    // A full batch waits for its next turn even when it used up the children.
    if (processed < kCreationBatch) {
        Placement finished = std::move(record);
        m_queue.erase(m_queue.begin());
        finishPlacement(finished);
        return true;
    }
    // A batch done: this section waits behind the others.
    record.nextChild += kCreationBatch;
    Placement moved = std::move(record);
    m_queue.erase(m_queue.begin());
    m_queue.push_back(std::move(moved));
    return false;
}

void QNSectionStreamer::buildChild(Placement& placement, QNModel* child) {
    QNPGameFieldCamera* layer = m_world.gameLayer();
    if (!layer) return;
    auto* placed = dynamic_cast<QNModelObject*>(child);
    const int depth = placed ? placed->depth() : 0;
    CCNode* built = nullptr;
    if (child->hasClassName("QNModelObjectButton")) {
        // A tap goes to the world as a tap on one of its screen's buttons would.
        CCMenu* menu = qn::createWorldButtonMenu(dynamic_cast<QNModelObjectButton*>(child), placement.offset,
                                                 &m_world, menu_selector(QNPScreen::buttonTapped));
        if (!menu) return;
        layer->addChild(menu, depth);
        built = menu;
    } else if (child->hasClassName("QNModelObjectGroup")) {
        // Groups keep their node where it is; their members carry the section's offset.
        QNPObjectGroup* group = QNPObjectGroup::create(dynamic_cast<QNModelObjectGroup*>(child));
        if (!group) return;
        group->setSectionOffset(placement.offset);
        layer->addChild(group, depth);
        group->setGameLayer(layer);
        built = group;
    } else if (child->hasClassName("QNModelObjectLabel")) {
        // Labels have no body: placed, tagged and shown as they are. The label sits at the
        // section's origin; its text plays the model's own position (and animation) from there.
        QNPObject* label = ::createObject(child);
        if (!label) return;
        label->setPosition(placement.offset);
        label->setTag((int)child->id());
        layer->addChild(label, depth);
        label->setGameLayer(layer);
        label->update(0.0f);
        built = label;
    } else {
        built = createObject(child, (int)placement.section->id(), placement.offset, true);
    }
    if (!built) return;
    built->retain();
    placement.created.push_back(built);
}

void QNSectionStreamer::buildQueued(const char* line) {
    for (int step = 0; step < kMaxQueueSteps; ++step) {
        CCLog("%s", line);
        if (stepCreationQueue()) break;
    }
}

void QNSectionStreamer::finishPlacement(Placement& placement) {
    qn::linkSectionObjects(placement.section, placement.created, m_world.physicsWorld(),
                           m_world.inputController());
    for (CCNode* node : placement.created) node->release();
    placement.created.clear();
    if (placement.section) placement.section->release();
    placement.section = nullptr;
}

void QNSectionStreamer::clearQueue() {
    for (Placement& placement : m_queue) {
        for (CCNode* node : placement.created) node->release();
        if (placement.section) placement.section->release();
    }
    m_queue.clear();
}

// ----- Objects -----------------------------------------------------------------------------------

QNPObject* QNSectionStreamer::createObject(QNModel* model, int sectionId, const CCPoint& offset,
                                           bool startFilter) {
    QNPGameFieldCamera* layer = m_world.gameLayer();
    b2World* physics = m_world.physicsWorld();
    if (!model || !layer) return nullptr;
    QNPObject* object = ::createObject(model);
    if (!object) return nullptr;
    if (startFilter && object->hasKind(QNPObject::kKindCharacter) &&
        sectionId != QNPNavigationController::sharedController()->startSection()) {
        // Characters exist only in the section the world starts from.
        object->setState(QNPObject::kStateDestroyed);
        return nullptr;
    }
    auto* placed = dynamic_cast<QNModelObject*>(model);
    object->setSpawning(placed && placed->hasSpawner());
    auto* asset = dynamic_cast<QNPObjectAsset*>(object);
    if (asset) asset->setSectionIndex(sectionId);
    // Placements lay sections along the direction, so the offset's projection is where this
    // object's placement starts.
    const CCPoint dir = QNPGameplayParameters::shared()->directionVector();
    const float placedDistance = offset.x * dir.x + offset.y * dir.y;
    if (asset && finite(placedDistance)) asset->setPlacedDistance(placedDistance);
    const CCPoint authored = placed ? placed->position() : CCPointZero;
    CCPoint position(authored.x + offset.x, authored.y + offset.y);
    if (!finite(position.x) || !finite(position.y)) position = CCPointZero;
    object->setPosition(position);
    object->setTag((int)model->id());
    layer->addChild(object, placed ? placed->depth() : 0);
    object->setGameLayer(layer);
    if (asset && physics && !physics->IsLocked()) asset->createBody(physics, true);
    object->update(0.0f);
    if (object->hasKind(QNPObject::kKindMirror)) m_world.addMirror(object);
    return object;
}

QNPObject* QNSectionStreamer::createTeleportedObject(QNModel* model, QNPObject* teleport) {
    QNPGameFieldCamera* layer = m_world.gameLayer();
    b2World* physics = m_world.physicsWorld();
    if (!model || !layer) return nullptr;
    QNPObject* object = ::createObject(model);
    if (!object) return nullptr;
    auto* placed = dynamic_cast<QNModelObject*>(model);
    object->setPosition(CCPointZero);
    layer->addChild(object, placed ? placed->depth() : 0);
    if (teleport) {
        // The teleport's transform in game-layer space, so a teleport carried by another object
        // sends its copies to where it is seen.
        const CCAffineTransform there =
            CCAffineTransformConcat(teleport->nodeToWorldTransform(), layer->worldToNodeTransform());
        const CCAffineTransform t = CCAffineTransformConcat(object->nodeToParentTransform(), there);
        if (finiteTransform(t)) {
            object->setPosition(CCPoint(t.tx, t.ty));
            object->setRotation(t.d != 0.0f ? foldedArcTangent(-t.b, t.a) : foldedArcTangent(t.c, t.d));
            object->setScaleX(std::sqrt(t.a * t.a + t.b * t.b));
            object->setScaleY(std::sqrt(t.c * t.c + t.d * t.d));
        } else {
            CCLog("[QNPScreenScene] - teleport %d has no usable transform; copy left at the origin",
                  teleport->getTag());
        }
    }
    object->setGameLayer(layer);
    if (auto* asset = dynamic_cast<QNPObjectAsset*>(object))
        if (physics && !physics->IsLocked()) asset->createBody(physics, true);
    object->update(0.0f);
    return object;
}

bool QNSectionStreamer::addSpawned(QNPObject* object, QNPObject* spawner) {
    QNPGameFieldCamera* layer = m_world.gameLayer();
    b2World* physics = m_world.physicsWorld();
    if (!object || !layer) return false;
    int z = kUnspawnedZOrder;
    if (spawner) {
        const CCAffineTransform t =
            CCAffineTransformConcat(spawner->nodeToWorldTransform(), layer->worldToNodeTransform());
        if (!finite(t.tx) || !finite(t.ty)) return false;
        object->setPosition(CCPoint(t.tx, t.ty));
        object->setRotation(std::atan2(-t.b, t.a) * QNPObject::kRadiansToDegrees);
        object->setScaleX(std::sqrt(t.a * t.a + t.b * t.b));
        object->setScaleY(std::sqrt(t.c * t.c + t.d * t.d));
        z = object->getZOrder();
        CCNode* parent = spawner->getParent();
        if (parent && parent != layer) z += parent->getZOrder();
    }
    layer->addChild(object, z);
    object->setGameLayer(layer);
    if (auto* asset = dynamic_cast<QNPObjectAsset*>(object))
        if (physics && !physics->IsLocked()) asset->createBody(physics, true);
    return true;
}

void QNSectionStreamer::checkDeletion(QNPObject* object) {
    if (!object || !m_world.gameLayer()) return;
    const int kind = object->kind();
    if (kind & QNPObject::kKindBackground) return;
    if ((kind & QNPObject::kKindCharacter) && object->state() != QNPObject::kStateDying) return;
    if ((kind & QNPObject::kKindPowerup) && object->state() == QNPObject::kStatePowerupActive) return;
    if (CCArray* children = object->getChildren())
        for (CCObject* child : children->data())
            if (auto* powerup = dynamic_cast<QNPObject*>(child))
                if (powerup->hasKind(QNPObject::kKindPowerup) &&
                    powerup->state() == QNPObject::kStatePowerupActive)
                    return;
    if (isOutOfView(object->boundingBox())) object->setState(QNPObject::kStateDestroyed);
}

bool QNSectionStreamer::isMenuOutOfView(CCNode* menu) const {
    CCRect bounds;
    if (!qn::isWorldButtonMenu(menu) || !qn::worldButtonMenuBounds(menu, bounds)) return false;
    return isOutOfView(bounds);
}

bool QNSectionStreamer::isOutOfView(const CCRect& box) const {
    QNPGameFieldCamera* layer = m_world.gameLayer();
    if (!layer) return false;
    QNPGameplayParameters* parameters = QNPGameplayParameters::shared();
    const float theta = parameters->gameAngleDirection * kPi / 180.0f;
    float sides = parameters->verticalViewMargin, back = parameters->horizontalViewMargin;
    const bool sidesOn = sides != kDisabledMargin, backOn = back != kDisabledMargin;
    if (!sidesOn) sides = kDefaultSidesMargin;
    if (!backOn) back = kDefaultBackMargin;
    if (!sidesOn && !backOn) return false;

    // The deletion box around the view, turned with the direction of travel, in layer space.
    const CCSize win = CCDirector::sharedDirector()->getWinSize();
    const CCPoint c(win.width / 2, win.height / 2);
    const float w = back + win.width / 2, h = sides + win.height / 2;
    const CCPoint layerPosition = layer->getPosition();
    const float cr = std::cos(-theta), sr = std::sin(-theta);
    const CCPoint local[4] = {CCPoint(w, -h), CCPoint(-w, -h), CCPoint(-w, h), CCPoint(w, h)};
    CCPoint k[4];
    for (int i = 0; i < 4; ++i)
        k[i] = CCPoint(c.x + local[i].x * cr - local[i].y * sr - layerPosition.x,
                       c.y + local[i].x * sr + local[i].y * cr - layerPosition.y);

    // Edges 0 and 2 are the sides, edge 1 the back; the front edge never deletes.
    const CCPoint m(box.getMidX(), box.getMidY());
    // A box without extent is measured as a point-sized one, so its segment keeps a direction.
    const float bw = std::max(box.size.width, kSmallestExtent), bh = std::max(box.size.height, kSmallestExtent);
    for (int i = 0; i < 3; ++i) {
        if ((i == 1 && !backOn) || (i != 1 && !sidesOn)) continue;
        const float a = -theta - kPi / 2 - (float)i * kPi / 2;
        const CCPoint p1(m.x + std::cos(a) * bw / 2, m.y + std::sin(a) * bh / 2);
        const CCPoint p2(m.x - std::cos(a) * bw / 2, m.y - std::sin(a) * bh / 2);
        const CCPoint e1 = k[i], e2 = k[i + 1];
        // p1 + t (p2 - p1) on the edge's line; beyond the segment's far end means wholly outside.
        const float sx = p2.x - p1.x, sy = p2.y - p1.y, ex = e2.x - e1.x, ey = e2.y - e1.y;
        const float denominator = sx * ey - sy * ex;
        if (std::fabs(denominator) < 1e-9f) continue;
        const float t = ((e1.x - p1.x) * ey - (e1.y - p1.y) * ex) / denominator;
        if (finite(t) && t > 1.0f) return true;
    }
    return false;
}
