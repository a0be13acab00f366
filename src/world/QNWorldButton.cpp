#include "world/QNWorldButton.h"

#include "framework/CCArray.h"
#include "framework/CCMenu.h"
#include "framework/CCSprite.h"
#include "framework/CCTexture2D.h"
#include "navigation/QNModelObjectButton.h"
#include "navigation/QNPObjectButton.h"
#include "navigation/QNPScreen.h"
#include "presentation/QNModelSpriteContainer.h"

using namespace cocos2d;

namespace {

/// Side of the white square a button without an image shows.
constexpr float kPlainButtonSide = 100.0f;
/// Grey levels of the pressed and the disabled copies of the image.
constexpr GLubyte kSelectedLevel = 128;
constexpr GLubyte kDisabledLevel = 60;

/// The button's image animation at speed 1, looping, autoreleased; nullptr without an image.
CCSprite* imageOf(QNModelObjectButton* model, GLubyte level) {
    auto* container = dynamic_cast<QNModelSpriteContainer*>(model->displayAnimation());
    CCSprite* sprite = container ? container->animatedSprite(1.0f, true) : nullptr;
    if (!sprite) return nullptr;
    sprite->autorelease();
    sprite->setColor(ccc3(level, level, level));
    return sprite;
}

CCSprite* whiteSquare() {
    static CCTexture2D* texture = nullptr;
    if (!texture) {
        // Shared by every plain world button for the whole run.
        texture = new CCTexture2D();
        const unsigned char white[4] = {255, 255, 255, 255};
        texture->initWithData(white, 1, 1, true);
    }
    return CCSprite::createWithTexture(texture, CCRect(0, 0, kPlainButtonSide, kPlainButtonSide));
}

} // namespace

namespace qn {

CCMenu* createWorldButtonMenu(QNModelObjectButton* model, const CCPoint& offset, CCObject* target,
                              SEL_MenuHandler selector) {
    if (!model) return nullptr;
    CCNode* normal = imageOf(model, 255);
    CCNode* selected = nullptr;
    CCNode* disabled = nullptr;
    if (normal) {
        selected = imageOf(model, kSelectedLevel);
        disabled = imageOf(model, kDisabledLevel);
    } else {
        normal = whiteSquare();
    }
    QNPObjectButton* button = QNPObjectButton::createWithImages(model, normal, selected, disabled);
    if (!button) return nullptr;
    button->setTarget(target, selector);
    // Position (screen-anchored when it sticks to an edge), rotation, scale and opacity.
    button->update(0.0f);
    CCMenu* menu = CCMenu::create();
    menu->setSwallowsTouches(model->blocksTouch());
    menu->setAnchorPoint(CCPointZero);
    // The section's offset is carried by the menu, so the button's own animation keeps working
    // in the menu's space.
    menu->setPosition(offset);
    menu->setTag(QNPScreen::kButtonMenuTag);
    menu->addChild(button, button->getZOrder());
    return menu;
}

bool isWorldButtonMenu(CCNode* node) {
    return node && node->getTag() == QNPScreen::kButtonMenuTag && dynamic_cast<CCMenu*>(node);
}

bool worldButtonMenuBounds(CCNode* menu, CCRect& bounds) {
    CCArray* items = menu ? menu->getChildren() : nullptr;
    if (!items) return false;
    bool any = false;
    const CCAffineTransform toParent = menu->nodeToParentTransform();
    for (CCObject* object : items->data()) {
        auto* item = dynamic_cast<QNPObjectButton*>(object);
        if (!item) continue;
        const CCRect box = CCRectApplyAffineTransform(item->boundingBox(), toParent);
        bounds = any ? bounds.unionWithRect(box) : box;
        any = true;
    }
    return any;
}

} // namespace qn
