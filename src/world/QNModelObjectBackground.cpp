/*
 * Sets up the background model's attributes. Image is kept as a typed pointer, while Speed, Tiling
 * Offset and Fixed Rotation are looked up by name on every read. When a lookup or cast yields
 * nothing, the getters fall back to 1, 0 and false.
 */
#include "world/QNModelObjectBackground.h"

#include "model/QNPAttributeBoolean.h"
#include "model/QNPAttributeFloat.h"
#include "model/QNPAttributeGroup.h"
#include "model/QNPAttributeReference.h"

QNModelObjectBackground::QNModelObjectBackground() : QNModelObject("QNModelObjectBackground", "Untitled") {
    m_image = static_cast<QNPAttributeSprite*>(addAttribute("Image", QNPAttribute::kTypeSprite));
    // Speed has no field, so the returned attribute is used only to set its default of 1.
    static_cast<QNPAttributeFloat*>(addAttribute("Speed", QNPAttribute::kTypeFloat))->setDefault(1.0f);
    // An editor heading only: the two attributes after it are not its members.
    addAttribute("Properties", QNPAttribute::kTypeGroup);
    addAttribute("Tiling Offset", QNPAttribute::kTypeFloat);
    addAttribute("Fixed Rotation", QNPAttribute::kTypeBoolean);
}

QNModel* QNModelObjectBackground::displayAnimation() const {
    return m_image ? m_image->target() : nullptr;
}

float QNModelObjectBackground::speed() const {
    auto* a = dynamic_cast<QNPAttributeFloat*>(attributeNamed("Speed"));
    return a ? a->value() : 1.0f;
}

float QNModelObjectBackground::tilingOffset() const {
    auto* a = dynamic_cast<QNPAttributeFloat*>(attributeNamed("Tiling Offset"));
    return a ? a->value() : 0.0f;
}

bool QNModelObjectBackground::hasFixedRotation() const {
    auto* a = dynamic_cast<QNPAttributeBoolean*>(attributeNamed("Fixed Rotation"));
    return a && a->value();
}
