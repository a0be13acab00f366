/*
 * Holds a key code and its default. set and setDefault both notify, and setDefault records the
 * default only after the notification. Loading always reads "value", and saving always writes it,
 * even when it equals the default.
 */
#include "model/QNPAttributeKey.h"

#include "framework/CCDictionary.h"
#include "model/QNDataText.h"

using namespace cocos2d;

void QNPAttributeKey::setDefault(int keyCode) {
    m_keyCode = keyCode;
    changed();
    m_defaultKeyCode = keyCode;
}

void QNPAttributeKey::set(int keyCode) {
    m_keyCode = keyCode;
    changed();
}

void QNPAttributeKey::loadAttributes(const CCPlistView& value) {
    QNPAttribute::loadAttributes(value);
    m_keyCode = qn::intFor(value, "value");
}

void QNPAttributeKey::writeAttributes(CCDictionary* dict) {
    qn::setText(dict, "value", "%d", m_keyCode);
}

void QNPAttributeKey::copyFrom(QNPAttribute* other) {
    QNPAttribute::copyFrom(other);
    if (auto* that = dynamic_cast<QNPAttributeKey*>(other)) m_keyCode = that->m_keyCode;
}
