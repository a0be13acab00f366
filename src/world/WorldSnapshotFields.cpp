/*
 * Registers the snapshot providers that report the running world: whether it is paused, the score
 * records, game over, lives left, counts of live objects by kind, and each character's position
 * and movement. Each provider looks up the world through the navigation controller when it writes.
 * Outside a world it writes a neutral value: false, null, zero counts or an empty array. The
 * helpers in the anonymous namespace are shared by those providers and keep no state. Nothing is
 * reported until registerWorldSnapshotFields has been called.
 */
#include "world/WorldSnapshotFields.h"

#include <box2d/box2d.h>

#include "framework/CCArray.h"
#include "model/QNModelCompound.h"
#include "model/QNModelController.h"
#include "navigation/QNPNavigationController.h"
#include "objects/QNComponentSlide.h"
#include "objects/QNModelComponentHealth.h"
#include "objects/QNPObjectAssetCharacter.h"
#include "objects/QNPObject.h"
#include "shell/QNPInputController.h"
#include "shell/Snapshot.h"
#include "world/QNPGameFieldCamera.h"
#include "world/QNPScreenScene.h"
#include "world/QNScoreRecords.h"

using namespace cocos2d;

namespace qn {
namespace {

// Null when no world layer is shown, which is why every provider below tests the result before
// using it.
QNPScreenScene* runningWorld() {
    return QNPNavigationController::sharedController()->worldLayer();
}

/// The health model whose lives the running world counts (QNPScreenScene::livesHealth), else the
/// selected character asset's; none outside a world.
QNModelComponentHealth* selectedCharacterHealth() {
    QNPScreenScene* world = runningWorld();
    // Without an input controller no lives are reported, even if a health model exists.
    if (!world || !world->inputController()) return nullptr;
    // The world's own health model wins; if livesHealth is null or not a health component, the
    // cast yields null and the character asset is tried instead.
    if (auto* health = dynamic_cast<QNModelComponentHealth*>(world->livesHealth()))
        return health;
    const auto& assets =
        QNModelController::sharedModelController()->modelListOfClass("QNModelAssetCharacter");
    const int index = world->selectedCharacterIndex();
    // Guards the list index: with two character assets, index 2 or -1 gives null rather than
    // reading past the list.
    if (index < 0 || index >= (int)assets.size()) return nullptr;
    // An asset that is not a compound model, or that has no health component, also gives null.
    auto* asset = dynamic_cast<QNModelCompound*>(assets[(std::size_t)index]);
    return asset ? dynamic_cast<QNModelComponentHealth*>(asset->componentOfClass("QNModelComponentHealth"))
                 : nullptr;
}

// Writes `name: {current, best, total}` from one score item.
void writeItem(JsonWriter& json, const char* name, const QNScoreItem& item) {
    json.key(name).beginObject();
    json.key("current").value(item.current);
    json.key("best").value(item.best);
    json.key("total").value(item.total);
    json.endObject();
}

// Writes an unnamed object, so the caller must write the key first, as the "scores" provider does.
void writeRecord(JsonWriter& json, const QNScoreRecord& record) {
    json.beginObject();
    writeItem(json, "distance", record.distance);
    writeItem(json, "points", record.points);
    writeItem(json, "coins", record.coins);
    json.endObject();
}

/// The snapshot's name of each kind bit, in the order the snapshot lists them.
struct KindName {
    const char* name;
    int kind;
};
// This order fixes both the key order in the "objects" field and the index into the per-kind
// counters.
constexpr KindName kKindNames[] = {
    {"character", QNPObject::kKindCharacter}, {"unit", QNPObject::kKindUnit},
    {"powerup", QNPObject::kKindPowerup},     {"background", QNPObject::kKindBackground},
    {"spawned", QNPObject::kKindSpawned},     {"effect", QNPObject::kKindEffect},
    {"label", QNPObject::kKindLabel},         {"logic", QNPObject::kKindLogic},
    {"teleport", QNPObject::kKindTeleport},   {"captured", QNPObject::kKindCaptured},
    {"group", QNPObject::kKindGroup},         {"mirror", QNPObject::kKindMirror},
};
constexpr std::size_t kKindCount = sizeof(kKindNames) / sizeof(kKindNames[0]);

/// Counts the live objects below `node`: `total`, and each under every kind bit it has.
void countObjects(CCNode* node, long& total, long (&byKind)[kKindCount]) {
    // A null node, or a node without children, ends the recursion.
    CCArray* children = node ? node->getChildren() : nullptr;
    if (!children) return;
    for (CCObject* child : children->data()) {
        auto* childNode = static_cast<CCNode*>(child);
        if (auto* object = dynamic_cast<QNPObject*>(childNode)) {
            // Destroyed objects are not counted, but the recursion below still visits their
            // children, so a destroyed object with two live children adds 2 to `total`.
            if (object->state() != QNPObject::kStateDestroyed) {
                ++total;
                for (std::size_t i = 0; i < kKindCount; ++i)
                    if (object->hasKind(kKindNames[i].kind)) ++byKind[i];
            }
        }
        // Descends into every child, not only objects, so objects nested under plain nodes are
        // counted too.
        countObjects(childNode, total, byKind);
    }
}

} // namespace

void registerWorldSnapshotFields() {
    Snapshot::addProvider("paused", [](JsonWriter& json) {
        QNPScreenScene* world = runningWorld();
        json.value(world ? world->isPaused() : false);
    });
    Snapshot::addProvider("scores", [](JsonWriter& json) {
        json.beginObject();
        json.key("world");
        // Reads the record of the current world's key, then reads the record keyed by the empty
        // string for "global".
        writeRecord(json, scoreRecord(QNPNavigationController::sharedController()->worldKey()));
        json.key("global");
        writeRecord(json, scoreRecord(""));
        json.endObject();
    });
    Snapshot::addProvider("gameOver", [](JsonWriter& json) {
        QNPScreenScene* world = runningWorld();
        json.value(world ? world->isGameOver() : false);
    });
    Snapshot::addProvider("lives", [](JsonWriter& json) {
        if (QNModelComponentHealth* health = selectedCharacterHealth())
            json.value(health->remainingLives());
        else
            json.null();
    });
    Snapshot::addProvider("objects", [](JsonWriter& json) {
        long total = 0;
        // Zero-initialised, so with no world the field is `total: 0` with every kind at 0.
        long byKind[kKindCount] = {0};
        if (QNPScreenScene* world = runningWorld()) countObjects(world->gameLayer(), total, byKind);
        json.beginObject();
        json.key("total").value(static_cast<std::int64_t>(total));
        for (std::size_t i = 0; i < kKindCount; ++i)
            json.key(kKindNames[i].name).value(static_cast<std::int64_t>(byKind[i]));
        json.endObject();
    });
    Snapshot::addProvider("characters", [](JsonWriter& json) {
        json.beginArray();
        QNPScreenScene* world = runningWorld();
        if (world && world->inputController()) {
            // The elements are taken to be QNPObject instances; only characters the input
            // controller holds are listed.
            for (CCObject* element : world->inputController()->characters()->data()) {
                auto* character = static_cast<QNPObject*>(element);
                CCPoint p = character->getPosition();
                // The physics body's position is in metres, so it is scaled to points; a body at
                // (3, 2) reports x = 3 × kPointsPerMetre and y = 2 × kPointsPerMetre. Without a
                // body, the node position stands.
                if (b2Body* body = character->body())
                    p = CCPoint(body->GetPosition().x * QNPObject::kPointsPerMetre,
                                body->GetPosition().y * QNPObject::kPointsPerMetre);
                const int state = character->state();
                json.beginObject();
                json.key("x").value((double)p.x);
                json.key("y").value((double)p.y);
                json.key("state").value(state);
                // A character counts as playing unless it is dying or destroyed.
                json.key("playing").value(state != QNPObject::kStateDying &&
                                          state != QNPObject::kStateDestroyed);
                bool sliding = false;
                // True if any one of its slide components is sliding.
                for (QNComponent* component : character->components())
                    if (auto* slide = dynamic_cast<QNComponentSlide*>(component)) sliding |= slide->isSliding();
                json.key("sliding").value(sliding);
                auto* steered = dynamic_cast<QNPObjectAssetCharacter*>(character);
                // Characters that are not steered assets report a move of (0, 0).
                const CCPoint move = steered ? steered->moveVector() : CCPointZero;
                json.key("move").beginArray().value((double)move.x).value((double)move.y).endArray();
                json.endObject();
            }
        }
        json.endArray();
    });
}

} // namespace qn
