/*
 * Keeps an atlas model's retained list of sprite models and its width, height and padding
 * attributes, and packs the sprites with a binary tree of free slots. Sprites join through
 * addSprite, either directly or from saved ids in initConnections, without anything moving.
 * removeSprite releases one sprite and calls repack, which sorts the remaining sprites and gives
 * each the first free slot that fits within the atlas size.
 */
#include "presentation/QNModelAtlas.h"

#include <algorithm>
#include <memory>

#include "framework/CCArray.h"
#include "framework/CCDictionary.h"
#include "framework/CCString.h"
#include "model/QNDataText.h"
#include "model/QNModelController.h"
#include "model/QNPAttributeFloat.h"
#include "presentation/QNModelSprite.h"

using namespace cocos2d;

QNModelAtlas::QNModelAtlas() : QNModel("QNModelAtlas") {
    auto side = [this](const char* name) {
        // Width and height are limited to 128 through 4096 and start at 128; padding keeps the
        // attribute's own settings.
        auto* attribute = static_cast<QNPAttributeFloat*>(addAttribute(name, QNPAttribute::kTypeFloat));
        attribute->setMinimum(128.0f);
        attribute->setMaximum(4096.0f);
        attribute->setDefault(128.0f);
        return attribute;
    };
    m_width = side("width");
    m_height = side("height");
    m_padding = static_cast<QNPAttributeFloat*>(addAttribute("padding", QNPAttribute::kTypeFloat));
}

QNModelAtlas::~QNModelAtlas() {
    for (QNModelSprite* sprite : m_sprites) sprite->release();
}

CCDictionary* QNModelAtlas::connectionsDictionary() {
    CCDictionary* dict = QNModel::connectionsDictionary();
    CCArray* ids = CCArray::createWithCapacity((unsigned int)m_sprites.size());
    for (QNModelSprite* sprite : m_sprites) ids->addObject(CCString::createWithFormat("%u", sprite->id()));
    dict->setObject(ids, "sprites");
    return dict;
}

void QNModelAtlas::initConnections(const CCPlistView& dict) {
    QNModel::initConnections(dict);
    if (!dict) return;
    QNModelController* controller = QNModelController::sharedModelController();
    qn::forEachId(dict.valueForKey("sprites"), [&](unsigned int id) {
        // A model that is not a sprite casts to nullptr and is ignored by addSprite; loading does
        // not repack.
        addSprite(dynamic_cast<QNModelSprite*>(controller->modelById(id)));
    });
}

void QNModelAtlas::addSprite(QNModelSprite* sprite) {
    if (!sprite || containsSprite(sprite)) return;
    sprite->retain();
    m_sprites.push_back(sprite);
}

void QNModelAtlas::removeSprite(QNModelSprite* sprite) {
    auto it = std::find(m_sprites.begin(), m_sprites.end(), sprite);
    if (it == m_sprites.end()) return;
    m_sprites.erase(it);
    sprite->release();
    repack();
}

bool QNModelAtlas::containsSprite(const QNModelSprite* sprite) const {
    return std::find(m_sprites.begin(), m_sprites.end(), sprite) != m_sprites.end();
}

std::string QNModelAtlas::plistPath() const {
    char path[64];
    // The longest path, with a ten-digit id, is 37 characters, which fits within the 64-byte
    // buffer.
    std::snprintf(path, sizeof path, "data/atlases/atlas_ID%u.plist", id());
    return path;
}

namespace {

// A free or used slot of the binary-tree packer. A used slot has two children: the free part to
// the right of the placed piece and the free part below it.
struct Slot {
    CCRect rect;
    bool used = false;
    std::unique_ptr<Slot> right;
    std::unique_ptr<Slot> below;
};

Slot* findSlot(Slot* slot, float w, float h) {
    if (!slot) return nullptr;
    if (slot->used) {
        // A used slot is searched in its right part first, then below, so pieces fill a row before
        // going down.
        if (Slot* found = findSlot(slot->right.get(), w, h)) return found;
        return findSlot(slot->below.get(), w, h);
    }
    if (w <= slot->rect.size.width && h <= slot->rect.size.height) return slot;
    return nullptr;
}

void splitSlot(Slot* slot, float w, float h) {
    slot->used = true;
    const CCRect& r = slot->rect;
    slot->right.reset(new Slot);
    // The right part is only as tall as the piece, and the part below spans the full width: a 60
    // by 40 piece in a 128 by 128 slot leaves right (60, 0, 68, 40) and below (0, 40, 128, 88).
    slot->right->rect = CCRectMake(r.origin.x + w, r.origin.y, r.size.width - w, h);
    slot->below.reset(new Slot);
    slot->below->rect = CCRectMake(r.origin.x, r.origin.y + h, r.size.width, r.size.height - h);
}

} // namespace

void QNModelAtlas::repack() {
    std::vector<QNModelSprite*> order = m_sprites;
    // Resetting first leaves every sprite that finds no slot at (0, 0).
    for (QNModelSprite* sprite : order) sprite->setPos(CCPointZero);
    std::sort(order.begin(), order.end(),
              [](QNModelSprite* a, QNModelSprite* b) { return a->id() > b->id(); });
    // Ties in height keep the id-descending order: heights 50, 80 and 50 with ids 3, 5 and 7 pack
    // as 5, 7, 3.
    std::stable_sort(order.begin(), order.end(),
                     [](QNModelSprite* a, QNModelSprite* b) { return a->size().height > b->size().height; });
    // The slot tree lives on the stack, and its children are freed by unique_ptr when repack
    // returns.
    Slot root;
    root.rect = CCRectMake(0, 0, m_width->value(), m_height->value());
    const float padding = m_padding->value();
    for (QNModelSprite* sprite : order) {
        const float w = sprite->size().width + padding, h = sprite->size().height + padding;
        // The negated test also skips NaN sizes.
        if (!(w > 0.0f) || !(h > 0.0f)) continue;
        if (Slot* slot = findSlot(&root, w, h)) {
            splitSlot(slot, w, h);
            // The sprite takes the slot's top-left corner, so its padding lies to its right and
            // below it.
            sprite->setPos(slot->rect.origin);
        }
    }
}
