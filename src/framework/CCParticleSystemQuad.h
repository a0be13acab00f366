#pragma once
// A particle system drawn as one textured, tinted, spun square per live particle, through the quad
// renderer: the particles of one system share texture, program and blend function, so they form
// one draw call (more only past the renderer's quad capacity), whatever their number.

#include "framework/CCParticleSystem.h"

namespace cocos2d {

class CCGLProgram;

class CCParticleSystemQuad : public CCParticleSystem {
public:
    /// An autoreleased system with room for `count` particles; nullptr when that cannot be had
    /// (0 or more than kMaxParticles).
    static CCParticleSystemQuad* createWithTotalParticles(unsigned int count);

    bool initWithTotalParticles(unsigned int count) override;

    /// Queues the live particles with the node's world transform; nothing without a texture.
    void draw() override;

    /// The program the quads are drawn with (not owned; the shader cache keeps it).
    void setShaderProgram(CCGLProgram* program) { m_program = program; }
    CCGLProgram* getShaderProgram() const { return m_program; }

private:
    CCGLProgram* m_program = nullptr;
};

} // namespace cocos2d
