/*
 * Builds the attributes shared by assets and by the placed objects that use them. An asset holds a
 * "Collision Shape" attribute. A placed object holds an "Asset" reference, and each of its shape
 * and animation accessors forwards through that reference, returning nullptr when it is unset.
 */
#include "objects/QNModelAsset.h"

#include "model/QNPAttributeReference.h"
#include "model/QNPAttributeShape.h"
#include "objects/QNModelPolygon.h"

QNModelAsset::QNModelAsset(std::string_view className, std::string_view displayName)
    : QNModelCompound(className, displayName) {
    m_shape = static_cast<QNPAttributeShape*>(addAttribute("Collision Shape", QNPAttribute::kTypeShape));
    // A new asset starts with an empty polygon, which isValidAtScale rejects until points are
    // added.
    auto* empty = new QNModelPolygon();
    m_shape->setShape(empty);
    empty->release();
}

QNModelPolygon* QNModelAsset::collisionShape() const {
    // A shape that is not a QNModelPolygon gives nullptr.
    return dynamic_cast<QNModelPolygon*>(m_shape->shape());
}

bool QNModelAsset::isValidAtScale(float sx, float sy) const {
    QNModelPolygon* shape = collisionShape();
    // The three checks run in order, so an empty polygon is rejected before isUsable is called.
    return shape && !shape->isEmpty() && shape->isUsable(sx, sy);
}

QNModelObjectAsset::QNModelObjectAsset(std::string_view className, std::string_view displayName)
    : QNModelObject(className, displayName) {
    m_asset = static_cast<QNPAttributeAsset*>(addAttribute("Asset", QNPAttribute::kTypeAsset));
}

QNModelAsset* QNModelObjectAsset::asset() const {
    // A reference to anything other than a QNModelAsset gives nullptr.
    return dynamic_cast<QNModelAsset*>(m_asset->target());
}

void QNModelObjectAsset::setAsset(QNModelAsset* asset) {
    m_asset->setTarget(asset);
}

QNModel* QNModelObjectAsset::displayAnimation() const {
    QNModelAsset* a = asset();
    return a ? a->defaultAnimation() : nullptr;
}

QNModelPolygon* QNModelObjectAsset::collisionShape() const {
    QNModelAsset* a = asset();
    return a ? a->collisionShape() : nullptr;
}

QNPAttributeShape* QNModelObjectAsset::collisionShapeAttribute() const {
    QNModelAsset* a = asset();
    return a ? a->collisionShapeAttribute() : nullptr;
}
