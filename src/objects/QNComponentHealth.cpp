/*
 * Tracks health, lives, an immunity window and a death countdown for one owner. initWithModel
 * copies health and lives from the model, and setOwner builds the taking-damage node once.
 * damage() lowers health and measures immunity against m_gameTime, which update advances with the
 * world's time scale. die() starts the countdown, and update ends it by marking the asset owner as
 * killed. The damage node is added as an animation layer on each accepted hit and removed when its
 * animation ends or the owner starts dying.
 */
#include "objects/QNComponentHealth.h"

#include <algorithm>
#include <cmath>

#include "objects/QNModelComponentHealth.h"
#include "objects/QNPGameplayParameters.h"
#include "objects/QNPObject.h"
#include "presentation/QNModelAnimation.h"
#include "presentation/QNPAnimationObject.h"

using namespace cocos2d;

namespace {
bool hasFrames(const QNPAnimationObject* node) {
    return node && node->durationFrames() > 0;
}
// A countdown that lands within this of 0 has run out (frame times do not add up exactly).
constexpr double kCountdownTolerance = 1e-6;
} // namespace

QNComponentHealth* QNComponentHealth::create(QNModelComponentHealth* model) {
    if (!model) return nullptr;
    auto* component = new QNComponentHealth();
    component->initWithModel(model);
    component->autorelease();
    return component;
}

QNComponentHealth::~QNComponentHealth() {
    if (m_damageNode) {
        // The end callback is cleared before the release, so the node never calls back into this
        // destroyed component.
        m_damageNode->setEndCallback(nullptr, nullptr);
        m_damageNode->release();
    }
    CC_SAFE_RELEASE(m_model);
}

void QNComponentHealth::initWithModel(QNModel* model) {
    auto* health = dynamic_cast<QNModelComponentHealth*>(model);
    // Giving the same model again does nothing, so health and lives are not reset to the model's
    // values.
    if (!health || health == m_model) return;
    health->retain();
    CC_SAFE_RELEASE(m_model);
    m_model = health;
    m_health = health->health();
    m_lives = health->lives();
}

void QNComponentHealth::setOwner(QNPObject* owner) {
    // Called with nullptr while the owner is being destroyed: it must not be touched then.
    QNComponent::setOwner(owner);
    // The node is built only once; a later owner keeps the first one.
    if (!owner || m_damageNode || !m_model) return;
    auto* animation = dynamic_cast<QNModelAnimation*>(m_model->takingDamageAnimation());
    if (!animation) return;
    m_damageNode = QNPAnimationObject::create(animation, owner, true);
    if (!m_damageNode) return;
    m_damageNode->retain();
    m_damageNode->setZOrder(owner->getZOrder());
    m_damageNode->setVisible(false);
    m_damageNode->setEndCallback(this, static_cast<SEL_CallFunc>(&QNComponentHealth::damageAnimationDidEnd));
}

void QNComponentHealth::damageAnimationDidEnd() {
    if (!m_damageNode) return;
    // Only an asset owner has animation layers, but the node is hidden in either case.
    if (auto* asset = dynamic_cast<QNPObjectAsset*>(m_owner))
        asset->removeAnimationLayer(QNPObjectAsset::kLayerHealthDamage, m_damageNode);
    m_damageNode->setVisible(false);
}

void QNComponentHealth::ownerStateChanged() {
    if (!m_owner || m_owner->state() != QNPObject::kStateDying || !hasFrames(m_damageNode)) return;
    damageAnimationDidEnd();
}

bool QNComponentHealth::damage(int amount, float delay) {
    // A hit during immunity changes nothing: no health lost, no sound, and no extension of the
    // immunity.
    if (isImmune()) return false;
    // A negative amount counts as 0, so a hit never heals; health 3 with amount 5 gives 0.
    // Reaching 0 does not call die() here.
    m_health = std::max(0, m_health - std::max(0, amount));
    // A NaN, infinite or non-positive delay gives no immunity; at game time 2.0 with delay 0.5,
    // hits are ignored until the clock reaches 2.5.
    const double immunity = std::isfinite(delay) && delay > 0.0f ? delay : 0.0;
    m_immuneUntil = m_gameTime + immunity;
    if (m_model) QNPObjectAsset::playSound(m_model->takingDamageSound());
    if (m_damageNode) {
        // Each accepted hit replays the animation from its start.
        m_damageNode->restart();
        if (auto* asset = dynamic_cast<QNPObjectAsset*>(m_owner))
            asset->addAnimationLayer(QNPObjectAsset::kLayerHealthDamage, m_damageNode);
    }
    return true;
}

void QNComponentHealth::die() {
    if (m_dying) return;
    m_dying = true;
    m_counting = true;
    m_countdownStarted = true;
    // Without a model the delay is 0, and the first update after die() kills the owner.
    m_countdown = m_model ? m_model->deathDelay() : 0.0;
}

void QNComponentHealth::update(float dt) {
    // A NaN, infinite or negative frame time counts as 0.
    const float step = std::isfinite(dt) && dt > 0.0f ? dt : 0.0f;
    // Immunity runs on the world's warped time.
    float warp = QNPGameplayParameters::shared()->simulationTimeScale;
    // A NaN or negative time scale stops the game clock.
    if (!std::isfinite(warp) || warp < 0.0f) warp = 0.0f;
    m_gameTime += (double)step * warp;

    if (!m_counting) return;
    if (m_countdownStarted) {
        // The hit that started the countdown came in this frame's physics step: the delay runs
        // from the next frame on.
        m_countdownStarted = false;
    } else {
        // The countdown uses the unscaled frame time. With a delay of 0.5 and frames of 0.1, the
        // owner is killed on the sixth update after die().
        m_countdown -= step;
    }
    // Repeatedly subtracting 0.1 from 0.5 can end just above 0, which this tolerance still treats
    // as run out.
    if (m_countdown > kCountdownTolerance) return;
    m_counting = false;
    // Counting stops even when the owner is not an asset, so the kill is not tried again.
    if (auto* asset = dynamic_cast<QNPObjectAsset*>(m_owner)) asset->setKilled(true);
}
