/*
 * Keeps an ordered list of sprites, holding one reference to each, together with timing values and
 * four colour-adjustment attributes. Loading reads the timing in initWithDictionary, then
 * initConnections resolves sprite ids through the model controller; ids the controller cannot
 * resolve to a sprite are dropped. The current frame follows the base animation time at 30 frames
 * per second. animatedSprite builds a cocos2d frame animation from the cached frames.
 * standaloneTexture loads a whole picture file for containers flagged standalone.
 */
#include "presentation/QNModelSpriteContainer.h"

#include <algorithm>
#include <cmath>

#include "framework/CCActionInterval.h"
#include "framework/CCAnimation.h"
#include "framework/CCArray.h"
#include "framework/CCDictionary.h"
#include "framework/CCFileUtils.h"
#include "framework/CCSprite.h"
#include "framework/CCSpriteFrame.h"
#include "framework/CCString.h"
#include "framework/CCTextureCache.h"
#include "model/QNDataText.h"
#include "model/QNModelController.h"
#include "model/QNPAttributeFloat.h"
#include "presentation/QNModelSprite.h"

using namespace cocos2d;

QNModelSpriteContainer::QNModelSpriteContainer() : QNModel("QNModelSpriteContainer") {
    // All four adjustments are top-level float attributes starting at 0.
    auto colourAdjustment = [this](const char* name) {
        auto* attribute = static_cast<QNPAttributeFloat*>(addAttribute(name, QNPAttribute::kTypeFloat));
        attribute->setDefault(0.0f);
        return attribute;
    };
    m_brightness = colourAdjustment("Brightness");
    m_contrast = colourAdjustment("Contrast");
    m_hue = colourAdjustment("Hue");
    m_saturation = colourAdjustment("Saturation");
}

QNModelSpriteContainer::~QNModelSpriteContainer() {
    clearSprites();
}

// Swapping first empties m_sprites before any release runs, so anything set off by a release
// already sees an empty list.
void QNModelSpriteContainer::clearSprites() {
    std::vector<QNModelSprite*> sprites;
    sprites.swap(m_sprites);
    for (QNModelSprite* sprite : sprites) sprite->release();
}

bool QNModelSpriteContainer::initWithDictionary(const CCPlistView& dict) {
    if (!QNModel::initWithDictionary(dict)) return false;
    m_duration = qn::floatFor(dict, "duration");
    m_animationSpeed = qn::floatFor(dict, "animationSpeed");
    // A zero or non-finite speed would make the frame delay in animatedSprite infinite or NaN, so
    // it falls back to 1. A non-finite duration becomes 0, which lets initConnections derive it.
    if (m_animationSpeed == 0.0f || !std::isfinite(m_animationSpeed)) m_animationSpeed = 1.0f;
    if (!std::isfinite(m_duration)) m_duration = 0.0f;
    return true;
}

CCDictionary* QNModelSpriteContainer::attributesDictionary() {
    CCDictionary* dict = QNModel::attributesDictionary();
    qn::setText(dict, "duration", "%f", m_duration);
    qn::setText(dict, "animationSpeed", "%f", m_animationSpeed);
    return dict;
}

CCDictionary* QNModelSpriteContainer::connectionsDictionary() {
    CCDictionary* dict = QNModel::connectionsDictionary();
    CCArray* ids = CCArray::createWithCapacity((unsigned int)m_sprites.size());
    // Ids are stored as strings in list order; initConnections reads them back in that order,
    // which keeps the frame order.
    for (QNModelSprite* sprite : m_sprites) ids->addObject(CCString::createWithFormat("%u", sprite->id()));
    dict->setObject(ids, "sprites");
    return dict;
}

void QNModelSpriteContainer::initConnections(const CCPlistView& dict) {
    QNModel::initConnections(dict);
    if (!dict) return;
    QNModelController* controller = QNModelController::sharedModelController();
    // addSprite ignores nullptr, so ids that resolve to nothing, or to a non-sprite, are skipped.
    qn::forEachId(dict.valueForKey("sprites"), [&](unsigned int id) {
        addSprite(dynamic_cast<QNModelSprite*>(controller->modelById(id)));
    });
    // Only a zero duration is derived; for example 12 sprites give 12 / 30 = 0.4 seconds.
    if (m_duration == 0.0f) m_duration = (float)m_sprites.size() / kFramesPerSecond;
}

void QNModelSpriteContainer::copyFrom(QNModel* other) {
    QNModel::copyFrom(other);
    auto* container = dynamic_cast<QNModelSpriteContainer*>(other);
    if (!container || container == this) return;
    clearSprites();
    for (QNModelSprite* sprite : container->m_sprites) {
        // Each sprite is duplicated, so the copy and the original hold separate sprite models.
        addSprite(dynamic_cast<QNModelSprite*>(sprite->duplicate()));
    }
    // Set after the sprites are added so that the duplicates receive the flag too.
    setStandalone(container->m_standalone);
    // Recomputed from the count even when the source had a different authored duration.
    m_duration = (float)m_sprites.size() / kFramesPerSecond;
}

void QNModelSpriteContainer::remove() {
    // Keeps the container alive through the base removal. The list is copied and each sprite
    // retained so every pointer stays valid across its own remove call.
    retain();
    QNModel::remove();
    std::vector<QNModelSprite*> sprites = m_sprites;
    for (QNModelSprite* sprite : sprites) sprite->retain();
    for (QNModelSprite* sprite : sprites) {
        sprite->remove();
        sprite->release();
    }
    release();
}

void QNModelSpriteContainer::setStandalone(bool standalone) {
    m_standalone = standalone;
    for (QNModelSprite* sprite : m_sprites) sprite->setStandaloneTexture(standalone);
}

void QNModelSpriteContainer::addSprite(QNModelSprite* sprite) {
    // Duplicates are refused, so each sprite appears at most once and carries exactly one
    // reference from this container.
    if (!sprite || containsSprite(sprite)) return;
    sprite->retain();
    m_sprites.push_back(sprite);
}

// Releases the reference addSprite took; a sprite that is not listed is left untouched.
void QNModelSpriteContainer::removeSprite(QNModelSprite* sprite) {
    auto it = std::find(m_sprites.begin(), m_sprites.end(), sprite);
    if (it == m_sprites.end()) return;
    m_sprites.erase(it);
    sprite->release();
}

bool QNModelSpriteContainer::containsSprite(const QNModelSprite* sprite) const {
    return std::find(m_sprites.begin(), m_sprites.end(), sprite) != m_sprites.end();
}

// Every non-null result is retained here on top of the autoreleased sprite, including the
// single-sprite and fallback returns.
CCSprite* QNModelSpriteContainer::animatedSprite(float speed, bool loop) {
    if (m_sprites.empty()) {
        CCLog("null sprite or sprites count");
        return nullptr;
    }
    CCSprite* node = m_sprites.front()->createSprite();
    if (!node) {
        CCLog("null sprite model");
        return nullptr;
    }
    node->retain();
    // With one sprite the node is a still picture and runs no action.
    if (m_sprites.size() == 1) return node;
    CCArray* frames = CCArray::createWithCapacity((unsigned int)m_sprites.size());
    for (QNModelSprite* sprite : m_sprites) {
        // Sprites with no cached frame are skipped, so the animation can have fewer frames than
        // the container has sprites.
        if (CCSpriteFrame* frame = sprite->spriteFrame()) frames->addObject(frame);
    }
    // A zero or non-finite speed would give an endless frame; such a container shows its first frame.
    const float delay = (1.0f / kFramesPerSecond) / speed / m_animationSpeed;
    // Example: speed 1 and animation speed 2 give a delay of (1/30) / 1 / 2 ≈ 0.0167 s per frame.
    // A negative product gives a negative delay and returns the still node.
    if (!std::isfinite(delay) || delay <= 0.0f) return node;
    CCAnimate* animate = CCAnimate::create(CCAnimation::createWithSpriteFrames(frames, delay));
    if (!animate) return node;
    // The tag goes on the outermost action, so kFrameActionTag finds the repeat-forever wrapper
    // when looping.
    CCAction* action = loop ? static_cast<CCAction*>(CCRepeatForever::create(animate)) : animate;
    action->setTag(kFrameActionTag);
    node->runAction(action);
    return node;
}

CCSpriteFrame* QNModelSpriteContainer::frameAt(int index) const {
    // No sprites: no frame (a modulo by zero otherwise).
    if (m_sprites.empty()) return nullptr;
    // Negative indices become 0 and larger ones wrap; index 7 with 3 sprites gives sprite 1.
    const int count = (int)m_sprites.size();
    if (index < 0) index = 0;
    return m_sprites[(std::size_t)(index % count)]->spriteFrame();
}

int QNModelSpriteContainer::currentFrameIndex() const {
    if (m_sprites.empty()) return -1;
    // Example: an animation time of 0.5 s gives floor(15.0) = 15.
    const double frame = std::floor((double)animationTime() * kFramesPerSecond);
    if (!std::isfinite(frame)) return 0;
    const long long count = (long long)m_sprites.size();
    // Clamp before converting, then keep the index non-negative for times before 0.
    const long long whole = (long long)std::max(-9.0e15, std::min(9.0e15, frame));
    // Example: whole −1 with 4 sprites gives −1 % 4 = −1, plus 4 is 3, and 3 % 4 = 3. A time just
    // before 0 therefore shows the last sprite.
    return (int)(((whole % count) + count) % count);
}

CCSize QNModelSpriteContainer::frameSize() const {
    const int index = currentFrameIndex();
    // The −1 from currentFrameIndex marks an empty container and maps to a zero size.
    return index < 0 ? CCSizeZero : m_sprites[(std::size_t)index]->size();
}

CCSize QNModelSpriteContainer::frameSourceSize() const {
    const int index = currentFrameIndex();
    return index < 0 ? CCSizeZero : m_sprites[(std::size_t)index]->sourceSize();
}

void QNModelSpriteContainer::setTimeScaled(float t) {
    // Example: an animation speed of 2 and t of 1.5 store 3 as the animation time.
    setAnimationTime(m_animationSpeed * t);
}

CCTexture2D* QNModelSpriteContainer::standaloneTexture() {
    if (!m_standalone || m_sprites.empty()) return nullptr;
    QNModelSprite* sprite = m_sprites.front();
    CCTextureCache* cache = CCTextureCache::sharedTextureCache();
    CCFileUtils* files = CCFileUtils::sharedFileUtils();
    // 64 bytes fit either folder prefix, the sprite prefix, a ten-digit id and ".png".
    char path[64];
    std::snprintf(path, sizeof path, "data/effects/QNModelSprite_ID%u.png", sprite->id());
    // A cached texture is reused unless its sprite is flagged for reload. In that case the flag is
    // cleared, the entry is dropped and the effects file is read again. If that file is gone the
    // result is nullptr, without trying the images folder.
    if (CCTexture2D* cached = cache->textureForKey(path)) {
        if (!sprite->isReloadPending()) return cached;
        sprite->setReloadPending(false);
        cache->removeTextureForKey(path);
        return files->isFileExist(path) ? cache->addImage(path) : nullptr;
    }
    // With nothing cached, the effects folder is tried first, then the images folder under the
    // same file name.
    if (files->isFileExist(path)) {
        if (CCTexture2D* texture = cache->addImage(path)) return texture;
    }
    std::snprintf(path, sizeof path, "data/images/QNModelSprite_ID%u.png", sprite->id());
    if (files->isFileExist(path)) return cache->addImage(path);
    return nullptr;
}
