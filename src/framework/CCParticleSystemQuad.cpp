/*
 * Draws each live particle as a square textured quad. createWithTotalParticles builds and
 * autoreleases a system, and initialisation picks a shader that takes colour per vertex. draw()
 * turns each particle into four corners around its drawPosition, rotated by its spin and mapped by
 * the current transform, then hands the quad to the shared renderer. Nothing is drawn without a
 * texture or live particles.
 */
#include "framework/CCParticleSystemQuad.h"

#include <cmath>

#include "framework/CCRenderer.h"
#include "framework/CCShaderCache.h"
#include "framework/CCTexture2D.h"
#include "framework/CCTransformStack.h"

namespace cocos2d {

namespace {

GLubyte toByte(float v) {
    // NaN and values up to 0 give 0, values of 1 and above give 255, and the rest round to
    // nearest, so 0.5 gives 128.
    if (!(v > 0.0f)) return 0;
    if (v >= 1.0f) return 255;
    return (GLubyte)(v * 255.0f + 0.5f);
}

} // namespace

CCParticleSystemQuad* CCParticleSystemQuad::createWithTotalParticles(unsigned int count) {
    auto* system = new CCParticleSystemQuad();
    if (!system->initWithTotalParticles(count)) {
        // A failed init deletes the object directly, since it was never autoreleased, and the
        // caller gets null.
        delete system;
        return nullptr;
    }
    system->autorelease();
    return system;
}

bool CCParticleSystemQuad::initWithTotalParticles(unsigned int count) {
    if (!CCParticleSystem::initWithTotalParticles(count)) return false;
    // Each particle has its own colour, so the colour travels with the vertices.
    m_program = CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor);
    return true;
}

void CCParticleSystemQuad::draw() {
    if (!m_texture || m_particleCount == 0) return;
    const CCAffineTransform& t = CCTransformStack::top();
    CCRenderer* renderer = CCRenderer::sharedRenderer();
    ccV3F_C4B_T2F_Quad quad;
    // The bottom corners take v 1 and the top corners v 0; the texture coordinates never change,
    // so they are set once outside the loop.
    quad.bl.texCoords = ccTex2F{0.0f, 1.0f};
    quad.br.texCoords = ccTex2F{1.0f, 1.0f};
    quad.tl.texCoords = ccTex2F{0.0f, 0.0f};
    quad.tr.texCoords = ccTex2F{1.0f, 0.0f};
    for (unsigned int i = 0; i < m_particleCount; ++i) {
        const tCCParticle& p = m_particles[i];
        const CCPoint at = drawPosition(p);
        const float half = p.size * 0.5f;
        // Corners relative to the centre, spun clockwise by the particle's rotation.
        const float r = -p.rotation * 0.017453292f;
        const float c = std::cos(r), s = std::sin(r);
        auto corner = [&](ccV3F_C4B_T2F& v, float x, float y) {
            const float lx = at.x + x * c - y * s, ly = at.y + x * s + y * c;
            v.vertices = ccVertex3F{t.a * lx + t.c * ly + t.tx, t.b * lx + t.d * ly + t.ty, 0.0f};
        };
        corner(quad.bl, -half, -half);
        corner(quad.br, half, -half);
        corner(quad.tl, -half, half);
        corner(quad.tr, half, half);
        // Alpha is clamped here because it also scales RGB. With premultiplied textures, red 1 at
        // alpha 0.5 is drawn as 128.
        const float a = p.color.a < 0.0f ? 0.0f : (p.color.a > 1.0f ? 1.0f : p.color.a);
        const float m = m_opacityModifyRGB ? a : 1.0f;
        const ccColor4B color{toByte(p.color.r * m), toByte(p.color.g * m), toByte(p.color.b * m), toByte(a)};
        quad.bl.colors = quad.br.colors = quad.tl.colors = quad.tr.colors = color;
        renderer->drawQuad(quad, m_texture, m_program, m_blendFunc);
    }
}

} // namespace cocos2d
