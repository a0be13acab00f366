/*
 * Holds a retained shape model and keeps m_shapeType in line with the shape's class. Shapes come
 * from a replaceable static factory. Loading creates one from "shapeType" and lets it read the
 * same dictionary; writing merges the shape's keys into this attribute's dictionary before adding
 * "shapeType".
 */
#include "model/QNPAttributeShape.h"

#include "framework/CCDictionary.h"
#include "model/QNDataText.h"
#include "model/QNModel.h"

using namespace cocos2d;

namespace {
// A function-local static exists on first use; it stays empty until setShapeFactory is called.
QNPAttributeShape::ShapeFactory& shapeFactory() {
    static QNPAttributeShape::ShapeFactory factory;
    return factory;
}

// Any other class maps to kShapeNone.
int typeOfShape(const QNModel* shape) {
    if (!shape) return QNPAttributeShape::kShapeNone;
    if (shape->hasClassName("QNModelPolygon")) return QNPAttributeShape::kShapePolygon;
    if (shape->hasClassName("QNModelCircle")) return QNPAttributeShape::kShapeCircle;
    return QNPAttributeShape::kShapeNone;
}
} // namespace

void QNPAttributeShape::setShapeFactory(ShapeFactory factory) {
    shapeFactory() = std::move(factory);
}

QNModel* QNPAttributeShape::createShape(int shapeType) {
    // An installed factory is asked for every type, not only 1 and 2.
    if (shapeFactory()) return shapeFactory()(shapeType);
    if (shapeType == kShapePolygon) return new QNModel("QNModelPolygon");
    if (shapeType == kShapeCircle) return new QNModel("QNModelCircle");
    return nullptr;
}

QNPAttributeShape::~QNPAttributeShape() {
    CC_SAFE_RELEASE(m_shape);
}

void QNPAttributeShape::replaceShape(QNModel* shape) {
    // Retaining before releasing keeps the shape alive when the current shape is passed in again.
    CC_SAFE_RETAIN(shape);
    CC_SAFE_RELEASE(m_shape);
    m_shape = shape;
}

void QNPAttributeShape::setShape(QNModel* shape) {
    replaceShape(shape);
    m_shapeType = typeOfShape(shape);
    changed();
}

void QNPAttributeShape::loadAttributes(const CCPlistView& value) {
    QNPAttribute::loadAttributes(value);
    if (!qn::isPresent(value, "shapeType")) return;
    // The read type is kept even when it is neither polygon nor circle; the shape is then cleared.
    m_shapeType = qn::intFor(value, "shapeType");
    QNModel* shape =
        (m_shapeType == kShapePolygon || m_shapeType == kShapeCircle) ? createShape(m_shapeType) : nullptr;
    replaceShape(shape);
    if (shape) {
        shape->release(); // createShape gave us a reference; replaceShape took its own
        // The shape reads the whole attribute dictionary, matching writeAttributes, which puts its
        // keys at the top level.
        shape->initWithDictionary(value);
    }
}

void QNPAttributeShape::writeAttributes(CCDictionary* dict) {
    if (m_shape) {
        CCDictionary* own = m_shape->attributesDictionary();
        CCDictElement* element = nullptr;
        CCDICT_FOREACH(own, element) {
            // Shape keys go in first, so any "shapeType" they hold is overwritten below.
            dict->setObject(element->getObject(), element->getKey());
        }
    }
    qn::setText(dict, "shapeType", "%d", m_shapeType);
}

void QNPAttributeShape::copyFrom(QNPAttribute* other) {
    QNPAttribute::copyFrom(other);
    auto* that = dynamic_cast<QNPAttributeShape*>(other);
    if (!that || that == this) return;
    QNModel* copy = that->m_shape ? that->m_shape->duplicate() : nullptr;
    replaceShape(copy);
    m_shapeType = typeOfShape(copy);
    // Notifies only when a shape came over; a source without one clears this shape without notice.
    if (copy) changed();
}
