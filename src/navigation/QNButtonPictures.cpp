/*
 * Builds a button's pictures as autoreleased animated sprites of sprite containers. When the main
 * picture gives no sprite, a 100 by 100 sprite over one shared transparent pixel stands in.
 */
#include "navigation/QNButtonPictures.h"

#include "framework/CCSprite.h"
#include "framework/CCTexture2D.h"
#include "presentation/QNModelSpriteContainer.h"

using namespace cocos2d;

namespace {

/// The container's animated sprite, autoreleased (animatedSprite hands over a reference).
CCSprite* pictureOf(QNModel* model, float speed) {
    auto* container = dynamic_cast<QNModelSpriteContainer*>(model);
    // A model that is not a QNModelSpriteContainer gives nullptr.
    CCSprite* sprite = container ? container->animatedSprite(speed, true) : nullptr;
    if (sprite) sprite->autorelease();
    return sprite;
}

CCSprite* tinted(CCSprite* sprite, GLubyte level) {
    if (sprite) sprite->setColor(ccc3(level, level, level));
    return sprite;
}

} // namespace

namespace qn {

CCSprite* transparentButtonSprite() {
    // The texture is made once and kept for the program's life; each call makes a new sprite over
    // it.
    static CCTexture2D* texture = nullptr;
    if (!texture) {
        texture = new CCTexture2D();
        const unsigned char pixel[4] = {0, 0, 0, 0};
        texture->initWithData(pixel, 1, 1, true);
    }
    CCSprite* sprite = CCSprite::createWithTexture(texture, CCRect(0, 0, 1, 1));
    // The content size makes the touch area larger than the one-pixel texture.
    if (sprite) sprite->setContentSize(CCSize(100, 100));
    return sprite;
}

ButtonPictures buttonPictures(QNModel* picture, QNModel* pressed) {
    ButtonPictures pictures;
    pictures.normal = pictureOf(picture, 1.0f);
    // Without a normal picture, selected and disabled stay nullptr.
    if (!pictures.normal) {
        pictures.normal = transparentButtonSprite();
        return pictures;
    }
    pictures.selected = pressed ? pictureOf(pressed, 0.2f) : nullptr;
    // Each fallback asks for a fresh sprite, as one node cannot sit under two parents; level 128
    // darkens the copy, and the disabled level 60 darkens it further.
    if (!pictures.selected) pictures.selected = tinted(pictureOf(picture, 1.0f), 128);
    pictures.disabled = tinted(pictureOf(picture, 1.0f), 60);
    return pictures;
}

} // namespace qn
