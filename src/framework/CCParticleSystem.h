#pragma once
// A gravity-mode particle emitter: particles are born at an emission rate around a source point,
// fly with a speed and angle under gravity and radial and tangential acceleration, and change
// size, spin and colour over their life. Every random choice draws from rand(), so a seeded run
// gives the same particles.
//
// A particle system never schedules itself. Its owner calls advance() once per frame; update(),
// which generic walkers of a node's children call, does nothing, so a system that sits in a
// layer whose children are all updated is still advanced exactly once per frame.

#include <vector>

#include "framework/CCNode.h"
#include "framework/ccTypes.h"

namespace cocos2d {

class CCTexture2D;

/// Duration of a system that emits until stopped.
constexpr float kCCParticleDurationInfinity = -1.0f;
/// An end size equal to the start size.
constexpr float kCCParticleStartSizeEqualToEndSize = -1.0f;
/// The one emitter mode built here.
constexpr int kCCParticleModeGravity = 0;

/// Where particles live once born. Free: in the world (they stay where they were emitted when the
/// system moves). Relative: in the parent's space. Grouped: they move with the system.
enum tCCPositionType {
    kCCPositionTypeFree = 0,
    kCCPositionTypeRelative = 1,
    kCCPositionTypeGrouped = 2,
};

/// One live particle, in the system's own space.
struct tCCParticle {
    CCPoint pos;
    CCPoint startPos; ///< where the system was at birth (free and relative types)
    ccColor4F color;
    ccColor4F deltaColor;
    float size = 0.0f;
    float deltaSize = 0.0f;
    float rotation = 0.0f;
    float deltaRotation = 0.0f;
    float timeToLive = 0.0f;
    CCPoint dir;
    float radialAccel = 0.0f;
    float tangentialAccel = 0.0f;
};

class CCParticleSystem : public CCNode {
public:
    /// Most particles one system holds; larger requests fail to initialise.
    static constexpr unsigned int kMaxParticles = 65536;

    CCParticleSystem();
    ~CCParticleSystem() override;

    /// Restarts the particles' random stream (shared by every system) from `seed`.
    static void seedRandom(unsigned int seed);

    /// Room for `count` particles (1 to kMaxParticles); false otherwise. Starts active, gravity
    /// mode, infinite duration, relative positions.
    virtual bool initWithTotalParticles(unsigned int count);

    /// Runs the simulation by `dt` seconds: emits while active, ages, moves and kills particles.
    /// The owner calls it once per frame; 0 refreshes without emitting.
    virtual void advance(float dt);
    /// Does nothing: see the file comment.
    void update(float dt) override { (void)dt; }

    /// Emits again from the start: active, elapsed 0, every live particle dies on the next advance.
    void resetSystem();
    /// Stops emitting; live particles finish their lives.
    void stopSystem();
    bool isActive() const { return m_active; }
    bool isFull() const { return m_particleCount == m_totalParticles; }
    /// Live particles.
    unsigned int getParticleCount() const { return m_particleCount; }
    /// Seconds emitted since the start or the last reset.
    float getElapsed() const { return m_elapsed; }
    /// Particles born since initialisation (for diagnostics and tests).
    unsigned long getEmittedCount() const { return m_emitted; }
    const tCCParticle* particles() const { return m_particles.data(); }
    /// Where particle `p` is drawn in the system's space: free and relative particles stay where
    /// they were born while the system moves on.
    CCPoint drawPosition(const tCCParticle& p) const {
        if (m_positionType == kCCPositionTypeGrouped) return p.pos;
        return CCPoint(p.pos.x - (m_anchorNow.x - p.startPos.x), p.pos.y - (m_anchorNow.y - p.startPos.y));
    }

    /// Only kCCParticleModeGravity is built; any other mode is logged and ignored.
    void setEmitterMode(int mode);
    int getEmitterMode() const { return kCCParticleModeGravity; }
    void setDuration(float seconds) { m_duration = seconds; }
    float getDuration() const { return m_duration; }
    /// Changes the capacity; growing past the room of initialisation allocates, and a count outside
    /// 1..kMaxParticles is ignored. Live particles past the new count are dropped.
    void setTotalParticles(unsigned int count);
    unsigned int getTotalParticles() const { return m_totalParticles; }
    /// Particles a second; 0, negative or non-finite emits nothing.
    void setEmissionRate(float rate) { m_emissionRate = rate; }
    float getEmissionRate() const { return m_emissionRate; }

    /// The texture (retained); the blend function follows it unless additive blending is on.
    virtual void setTexture(CCTexture2D* texture);
    CCTexture2D* getTexture() const { return m_texture; }
    /// Additive blending, or (off) the texture's normal blend function.
    void setBlendAdditive(bool additive);
    bool isBlendAdditive() const { return m_blendAdditive; }
    void setBlendFunc(const ccBlendFunc& blend) { m_blendFunc = blend; }
    const ccBlendFunc& getBlendFunc() const { return m_blendFunc; }
    /// Whether colours are multiplied by their alpha when drawn (premultiplied textures).
    bool isOpacityModifyRGB() const { return m_opacityModifyRGB; }

    void setSourcePosition(const CCPoint& p) { m_sourcePosition = p; }
    void setPosVar(const CCPoint& v) { m_posVar = v; }
    const CCPoint& getPosVar() const { return m_posVar; }
    void setPositionType(tCCPositionType type) { m_positionType = type; }
    tCCPositionType getPositionType() const { return m_positionType; }

    void setStartSize(float v) { m_startSize = v; }
    void setStartSizeVar(float v) { m_startSizeVar = v; }
    void setEndSize(float v) { m_endSize = v; }
    void setEndSizeVar(float v) { m_endSizeVar = v; }
    void setStartSpin(float v) { m_startSpin = v; }
    void setStartSpinVar(float v) { m_startSpinVar = v; }
    void setEndSpin(float v) { m_endSpin = v; }
    void setEndSpinVar(float v) { m_endSpinVar = v; }
    void setGravity(const CCPoint& g) { m_gravity = g; }
    const CCPoint& getGravity() const { return m_gravity; }
    void setRadialAccel(float v) { m_radialAccel = v; }
    void setRadialAccelVar(float v) { m_radialAccelVar = v; }
    void setTangentialAccel(float v) { m_tangentialAccel = v; }
    void setTangentialAccelVar(float v) { m_tangentialAccelVar = v; }
    void setSpeed(float v) { m_speed = v; }
    void setSpeedVar(float v) { m_speedVar = v; }
    /// Degrees, counter-clockwise from +x.
    void setAngle(float v) { m_angle = v; }
    void setAngleVar(float v) { m_angleVar = v; }
    /// Seconds.
    void setLife(float v) { m_life = v; }
    void setLifeVar(float v) { m_lifeVar = v; }
    float getLife() const { return m_life; }
    void setStartColor(const ccColor4F& c) { m_startColor = c; }
    void setStartColorVar(const ccColor4F& c) { m_startColorVar = c; }
    void setEndColor(const ccColor4F& c) { m_endColor = c; }
    void setEndColorVar(const ccColor4F& c) { m_endColorVar = c; }
    const ccColor4F& getStartColor() const { return m_startColor; }
    const ccColor4F& getEndColor() const { return m_endColor; }
    const ccColor4F& getStartColorVar() const { return m_startColorVar; }
    const ccColor4F& getEndColorVar() const { return m_endColorVar; }

protected:
    /// Where the system's space is now, as particles of the current position type remember it.
    CCPoint currentAnchor();
    void initParticle(tCCParticle& p);

    std::vector<tCCParticle> m_particles; // capacity fixed at initialisation
    unsigned int m_totalParticles = 0;
    unsigned int m_particleCount = 0;
    bool m_active = true;
    float m_duration = kCCParticleDurationInfinity;
    float m_elapsed = 0.0f;
    float m_emitCounter = 0.0f;
    float m_emissionRate = 0.0f;
    unsigned long m_emitted = 0;
    CCPoint m_anchorNow; // currentAnchor() as of the last advance

    CCTexture2D* m_texture = nullptr;
    ccBlendFunc m_blendFunc = kCCBlendFuncDefault;
    bool m_blendAdditive = false;
    bool m_opacityModifyRGB = true;

    CCPoint m_sourcePosition;
    CCPoint m_posVar;
    tCCPositionType m_positionType = kCCPositionTypeRelative;
    float m_startSize = 0.0f, m_startSizeVar = 0.0f, m_endSize = 0.0f, m_endSizeVar = 0.0f;
    float m_startSpin = 0.0f, m_startSpinVar = 0.0f, m_endSpin = 0.0f, m_endSpinVar = 0.0f;
    CCPoint m_gravity;
    float m_radialAccel = 0.0f, m_radialAccelVar = 0.0f;
    float m_tangentialAccel = 0.0f, m_tangentialAccelVar = 0.0f;
    float m_speed = 0.0f, m_speedVar = 0.0f;
    float m_angle = 0.0f, m_angleVar = 0.0f;
    float m_life = 0.0f, m_lifeVar = 0.0f;
    ccColor4F m_startColor = {0, 0, 0, 0}, m_startColorVar = {0, 0, 0, 0};
    ccColor4F m_endColor = {0, 0, 0, 0}, m_endColorVar = {0, 0, 0, 0};
};

} // namespace cocos2d
