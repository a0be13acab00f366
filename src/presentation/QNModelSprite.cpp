/*
 * Holds one sprite's frame geometry and links it to the cocos2d sprite-frame cache through the
 * name "QNModelSprite_ID<id>". The geometry is read from and written to the model dictionary as
 * brace-formatted text. Frames and framework sprites are looked up in the cache on each call
 * rather than stored. The owning container and the atlases are found by scanning the model
 * controller's lists.
 */
#include "presentation/QNModelSprite.h"

#include "framework/CCDictionary.h"
#include "framework/CCSprite.h"
#include "framework/CCSpriteFrameCache.h"
#include "framework/CCString.h"
#include "model/QNDataText.h"
#include "model/QNModelController.h"
#include "presentation/QNModelAtlas.h"
#include "presentation/QNModelSpriteContainer.h"

using namespace cocos2d;

QNModelSprite::QNModelSprite() : QNModel("QNModelSprite") {}

bool QNModelSprite::initWithDictionary(const CCPlistView& dict) {
    if (!QNModel::initWithDictionary(dict)) return false;
    // Each key is parsed from text such as "{12.00,4.00}" for a point or
    // "{{0.00,0.00},{8.00,8.00}}" for a rectangle.
    m_pos = CCPointFromString(qn::textFor(dict, "pos").data());
    m_offset = CCPointFromString(qn::textFor(dict, "offset").data());
    m_size = CCSizeFromString(qn::textFor(dict, "size").data());
    m_sourceSize = CCSizeFromString(qn::textFor(dict, "sourceSize").data());
    m_sourceRect = CCRectFromString(qn::textFor(dict, "sourceRect").data());
    return true;
}

CCDictionary* QNModelSprite::attributesDictionary() {
    CCDictionary* dict = QNModel::attributesDictionary();
    // Written with two decimals in the brace form that initWithDictionary parses, so reloading
    // restores each value rounded to hundredths.
    qn::setText(dict, "pos", "{%.2f,%.2f}", m_pos.x, m_pos.y);
    qn::setText(dict, "offset", "{%.2f,%.2f}", m_offset.x, m_offset.y);
    qn::setText(dict, "size", "{%.2f,%.2f}", m_size.width, m_size.height);
    qn::setText(dict, "sourceSize", "{%.2f,%.2f}", m_sourceSize.width, m_sourceSize.height);
    qn::setText(dict, "sourceRect", "{{%.2f,%.2f},{%.2f,%.2f}}", m_sourceRect.origin.x, m_sourceRect.origin.y,
                m_sourceRect.size.width, m_sourceRect.size.height);
    return dict;
}

void QNModelSprite::copyFrom(QNModel* other) {
    QNModel::copyFrom(other);
    // Only another sprite has geometry to take; other models and self-copies stop after the base
    // copy.
    auto* sprite = dynamic_cast<QNModelSprite*>(other);
    if (!sprite || sprite == this) return;
    m_pos = sprite->m_pos;
    m_offset = sprite->m_offset;
    m_size = sprite->m_size;
    m_sourceSize = sprite->m_sourceSize;
    m_sourceRect = sprite->m_sourceRect;
}

void QNModelSprite::remove() {
    // Retained while the atlases let go of it: an atlas may hold the last reference.
    retain();
    // Every atlas known to the controller is told to drop this sprite before the base removal
    // runs.
    QNModelController* controller = QNModelController::sharedModelController();
    for (QNModel* model : controller->modelsOfClass("QNModelAtlas")) {
        if (auto* atlas = dynamic_cast<QNModelAtlas*>(model)) atlas->removeSprite(this);
    }
    QNModel::remove();
    release();
}

std::string QNModelSprite::frameName() const {
    char name[40];
    // The id is printed as unsigned into 40 bytes, enough for the prefix and any ten-digit id; id
    // 7 gives "QNModelSprite_ID7".
    std::snprintf(name, sizeof name, "QNModelSprite_ID%u", id());
    return name;
}

CCSprite* QNModelSprite::createSprite() const {
    CCSpriteFrame* frame = spriteFrame();
    if (!frame) return nullptr;
    CCSprite* sprite = CCSprite::createWithSpriteFrame(frame);
    // The anchor is centred so the frame is drawn around the node's position.
    if (sprite) sprite->setAnchorPoint(ccp(0.5f, 0.5f));
    return sprite;
}

CCSpriteFrame* QNModelSprite::spriteFrame() const {
    return CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frameName().c_str());
}

// Scans every sprite container in turn, so the first one listing this sprite is returned when
// several do.
QNModelSpriteContainer* QNModelSprite::container() const {
    QNModelController* controller = QNModelController::sharedModelController();
    for (QNModel* model : controller->modelListOfClass("QNModelSpriteContainer")) {
        auto* container = dynamic_cast<QNModelSpriteContainer*>(model);
        if (container && container->containsSprite(this)) return container;
    }
    return nullptr;
}
