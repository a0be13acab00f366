// The world screen's side of powerups: dropping one at the characters (a powerup button's use),
// and the services powerups ask of the world (the characters, the active powerup of a type,
// rewards, gravity). Declared in QNPScreenScene.h.

#include <algorithm>

#include <box2d/box2d.h>

#include "framework/CCArray.h"
#include "navigation/QNPNavigationController.h"
#include "objects/QNModelPowerup.h"
#include "objects/QNPGameplayParameters.h"
#include "objects/QNPObjectAssetPowerup.h"
#include "services/QNPSettingsController.h"
#include "shell/QNPInputController.h"
#include "world/QNPGameFieldCamera.h"
#include "world/QNPScreenScene.h"
#include "world/QNScoreRecords.h"

using namespace cocos2d;

namespace {

// Adds the amount to both the running and the lifetime count, and raises best only when the new
// current passes it: current 40, best 50, amount 15 gives current 55 and best 55. A negative
// amount lowers current and total, but best never falls.
void credit(qn::QNScoreItem& item, int amount) {
    item.current += amount;
    item.total += amount;
    item.best = std::max(item.best, item.current);
}

} // namespace

// Does nothing but log when the model is not a powerup asset or no game layer or physics world
// runs.
void QNPScreenScene::usePowerup(QNModel* powerupAsset, bool above) {
    auto* asset = dynamic_cast<QNModelAssetPowerup*>(powerupAsset);
    if (!asset || !m_gameLayer || !m_world) {
        CCLog("[QNPScreenScene] - usePowerup: no powerup asset or no running world");
        return;
    }
    // The placed model is this drop's own; the runtime object keeps it alive.
    auto* placed = new QNModelObjectAssetPowerup();
    placed->setAsset(asset);
    QNPObjectAssetPowerup* powerup = QNPObjectAssetPowerup::create(placed);
    placed->release();
    // The placed model has already been released, so a failed create leaves nothing behind.
    if (!powerup) return;
    // The drop appears at the input controller's focus point, where the characters are.
    powerup->setPosition(m_input->focusPoint());
    QNPObject* first = nullptr;
    if (m_input->characters()->count() > 0) first = static_cast<QNPObject*>(m_input->characters()->objectAtIndex(0));
    // Drawn one step above or below the first character: a character at z 5 puts the drop at 6
    // when above is set, else at 4. With no character the drop goes to 0.
    const int z = first ? first->getZOrder() + (above ? 1 : -1) : 0;
    m_gameLayer->addChild(powerup, z);
    powerup->setGameLayer(m_gameLayer);
    // The drop starts its contact with the first character directly, before its state is set and
    // before it has a body.
    if (first) powerup->beginContact(first, nullptr, false);
    powerup->setState(QNPObject::kStatePowerupActive);
    powerup->createBody(m_world.get(), false);
    // A zero-length update applies the new state and body before the next frame.
    powerup->update(0.0f);
}

// Copies the input controller's characters in their array order; empty when there is no input
// controller.
std::vector<QNPObject*> QNPScreenScene::playerCharacters() const {
    std::vector<QNPObject*> out;
    if (m_input)
        for (CCObject* object : m_input->characters()->data()) out.push_back(static_cast<QNPObject*>(object));
    return out;
}

// Looks only at the game layer's direct children and returns the first active powerup of the type
// that is not `except`, or nullptr when none matches or the layer has no children.
QNPObject* QNPScreenScene::activePowerupOfType(int type, QNPObject* except) {
    CCArray* children = m_gameLayer ? m_gameLayer->getChildren() : nullptr;
    if (!children) return nullptr;
    for (CCObject* child : children->data()) {
        auto* powerup = dynamic_cast<QNPObjectAssetPowerup*>(child);
        if (!powerup || powerup == except || !powerup->hasKind(QNPObject::kKindPowerup)) continue;
        if (powerup->state() != QNPObject::kStatePowerupActive) continue;
        if ((int)powerup->powerup()->type() == type) return powerup;
    }
    return nullptr;
}

// Credits the game-wide record and, for the running world, that world's own record too, then saves
// the settings so the rewards persist.
void QNPScreenScene::addRewards(int coins, int points) {
    QNPNavigationController* nav = QNPNavigationController::sharedController();
    qn::QNScoreRecord& global = qn::scoreRecord("");
    credit(global.coins, coins);
    credit(global.points, points);
    // Only the world the navigation state runs keeps a record of its own.
    if (nav->worldLayer() == this && !nav->worldKey().empty()) {
        qn::QNScoreRecord& world = qn::scoreRecord(nav->worldKey());
        credit(world.coins, coins);
        credit(world.points, points);
    }
    QNPSettingsController::sharedSettings()->save();
}

void QNPScreenScene::gravityChanged() {
    if (!m_world) return;
    // Read anew from the shared gameplay parameters on each call.
    const CCPoint g = QNPGameplayParameters::shared()->gravity;
    const b2Vec2 gravity(g.x, g.y);
    // A vector that is not finite leaves the world's current gravity in place.
    if (gravity.IsValid()) m_world->SetGravity(gravity);
}
