#pragma once
// A cast for readers that walk trees of framework objects.

#include <typeinfo>

#include "framework/CCObject.h"

namespace cocos2d {

/// dynamic_cast with a fast path for an object whose class is exactly T, the common case where
/// readers walk trees of strings and dictionaries (comparing type_info is far cheaper than
/// searching the class hierarchy).
template <class T>
T* ccObjectCast(CCObject* object) {
    if (!object) return nullptr;
    if (typeid(*object) == typeid(T)) return static_cast<T*>(object);
    return dynamic_cast<T*>(object);
}

} // namespace cocos2d
