/*
 * Builds the image widget's attributes and reads them back. The sprite attribute is kept as a
 * pointer. "Autohide" and "Stick To Edge" are looked up by name and read as 0 and false when
 * absent. update keeps the picture's animation in step with the model's.
 */
#include "navigation/QNModelObjectImage.h"

#include "model/QNPAttributeBoolean.h"
#include "model/QNPAttributeFloat.h"
#include "model/QNPAttributeReference.h"

QNModelObjectImage::QNModelObjectImage(std::string_view className, std::string_view displayName)
    : QNModelObject(className, displayName) {
    m_image = static_cast<QNPAttributeSprite*>(addAttribute("Image", QNPAttribute::kTypeSprite));
    addAttribute("Autohide", QNPAttribute::kTypeFloat);
    static_cast<QNPAttributeBoolean*>(addAttribute("Stick To Edge", QNPAttribute::kTypeBoolean))
        ->setDefault(true);
}

QNModel* QNModelObjectImage::displayAnimation() const {
    return m_image ? m_image->target() : nullptr;
}

float QNModelObjectImage::autohide() const {
    auto* a = dynamic_cast<QNPAttributeFloat*>(attributeNamed("Autohide"));
    return a ? a->value() : 0.0f;
}

bool QNModelObjectImage::sticksToEdge() const {
    auto* a = dynamic_cast<QNPAttributeBoolean*>(attributeNamed("Stick To Edge"));
    // False when the attribute is missing, although the constructor default is true.
    return a && a->value();
}

void QNModelObjectImage::update(float dt) {
    (void)dt;
    // dt is not used: the picture copies this model's animation time, and without a picture
    // nothing happens.
    if (QNModel* picture = displayAnimation()) picture->setAnimationTime(animationTime());
}
