/*
 * Shows the owner's body angle as a frame of a stopped animation, attached as the owner's rotation
 * layer, instead of turning the picture. update picks the frame from the angle, and
 * postPhysicsUpdate sets the node's rotation back to 0 after each physics step. The mapper is
 * active from construction and is switched off when its owner is spawning or dying.
 */
#include "objects/QNComponentRotationMapper.h"

#include <cmath>

#include "objects/QNModelComponentMotion.h"
#include "objects/QNPObject.h"
#include "presentation/QNModelAnimation.h"
#include "presentation/QNPAnimationObject.h"

using namespace cocos2d;

namespace {
// Added before flooring, so an angle a hair short of a step boundary counts as that step.
constexpr double kStepTolerance = 1e-4;
} // namespace

QNComponentRotationMapper* QNComponentRotationMapper::create(QNModelComponentRotationMapper* model) {
    if (!model) return nullptr;
    auto* component = new QNComponentRotationMapper();
    component->initWithModel(model);
    component->autorelease();
    return component;
}

QNComponentRotationMapper::~QNComponentRotationMapper() {
    CC_SAFE_RELEASE(m_node);
    CC_SAFE_RELEASE(m_model);
}

void QNComponentRotationMapper::initWithModel(QNModel* model) {
    auto* mapper = dynamic_cast<QNModelComponentRotationMapper*>(model);
    if (!mapper || m_model) return;
    mapper->retain();
    m_model = mapper;
}

void QNComponentRotationMapper::setOwner(QNPObject* owner) {
    const bool first = owner && !m_owner;
    QNComponent::setOwner(owner);
    if (!first || !m_model) return;
    if (QNModelAnimation* animation = m_model->animation()) {
        m_node = QNPAnimationObject::create(animation, owner, true);
        if (m_node) {
            m_node->retain();
            m_node->setZOrder(owner->getZOrder());
            m_node->setVisible(false);
            m_node->stop();
        }
    }
    setActive(true);
}

void QNComponentRotationMapper::setActive(bool active) {
    m_active = active;
    auto* owner = dynamic_cast<QNPObjectAsset*>(m_owner);
    if (!m_node || !owner) return;
    if (active) {
        owner->addAnimationLayer(QNPObjectAsset::kLayerRotationMapper, m_node);
        // Showing a layer plays it; the frames here follow the angle instead.
        m_node->stop();
    } else {
        owner->removeAnimationLayer(QNPObjectAsset::kLayerRotationMapper, m_node);
        m_node->setVisible(false);
    }
}

// With 8 frames, 90 degrees gives 2, and so does 89.99999 once the tolerance is added. -45 degrees
// gives index 1, returned as 8 - 1 = 7, and -90 gives 6.
int QNComponentRotationMapper::frameForAngle(float degrees, int frames) {
    if (frames <= 0 || !std::isfinite(degrees)) return 0;
    // Angles come back from radians in floats: 90 degrees may read 89.99999, which must still
    // be a whole quarter turn.
    const double k = std::floor(std::fabs((double)degrees) / 360.0 * frames + kStepTolerance);
    const int index = (int)std::fmod(k, (double)frames);
    return degrees >= 0.0f ? index : frames - index;
}

void QNComponentRotationMapper::update(float) {
    if (!m_active || !m_owner) return;
    // Nothing shown here turns the mapper back on once spawning has switched it off.
    if (m_owner->isSpawning()) {
        setActive(false);
        return;
    }
    b2Body* body = m_owner->body();
    // Without a body, the angle reads as 0 and frame 0 is shown.
    const float degrees = body ? body->GetAngle() * QNPObject::kRadiansToDegrees : 0.0f;
    const int frames = m_node ? m_node->durationFrames() : 0;
    // An animation without frames has nothing to choose from.
    if (frames <= 0) return;
    m_shownFrame = frameForAngle(degrees, frames);
    m_node->showFrame(m_shownFrame);
}

void QNComponentRotationMapper::postPhysicsUpdate() {
    // Clears any rotation the physics sync gave the node, so only the chosen frame shows the
    // angle.
    if (m_owner) m_owner->setRotation(0.0f);
}

void QNComponentRotationMapper::ownerStateChanged() {
    if (!m_owner || m_owner->state() != QNPObject::kStateDying) return;
    setActive(false);
}
