// The world screen's background layers: made once when the world starts, slid by the view's
// movement every fixed step and put back at every reset. Declared in QNPScreenScene.h; the layer
// itself is QNPObjectBackgroundLayer.h.

#include "framework/CCArray.h"
#include "world/QNModelLevelSection.h"
#include "world/QNModelObjectBackground.h"
#include "world/QNModelScreenScene.h"
#include "world/QNPGameFieldCamera.h"
#include "world/QNPObjectBackgroundLayer.h"
#include "world/QNPScreenScene.h"
#include "world/QNSectionStreamer.h"

using namespace cocos2d;

namespace {

/// The scale a non-positive scale becomes, so the layer still shows.
constexpr float kSmallestScale = 0.1f;

} // namespace

void QNPScreenScene::createBackgroundLayers() {
    QNModelScreenScene* model = worldModel();
    if (!model || !m_gameLayer || !m_backgroundLayers) return;
    std::vector<QNModel*> candidates(model->children().begin(), model->children().end());
    for (QNModelLevelSection* section : m_streamer->sections())
        candidates.insert(candidates.end(), section->children().begin(), section->children().end());
    for (QNModel* candidate : candidates) {
        auto* background = dynamic_cast<QNModelObjectBackground*>(candidate);
        if (!background || background->isHidden()) continue;
        CCPoint scale = background->scale(0.0f, 0);
        if (!(scale.x > 0.0f) || !(scale.y > 0.0f)) {
            // Written into the model so every later reading agrees.
            CCPoint stored = background->scale(0.0f, 0) - background->scaleOffset(0.0f, 0);
            if (!(scale.x > 0.0f)) stored.x = kSmallestScale;
            if (!(scale.y > 0.0f)) stored.y = kSmallestScale;
            background->setScale(stored);
        }
        QNPObjectBackgroundLayer* layer = QNPObjectBackgroundLayer::create(background);
        if (!layer) continue;
        m_gameLayer->addChild(layer, background->depth());
        m_backgroundLayers->addObject(layer);
    }
}

void QNPScreenScene::scrollBackgroundLayers(float dt) {
    if (!m_backgroundLayers || m_backgroundLayers->count() == 0) return;
    const CCPoint m = m_gameLayer->movement();
    for (CCObject* object : m_backgroundLayers->data()) {
        auto* layer = static_cast<QNPObjectBackgroundLayer*>(object);
        layer->scroll(m.x + m.y, dt);
        // The game layer moved by -m: the layer follows the view and only its tiles slide.
        layer->setPosition(layer->getPosition() + m);
    }
}

void QNPScreenScene::resetBackgroundLayers() {
    if (!m_backgroundLayers) return;
    for (CCObject* object : m_backgroundLayers->data()) static_cast<QNPObjectBackgroundLayer*>(object)->reset();
}

void QNPScreenScene::shiftBackgroundLayers(const CCPoint& offset) {
    if (!m_backgroundLayers) return;
    for (CCObject* object : m_backgroundLayers->data()) {
        auto* layer = static_cast<QNPObjectBackgroundLayer*>(object);
        layer->setPosition(layer->getPosition() + offset);
    }
}
