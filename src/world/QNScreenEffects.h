#pragma once
// The world screen's two camera effects: the white flash that fades out over its duration and
// the shake that wobbles the whole world layer. Character deaths and powerups start them; every
// world reset turns both off.

namespace cocos2d {
class CCNode;
class CCSprite;
} // namespace cocos2d

class QNScreenEffects {
public:
    /// Builds the flash sprite (white, 1.2 times the window, centred, transparent) and adds it to
    /// `screen` at `flashZOrder`. `screen` is the node the shake moves; it owns these effects and
    /// outlives them.
    QNScreenEffects(cocos2d::CCNode* screen, int flashZOrder);
    ~QNScreenEffects();
    QNScreenEffects(const QNScreenEffects&) = delete;
    QNScreenEffects& operator=(const QNScreenEffects&) = delete;

    /// Logs the request; the flash starts opaque and fades over `seconds`. 0 (or a bad value)
    /// clears it at once.
    void flash(float seconds);
    /// Logs the request; the screen shakes for `seconds`. 0 (or a bad value) puts the screen back
    /// at (0, 0) at once.
    void shake(float seconds);
    /// Both off, as a flash of 0 and a shake of 0 (each logged).
    void clear();
    /// One frame of `dt` seconds: the flash fades, the shake moves the screen. A shake that runs
    /// out leaves the screen where its last frame put it.
    void update(float dt);

    /// The flash sprite's opacity (0..255).
    int flashOpacity() const;
    float shakeTimeLeft() const { return m_shakeLeft; }

private:
    cocos2d::CCNode* m_screen = nullptr;
    cocos2d::CCSprite* m_flashSprite = nullptr; // retained
    float m_flashLeft = 0.0f;
    float m_flashDuration = 0.0f;
    float m_shakeLeft = 0.0f;
};
