/*
 * Builds one quad particle system for each emitter model of a placed effect and keeps the systems
 * in step with the effect. The constructor creates and configures each system and attaches it
 * under the game layer or under this node, and setGameLayer attaches them all again. Each update
 * fixes their depth after a move into a game layer, offsets the screen scale outside one, and
 * steps each system by hand. Systems in the game layer are moved to the effect's converted
 * position first. Visibility and opacity reach the systems through their emission rate and
 * colours, and the destructor detaches the systems and releases them and their models.
 */
#include "objects/QNPObjectAssetParticles.h"

#include <cmath>

#include "framework/CCParticleSystemQuad.h"
#include "model/QNPAttributeBoolean.h"
#include "model/QNPAttributeFloat.h"
#include "model/QNPAttributePoint.h"
#include "objects/QNModelParticles.h"
#include "presentation/QNModelSpriteContainer.h"
#include "presentation/QNPAnimationObject.h"

using namespace cocos2d;

namespace {

// Every channel, alpha included, is multiplied: opacity 0.5 turns (1, 0.8, 0, 1) into (0.5, 0.4,
// 0, 0.5).
ccColor4F scaled(const ccColor4F& c, float o) { return ccColor4F{c.r * o, c.g * o, c.b * o, c.a * o}; }

/// The integer part of "Total Particles"; 0 (refused by the particle system) when it is not a
/// usable count.
unsigned int particleCount(const QNModelObjectAssetParticlesEmitter* model) {
    const float total = model->totalParticles()->value();
    // The negated test also rejects NaN: 0.5 or NaN gives 0, 250.7 gives 250, and anything above
    // kMaxParticles gives 0.
    if (!(total >= 1.0f) || total > (float)CCParticleSystem::kMaxParticles) return 0;
    return (unsigned int)total;
}

} // namespace

QNPObjectAssetParticles* QNPObjectAssetParticles::create(QNModelObjectAssetParticles* model) {
    if (!model) return nullptr;
    auto* object = new QNPObjectAssetParticles(model);
    object->autorelease();
    return object;
}

QNPObjectAssetParticles::QNPObjectAssetParticles(QNModelObjectAssetParticles* model) : QNPObjectAsset(model) {
    // The effect role is set even for a null model, which then simply has no emitters.
    becomeEffect();
    if (!model) return;
    m_emitters.reserve(model->emitters().size());
    // Children that are not emitter models are skipped, as are emitters that fail in
    // createEmitter, so m_emitters can be shorter than the model's list.
    for (QNModel* emitter : model->emitters())
        if (auto* emitterModel = dynamic_cast<QNModelObjectAssetParticlesEmitter*>(emitter)) createEmitter(emitterModel);
}

QNPObjectAssetParticles::~QNPObjectAssetParticles() {
    for (auto& entry : m_emitters) {
        entry.second->removeFromParentAndCleanup(true);
        // Let go at the end of the frame, not now: a caller that is walking the game layer's
        // children (as a restart does) may still hold a plain pointer to the system.
        entry.second->autorelease();
        // Balances the retain that createEmitter takes on the model.
        entry.first->release();
    }
    m_emitters.clear();
}

void QNPObjectAssetParticles::createEmitter(QNModelObjectAssetParticlesEmitter* model) {
    QNModelSpriteContainer* container = model->textureContainer();
    CCTexture2D* texture = container ? container->standaloneTexture() : nullptr;
    // An emitter without a standalone texture gets no system and no entry.
    if (!texture) return;
    auto* system = new CCParticleSystemQuad();
    // A count of 0 from particleCount makes init fail, and the system is deleted outright because
    // nothing else holds it yet.
    if (!system->initWithTotalParticles(particleCount(model))) {
        delete system;
        CCLog("QNPObjectAssetParticles::createEmitter - unable to init emitter");
        return;
    }
    system->setEmitterMode(kCCParticleModeGravity);
    // With infinite duration the system keeps emitting until stopEmitters or a zero emission rate.
    system->setDuration(kCCParticleDurationInfinity);
    // The system is placed under the game layer or this node before any of its properties are set.
    attach(model, system);

    // The texture goes first: with additive blending off the blend function follows it.
    system->setTexture(texture);
    system->setEmissionRate(model->emissionRate()->value());
    system->setBlendAdditive(model->blendAdditive()->value());
    system->setPosition(model->position(0, 0));
    system->setPosVar(model->positionVariance());
    system->setRotation(model->rotation(0, 0));
    system->setZOrder(model->depth());
    const CCPoint scale = model->scale(0, 0);
    system->setScaleX(scale.x);
    system->setScaleY(scale.y);
    system->setStartSize(model->startSize()->value());
    system->setStartSizeVar(model->startSize()->variable());
    system->setEndSize(model->endSize()->value());
    system->setEndSizeVar(model->endSize()->variable());
    system->setStartSpin(model->startSpin()->value());
    system->setStartSpinVar(model->startSpin()->variable());
    system->setEndSpin(model->endSpin()->value());
    system->setEndSpinVar(model->endSpin()->variable());
    system->setGravity(model->gravity()->value());
    system->setRadialAccel(model->radialAcceleration()->value());
    system->setRadialAccelVar(model->radialAcceleration()->variable());
    system->setSpeed(model->speed()->value());
    system->setSpeedVar(model->speed()->variable());
    system->setAngle(model->angle()->value());
    system->setAngleVar(model->angle()->variable());
    system->setLife(model->life()->value());
    system->setLifeVar(model->life()->variable());
    system->setStartColor(model->color(false));
    system->setEndColor(model->color(true));
    system->setStartColorVar(model->colorVariation(false));
    system->setEndColorVar(model->colorVariation(true));
    system->setPositionType((tCCPositionType)model->positionType());
    system->setVisible(!model->isHidden());

    // The model is retained so that update, setVisible and setOpacity can keep reading it, and the
    // destructor releases it.
    model->retain();
    m_emitters.emplace_back(model, system); // the reference of `new` is the one we hold
}

int QNPObjectAssetParticles::gameLayerDepth() const {
    // Climb through objects and composite animations; the node right below the game layer gives
    // the depth. Reaching anything else means the effect is not in a world.
    const CCNode* below = this;
    // Example: if the effect sits in an object at z 5 that is a direct child of the game layer,
    // the result is 5; if the effect is itself the child, the result is its own z.
    for (CCNode* up = getParent(); up; up = up->getParent()) {
        if (m_gameLayer && up == m_gameLayer) return below->getZOrder();
        if (!dynamic_cast<QNPObject*>(up) && !dynamic_cast<QNPAnimationObject*>(up)) return 0;
        below = up;
    }
    return 0;
}

void QNPObjectAssetParticles::attach(QNModelObjectAssetParticlesEmitter* model, CCParticleSystemQuad* system) {
    // The system is detached without cleanup, so one that moves between parents keeps its running
    // state.
    if (CCNode* parent = system->getParent()) parent->removeChild(system, false);
    if (m_gameLayer) {
        // This makes the next update recompute the emitters' depth with gameLayerDepth.
        m_relayer = true;
        m_gameLayer->addChild(system, gameLayerDepth());
    } else {
        // Under this node the system takes the effect's own z and the model position in this
        // node's space.
        addChild(system, getZOrder());
        system->setPosition(model->position(0, 0));
    }
}

void QNPObjectAssetParticles::setGameLayer(CCNode* layer) {
    QNPObjectAsset::setGameLayer(layer);
    for (auto& entry : m_emitters) attach(entry.first, entry.second);
}

CCPoint QNPObjectAssetParticles::positionInGameLayer(QNModelObjectAssetParticlesEmitter* model) {
    return m_gameLayer->convertToNodeSpace(convertToWorldSpace(model->position(0, 0)));
}

void QNPObjectAssetParticles::compensateScreenScale() {
    CCNode* holder = getParent();
    while (holder && dynamic_cast<QNPAnimationObject*>(holder)) holder = holder->getParent();
    if (!holder) return;
    const float sx = holder->getScaleX(), sy = holder->getScaleY();
    const float m = std::fmin(std::fabs(sx), std::fabs(sy));
    // Shrinking screens enlarge the effect by the inverse; growing ones only up to twice.
    const float e = m >= 1.0f ? 1.0f / m : 2.0f - m;
    // A negative holder scale keeps the sign, so a mirrored screen still mirrors the effect.
    setScaleX(sx < 0.0f ? -e : e);
    setScaleY(sy < 0.0f ? -e : e);
}

void QNPObjectAssetParticles::update(float dt) {
    if (m_relayer) {
        m_relayer = false;
        int z = gameLayerDepth();
        // Emitters of an object at depth 0 draw just below their holder.
        if (getZOrder() == 0) z -= 1;
        for (auto& entry : m_emitters) {
            // A system without a parent only has its z stored, for when it is added.
            if (CCNode* parent = entry.second->getParent())
                parent->reorderChild(entry.second, z);
            else
                entry.second->setZOrder(z);
        }
    }
    // This applies only outside a world, because in the game layer the systems are not under this
    // node's scale.
    if (!m_gameLayer) compensateScreenScale();
    QNPObjectAsset::update(dt);
    for (auto& entry : m_emitters) {
        // Systems in the game layer follow the effect each frame, while those under this node move
        // with it.
        if (m_gameLayer) entry.second->setPosition(positionInGameLayer(entry.first));
        entry.second->advance(dt);
    }
}

void QNPObjectAssetParticles::setVisible(bool visible) {
    QNPObjectAsset::setVisible(visible);
    // Outside a game layer the systems are children and are hidden together with this node.
    if (!m_gameLayer) return;
    for (auto& entry : m_emitters) {
        entry.second->setPosition(positionInGameLayer(entry.first));
        // A rate of 0 stops new particles while live ones finish, and showing restores the model's
        // rate. advance(0) then runs a step with no elapsed time.
        entry.second->setEmissionRate(visible ? entry.first->emissionRate()->value() : 0.0f);
        entry.second->advance(0.0f);
    }
}

void QNPObjectAssetParticles::setOpacity(float opacity) {
    QNPObjectAsset::setOpacity(opacity);
    for (auto& entry : m_emitters) {
        QNModelObjectAssetParticlesEmitter* model = entry.first;
        // The colours are computed from the model's values each time, so repeated calls do not
        // compound.
        entry.second->setStartColor(scaled(model->color(false), opacity));
        entry.second->setEndColor(scaled(model->color(true), opacity));
        entry.second->setStartColorVar(scaled(model->colorVariation(false), opacity));
        entry.second->setEndColorVar(scaled(model->colorVariation(true), opacity));
    }
}

void QNPObjectAssetParticles::resetEmitters() {
    for (auto& entry : m_emitters) entry.second->resetSystem();
}

void QNPObjectAssetParticles::stopEmitters() {
    for (auto& entry : m_emitters) entry.second->stopSystem();
}
