/*
 * Implements the gravity emitter. One minstd_rand stream, shared by the whole process, feeds every
 * random draw. initWithTotalParticles sizes the particle pool and resets the emitter's state.
 * advance() is the per-frame step: it emits into the tail of the pool through initParticle, then
 * ages, accelerates and moves each live particle and compacts dead ones away, so live particles
 * always occupy indices 0 to m_particleCount-1. setTexture and setBlendAdditive together derive
 * the blend function and whether RGB is multiplied by alpha.
 */
#include "framework/CCParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "framework/CCTexture2D.h"
#include "platform/DebugLog.h"

namespace cocos2d {

namespace {

// A function-local static, so every system shares one stream, which starts from state 1 until
// seedRandom is called.
std::minstd_rand& randomStream() {
    static std::minstd_rand stream(1u);
    return stream;
}

/// A uniform draw in [-1, 1] from the particles' stream.
float randomMinus1To1() {
    std::minstd_rand& r = randomStream();
    // Maps the raw draw, which lies in [min, max], onto [0, 1] in double precision, so a draw
    // equal to min gives -1 and one equal to max gives 1.
    const double unit = (double)(r() - std::minstd_rand::min()) / (double)(std::minstd_rand::max() - std::minstd_rand::min());
    return (float)(unit * 2.0 - 1.0);
}

float clampUnit(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

/// Bad data (NaN, infinities) must not reach the vertices: it counts as 0.
float finiteOrZero(float v) { return std::isfinite(v) ? v : 0.0f; }

// Each channel gets its own draw and is clamped to [0, 1]: base 0.8 with variance 0.5 and a draw
// of 1 gives 1.0, not 1.3.
ccColor4F randomColor(const ccColor4F& base, const ccColor4F& var) {
    return ccColor4F{clampUnit(base.r + var.r * randomMinus1To1()), clampUnit(base.g + var.g * randomMinus1To1()),
                     clampUnit(base.b + var.b * randomMinus1To1()), clampUnit(base.a + var.a * randomMinus1To1())};
}

} // namespace

// For example, seed 0 becomes state 1, and 2147483646 wraps to state 1 as well, so those two seeds
// give the same stream.
void CCParticleSystem::seedRandom(unsigned int seed) {
    // minstd_rand refuses 0 as a state; any seed maps to a valid one.
    randomStream().seed(seed % 2147483646u + 1u);
}

CCParticleSystem::CCParticleSystem() = default;

CCParticleSystem::~CCParticleSystem() { CC_SAFE_RELEASE(m_texture); }

bool CCParticleSystem::initWithTotalParticles(unsigned int count) {
    // The node's own init runs first, and a rejected count returns false without touching the
    // pool.
    if (!CCNode::init()) return false;
    if (count == 0 || count > kMaxParticles) return false;
    // Fills the pool with default particles, and a live count of 0 means none is alive yet.
    m_particles.assign(count, tCCParticle());
    m_totalParticles = count;
    m_particleCount = 0;
    m_active = true;
    m_duration = kCCParticleDurationInfinity;
    m_elapsed = 0.0f;
    m_emitCounter = 0.0f;
    m_positionType = kCCPositionTypeRelative;
    m_blendFunc = kCCBlendFuncDefault;
    return true;
}

void CCParticleSystem::setEmitterMode(int mode) {
    // Only logs: no mode is stored, so the system stays in gravity mode whatever is passed.
    if (mode != kCCParticleModeGravity) qn::logLine("[CCParticleSystem] emitter mode %d is not supported", mode);
}

void CCParticleSystem::setTotalParticles(unsigned int count) {
    if (count == 0 || count > kMaxParticles) return;
    // Shrinking keeps the vector's size and only lowers the limit, while growing extends it with
    // default particles. Clipping the live count drops particles whose index lies past the new
    // total.
    if (count > m_particles.size()) m_particles.resize(count);
    m_totalParticles = count;
    m_particleCount = std::min(m_particleCount, count);
}

void CCParticleSystem::setTexture(CCTexture2D* texture) {
    if (texture != m_texture) {
        CC_SAFE_RETAIN(texture);
        CC_SAFE_RELEASE(m_texture);
        m_texture = texture;
    }
    // Runs even when the texture is unchanged, so the blend function is recomputed from the
    // texture's premultiplied flag and replaces any function set through setBlendFunc.
    setBlendAdditive(m_blendAdditive);
}

void CCParticleSystem::setBlendAdditive(bool additive) {
    m_blendAdditive = additive;
    // No texture counts as premultiplied, which gives the default blend function and RGB
    // multiplied by alpha when drawn.
    const bool premultiplied = !m_texture || m_texture->hasPremultipliedAlpha();
    m_opacityModifyRGB = premultiplied;
    if (additive) {
        // Premultiplied colours are added as they are; straight ones are weighted by alpha first.
        m_blendFunc = premultiplied ? ccBlendFunc{CC_GL_ONE, CC_GL_ONE} : kCCBlendFuncAdditive;
    } else {
        m_blendFunc = premultiplied ? kCCBlendFuncDefault : kCCBlendFuncAlpha;
    }
}

void CCParticleSystem::resetSystem() {
    m_active = true;
    m_elapsed = 0.0f;
    m_emitCounter = 0.0f;
    // Zero life makes each live particle fail the timeToLive <= 0 test on the next advance, even
    // with dt 0, so they vanish without being moved.
    for (unsigned int i = 0; i < m_particleCount; ++i) m_particles[i].timeToLive = 0.0f;
}

void CCParticleSystem::stopSystem() {
    m_active = false;
    m_elapsed = m_duration;
    m_emitCounter = 0.0f;
}

CCPoint CCParticleSystem::currentAnchor() {
    // Free gives the node's origin in world space, relative gives its position in the parent, and
    // grouped gives zero.
    if (m_positionType == kCCPositionTypeFree) return convertToWorldSpace(CCPointZero);
    if (m_positionType == kCCPositionTypeRelative) return getPosition();
    return CCPointZero;
}

void CCParticleSystem::initParticle(tCCParticle& p) {
    p.pos.x = m_sourcePosition.x + m_posVar.x * randomMinus1To1();
    p.pos.y = m_sourcePosition.y + m_posVar.y * randomMinus1To1();
    p.pos.x = finiteOrZero(p.pos.x);
    p.pos.y = finiteOrZero(p.pos.y);

    // Negative lives are raised to 0: life 1 with variance 2 and a draw of -1 gives -1, stored as
    // 0.
    const float life = finiteOrZero(m_life + m_lifeVar * randomMinus1To1());
    p.timeToLive = std::max(0.0f, life);
    // A particle born dead still gets finite deltas: it is removed on the next step.
    const float span = p.timeToLive > 0.0f ? p.timeToLive : 1.0f;

    const ccColor4F start = randomColor(m_startColor, m_startColorVar);
    const ccColor4F end = randomColor(m_endColor, m_endColorVar);
    p.color = start;
    // Deltas are per second over the particle's life. Start alpha 1, end alpha 0 and life 2 give
    // deltaColor.a -0.5, so the end colour is reached as life runs out.
    p.deltaColor = ccColor4F{(end.r - start.r) / span, (end.g - start.g) / span, (end.b - start.b) / span,
                             (end.a - start.a) / span};

    const float startSize = std::max(0.0f, finiteOrZero(m_startSize + m_startSizeVar * randomMinus1To1()));
    p.size = startSize;
    // The -1 sentinel keeps the start size for the whole life; any other end size is drawn and
    // clamped like the start size.
    if (m_endSize == kCCParticleStartSizeEqualToEndSize) {
        p.deltaSize = 0.0f;
    } else {
        const float endSize = std::max(0.0f, finiteOrZero(m_endSize + m_endSizeVar * randomMinus1To1()));
        p.deltaSize = (endSize - startSize) / span;
    }

    const float startSpin = finiteOrZero(m_startSpin + m_startSpinVar * randomMinus1To1());
    const float endSpin = finiteOrZero(m_endSpin + m_endSpinVar * randomMinus1To1());
    p.rotation = startSpin;
    p.deltaRotation = (endSpin - startSpin) / span;

    // Recorded so drawPosition can offset the particle by how far the anchor has moved since
    // birth.
    p.startPos = currentAnchor();

    // Degrees to radians: angle 90 with speed 50 gives dir of about (0, 50).
    const float angle = finiteOrZero(m_angle + m_angleVar * randomMinus1To1()) * 0.017453292f;
    const float speed = finiteOrZero(m_speed + m_speedVar * randomMinus1To1());
    p.dir = CCPoint(std::cos(angle) * speed, std::sin(angle) * speed);
    p.radialAccel = finiteOrZero(m_radialAccel + m_radialAccelVar * randomMinus1To1());
    p.tangentialAccel = finiteOrZero(m_tangentialAccel + m_tangentialAccelVar * randomMinus1To1());
}

void CCParticleSystem::advance(float dt) {
    // Negative or non-finite steps become 0, which still removes zero-life particles but moves
    // nothing.
    if (!std::isfinite(dt) || dt < 0.0f) dt = 0.0f;
    m_anchorNow = currentAnchor();

    if (m_active && std::isfinite(m_emissionRate) && m_emissionRate > 0.0f) {
        const float interval = 1.0f / m_emissionRate;
        if (m_particleCount < m_totalParticles) m_emitCounter += dt;
        // The test is strictly greater. With rate 10 (interval 0.1), a counter of 0.35 emits three
        // particles and keeps about 0.05 for the next frame. New particles are aged by this same
        // dt in the loop below.
        while (m_particleCount < m_totalParticles && m_emitCounter > interval) {
            initParticle(m_particles[m_particleCount++]);
            ++m_emitted;
            m_emitCounter -= interval;
        }
        // A full system does not save up births for later.
        if (m_particleCount == m_totalParticles) m_emitCounter = 0.0f;
        m_elapsed += dt;
        // Infinite duration is the -1 sentinel and never stops; otherwise the system stops once
        // elapsed passes the duration.
        if (m_duration != kCCParticleDurationInfinity && m_duration < m_elapsed) stopSystem();
    }

    const float gx = finiteOrZero(m_gravity.x), gy = finiteOrZero(m_gravity.y);
    unsigned int i = 0;
    while (i < m_particleCount) {
        tCCParticle& p = m_particles[i];
        p.timeToLive -= dt;
        // After a removal the index stays put, so the particle moved into slot i is aged in this
        // same pass, and pool order is not kept.
        if (p.timeToLive <= 0.0f) {
            // The last live particle takes the dead one's place.
            if (i != m_particleCount - 1) p = m_particles[m_particleCount - 1];
            --m_particleCount;
            continue;
        }
        // Radial acceleration pushes away from the source, tangential turns around it.
        float rx = 0.0f, ry = 0.0f;
        // Radial direction is the unit vector from the origin of the particle's space to its
        // position; at the origin both radial and tangential terms are 0.
        const float length = std::sqrt(p.pos.x * p.pos.x + p.pos.y * p.pos.y);
        if (length > 0.0f) {
            rx = p.pos.x / length;
            ry = p.pos.y / length;
        }
        // Tangential direction is the radial one turned 90 degrees counter-clockwise.
        const float tx = -ry * p.tangentialAccel, ty = rx * p.tangentialAccel;
        // Velocity is updated before position, so this step's acceleration already moves the
        // particle.
        p.dir.x += (rx * p.radialAccel + tx + gx) * dt;
        p.dir.y += (ry * p.radialAccel + ty + gy) * dt;
        p.pos.x += p.dir.x * dt;
        p.pos.y += p.dir.y * dt;
        p.color.r += p.deltaColor.r * dt;
        p.color.g += p.deltaColor.g * dt;
        p.color.b += p.deltaColor.b * dt;
        p.color.a += p.deltaColor.a * dt;
        // Size never goes below 0, while colours are left unclamped here and are clamped when
        // drawn.
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }
}

} // namespace cocos2d
