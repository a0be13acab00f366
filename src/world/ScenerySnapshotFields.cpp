/*
 * Registers two snapshot providers, "backgrounds" and "units", that write the running world's
 * parallax background layers and its live units as JSON arrays. Each provider asks the navigation
 * controller for the world when the snapshot is taken, not when it is registered, and writes an
 * empty array when no world runs. Units are found by walking the game layer's node tree depth
 * first. The fields only appear in snapshots after `registerScenerySnapshotFields` has been
 * called.
 */
#include "world/ScenerySnapshotFields.h"

#include <box2d/box2d.h>

#include "framework/CCArray.h"
#include "model/QNModel.h"
#include "navigation/QNPNavigationController.h"
#include "objects/QNPObject.h"
#include "shell/Snapshot.h"
#include "world/CCParallaxScrollNode.h"
#include "world/QNModelObjectBackground.h"
#include "world/QNPGameFieldCamera.h"
#include "world/QNPObjectBackgroundLayer.h"
#include "world/QNPScreenScene.h"

using namespace cocos2d;

namespace qn {
namespace {

QNPScreenScene* runningWorld() {
    // Null when the navigation controller has no world layer.
    return QNPNavigationController::sharedController()->worldLayer();
}

std::string nameOf(const QNModel* model) {
    // Gives an empty name for a null model.
    return model ? model->displayName() : std::string();
}

/// A layer: its name and "Speed", its position on the game layer, where the view is (the game
/// layer's offset, negated), the distance between two tiles' starts and the strip's length, and
/// each tile's left edge on the screen (in strip order).
void writeLayer(JsonWriter& json, QNPObjectBackgroundLayer* layer, const CCPoint& view) {
    // A layer whose model is not a background model is still written, with an empty name and speed
    // 0.
    auto* model = dynamic_cast<QNModelObjectBackground*>(layer->model());
    json.beginObject();
    json.key("name").value(nameOf(model));
    json.key("speed").value(model ? model->speed() : 0.0f);
    json.key("x").value(layer->getPositionX());
    json.key("y").value(layer->getPositionY());
    json.key("view").beginArray().value(view.x).value(view.y).endArray();
    json.key("step").value(layer->tileStep());
    json.key("length").value(layer->coveredLength());
    json.key("tiles").beginArray();
    CCParallaxScrollNode* strip = layer->scrollNode();
    // A layer with no scroll node, or a strip with no tiles, writes an empty tiles array.
    if (CCArray* tiles = strip ? strip->getChildren() : nullptr)
        for (CCObject* object : tiles->data()) {
            // Converting each tile's origin to world space takes in the strip's scroll and every
            // parent offset, including the game layer's.
            json.value(static_cast<CCNode*>(object)->convertToWorldSpace(CCPointZero).x);
        }
    json.endArray();
    json.endObject();
}

/// Every unit below `node`, depth first.
void writeUnits(JsonWriter& json, CCNode* node) {
    CCArray* children = node ? node->getChildren() : nullptr;
    // Ends the recursion at a null node or a node without children.
    if (!children) return;
    for (CCObject* child : children->data()) {
        auto* object = dynamic_cast<QNPObject*>(child);
        // Destroyed units are left out, but their children are still searched below.
        if (object && object->hasKind(QNPObject::kKindUnit) && object->state() != QNPObject::kStateDestroyed) {
            json.beginObject();
            json.key("name").value(nameOf(object->model()));
            CCPoint p = object->getPosition();
            float angle = 0.0f, w = 0.0f;
            b2Vec2 v(0.0f, 0.0f);
            if (b2Body* body = object->body()) {
                // Box2D keeps positions in metres, so they are scaled to points: a body at x 2.5 m
                // is written as 2.5 × kPointsPerMetre. Without a body the node's position is used,
                // with zero angle and velocities.
                p = CCPoint(body->GetPosition().x * QNPObject::kPointsPerMetre,
                            body->GetPosition().y * QNPObject::kPointsPerMetre);
                // Box2D angles and angular velocities are in radians.
                angle = body->GetAngle();
                v = body->GetLinearVelocity();
                w = body->GetAngularVelocity();
            }
            json.key("x").value(p.x);
            json.key("y").value(p.y);
            json.key("angle").value(angle);
            json.key("vx").value(v.x);
            json.key("vy").value(v.y);
            json.key("spin").value(w);
            json.endObject();
        }
        // Recurses into every child, unit or not, so units nested under other nodes are found too.
        writeUnits(json, static_cast<CCNode*>(child));
    }
}

} // namespace

void registerScenerySnapshotFields() {
    Snapshot::addProvider("backgrounds", [](JsonWriter& json) {
        json.beginArray();
        QNPScreenScene* world = runningWorld();
        if (CCArray* layers = world ? world->backgroundLayers() : nullptr)
            for (CCObject* object : layers->data())
                writeLayer(json, static_cast<QNPObjectBackgroundLayer*>(object), -world->gameLayer()->getPosition());
        json.endArray();
    });
    Snapshot::addProvider("units", [](JsonWriter& json) {
        json.beginArray();
        // The search starts at the game layer; background layers are written only by the other
        // provider.
        if (QNPScreenScene* world = runningWorld()) writeUnits(json, world->gameLayer());
        json.endArray();
    });
}

} // namespace qn
