/*
 * Runs the flash and the shake as countdown timers. flash and shake set the time left, and update
 * turns it into the sprite's opacity and a noise-driven offset of the screen node, then subtracts
 * dt. The flash is a 1x1 white texture scaled up to cover the window. It is retained here and also
 * parented to the screen node.
 */
#include "world/QNScreenEffects.h"

#include <algorithm>
#include <cmath>

#include "framework/CCDirector.h"
#include "framework/CCSprite.h"
#include "framework/CCTexture2D.h"
#include "world/QNGradientNoise.h"

using namespace cocos2d;

namespace {
/// How far the shake moves the screen, in points, at full strength.
constexpr float kShakeAmplitude = 70.0f;
/// How fast the shake wobbles: noise lattice steps per second.
constexpr float kShakeFrequency = 16.0f;
/// The flash covers a little more than the window so a shaken screen shows no edge.
constexpr float kFlashOversize = 1.2f;
} // namespace

QNScreenEffects::QNScreenEffects(CCNode* screen, int flashZOrder) : m_screen(screen) {
    const CCSize win = CCDirector::sharedDirector()->getWinSize();
    // The new texture starts with one reference; once the sprite holds it, the release below
    // leaves the sprite as its owner.
    auto* texture = new CCTexture2D();
    const unsigned char white[4] = {255, 255, 255, 255};
    texture->initWithData(white, 1, 1, true);
    m_flashSprite = CCSprite::createWithTexture(texture, CCRect(0, 0, 1, 1));
    texture->release();
    // Without a sprite the shake still works; update and flashOpacity check for null, so the flash
    // just does nothing.
    if (!m_flashSprite) return;
    // Retained so the sprite outlives removal from the scene; the destructor gives the reference
    // back.
    m_flashSprite->retain();
    m_flashSprite->setScaleX(win.width * kFlashOversize);
    m_flashSprite->setScaleY(win.height * kFlashOversize);
    m_flashSprite->setColor(ccColor3B{255, 255, 255});
    m_flashSprite->setOpacity(0);
    m_flashSprite->setPosition(CCPoint(win.width / 2, win.height / 2));
    if (m_screen) m_screen->addChild(m_flashSprite, flashZOrder);
}

QNScreenEffects::~QNScreenEffects() {
    CC_SAFE_RELEASE_NULL(m_flashSprite);
}

void QNScreenEffects::flash(float seconds) {
    CCLog("[QNPScreenScene] - flash: %f", seconds);
    if (!std::isfinite(seconds) || seconds < 0.0f) seconds = 0.0f;
    // The full duration is kept so update can turn the time left into a fraction.
    m_flashLeft = m_flashDuration = seconds;
    if (seconds == 0.0f && m_flashSprite) m_flashSprite->setOpacity(0);
}

void QNScreenEffects::shake(float seconds) {
    CCLog("[QNPScreenScene] - shake: %f", seconds);
    if (!std::isfinite(seconds) || seconds < 0.0f) seconds = 0.0f;
    m_shakeLeft = seconds;
    if (seconds == 0.0f && m_screen) m_screen->setPosition(CCPointZero);
}

void QNScreenEffects::clear() {
    flash(0.0f);
    shake(0.0f);
}

void QNScreenEffects::update(float dt) {
    if (m_flashSprite) {
        if (m_flashLeft > 0.0f && m_flashDuration > 0.0f) {
            // Example: duration 0.5 and 0.25 left give 0.5 * 255, truncated to opacity 127.
            m_flashSprite->setOpacity(
                (GLubyte)(unsigned)(std::min(1.0f, m_flashLeft / m_flashDuration) * 255.0f));
            m_flashLeft -= dt;
        } else {
            m_flashSprite->setOpacity(0);
        }
    }
    if (m_shakeLeft > 0.0f) {
        // Because t counts down, the noise is sampled along a moving lattice position; the offsets
        // 200 and 150 give x and y separate noise streams.
        const float t = m_shakeLeft;
        // Full strength until the shake's last second, which fades it to nothing.
        const float fade = std::min(std::max(t, 0.0f), 1.0f);
        if (m_screen)
            m_screen->setPosition(
                CCPoint(qn::noise1((t + 200.0f) * kShakeFrequency) * kShakeAmplitude * fade,
                        qn::noise1((t + 150.0f) * kShakeFrequency) * kShakeAmplitude * fade));
        m_shakeLeft -= dt;
    }
}

int QNScreenEffects::flashOpacity() const {
    return m_flashSprite ? (int)m_flashSprite->getOpacity() : 0;
}
