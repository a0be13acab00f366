/*
 * Keeps one CCTexture2D per file path or caller-given key in m_textures, holding one reference per
 * entry that removal gives back through release(). Lookups hand out the cached texture without
 * adding a reference, so a caller that keeps one past its removal must retain it. The shared
 * instance is made on first use, and purging deletes it, which releases every entry through the
 * destructor.
 */
#include "framework/CCTextureCache.h"

#include "framework/CCImage.h"
#include "platform/DebugLog.h"

namespace cocos2d {

namespace {
CCTextureCache* g_sharedCache = nullptr;
} // namespace

CCTextureCache* CCTextureCache::sharedTextureCache() {
    if (!g_sharedCache) g_sharedCache = new CCTextureCache();
    return g_sharedCache;
}

void CCTextureCache::purgeSharedTextureCache() {
    delete g_sharedCache;
    g_sharedCache = nullptr;
}

CCTextureCache::~CCTextureCache() { removeAllTextures(); }

CCTexture2D* CCTextureCache::addImage(const char* path) {
    if (!path || !*path) return nullptr;
    auto it = m_textures.find(path);
    // A hit returns the cached texture even if the file changed since; reloadTexture drops the
    // entry first so the file is read again.
    if (it != m_textures.end()) return it->second;
    CCImage image;
    if (!image.initWithImageFile(path)) return nullptr;
    const int width = image.getWidth(), height = image.getHeight();
    const bool premultiplied = image.isPremultipliedAlpha();
    // The image is this call's own, so the texture keeps its pixels instead of a copy.
    CCTexture2D* texture = new CCTexture2D();
    if (!texture->initWithData(image.takePixels(), width, height, premultiplied)) {
        // Gives back the reference from new, so the failed texture is freed.
        texture->release();
        qn::logLine("[CCTextureCache] cannot make a texture of %s", path);
        return nullptr;
    }
    m_textures.emplace(path, texture);
    return texture;
}

CCTexture2D* CCTextureCache::addUIImage(CCImage* image, const char* key) {
    if (!image) return nullptr;
    if (key) {
        auto it = m_textures.find(key);
        if (it != m_textures.end()) return it->second;
    }
    CCTexture2D* texture = new CCTexture2D();
    if (!texture->initWithImage(image)) {
        texture->release();
        return nullptr;
    }
    // Without a key the texture is not cached: it is autoreleased, and the caller must retain it
    // to keep it.
    if (!key) return static_cast<CCTexture2D*>(texture->autorelease());
    m_textures.emplace(key, texture);
    return texture;
}

CCTexture2D* CCTextureCache::textureForKey(const char* key) const {
    if (!key) return nullptr;
    auto it = m_textures.find(key);
    return it == m_textures.end() ? nullptr : it->second;
}

CCTexture2D* CCTextureCache::reloadTexture(const char* path) {
    if (!path) return nullptr;
    removeTextureForKey(path);
    return addImage(path);
}

void CCTextureCache::removeTexture(CCTexture2D* texture) {
    if (!texture) return;
    // The whole map is walked because one texture may be stored under several keys, and each entry
    // holds its own reference.
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        if (it->second == texture) {
            it->second->release();
            it = m_textures.erase(it);
        } else {
            ++it;
        }
    }
}

void CCTextureCache::removeTextureForKey(const char* key) {
    if (!key) return;
    auto it = m_textures.find(key);
    if (it == m_textures.end()) return;
    it->second->release();
    m_textures.erase(it);
}

void CCTextureCache::removeAllTextures() {
    for (auto& entry : m_textures) entry.second->release();
    m_textures.clear();
}

void CCTextureCache::removeUnusedTextures() {
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        // A count of 1 is the cache's own reference, so nothing else holds the texture.
        if (it->second->retainCount() == 1) {
            it->second->release();
            it = m_textures.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace cocos2d
