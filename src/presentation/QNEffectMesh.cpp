/*
 * Draws caller-supplied triangle meshes with one texture and a tint, outside the renderer's quad
 * batching, and reports the render-target size limit. Once a texture and vertices are given, the
 * mesh draw flushes the renderer and counts one draw call before it checks for GL.
 */
#include "presentation/QNEffectMesh.h"

#include <GL/glew.h>

#include <algorithm>

#include "framework/CCGLProgram.h"
#include "framework/CCRenderer.h"
#include "framework/CCRendererGL.h"
#include "framework/CCShaderCache.h"
#include "framework/CCTexture2D.h"

using namespace cocos2d;

namespace qn {

namespace {
/// The side CCTexture2D accepts for a render target.
constexpr int kFrameworkTargetLimit = 8192;
} // namespace

void drawEffectMesh(EffectMeshMode mode, const float* positions, const float* texCoords, unsigned int count,
                    CCTexture2D* texture, const kmMat4& modelView, const float color[4]) {
    if (!texture || count == 0) return;
    CCRenderer* renderer = CCRenderer::sharedRenderer();
    // Flushing first draws the queued quads before this mesh, so the paint order is kept.
    renderer->flush();
    renderer->addDrawCalls(1);
    if (count < 3 || !glReady()) return;
    CCGLProgram* program = CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTexture_uColor);
    if (!program) return;
    program->use();
    program->setUniformsForBuiltins(modelView);
    program->setUniformLocationWith4f(program->getUniformLocationForName("u_color"), color[0], color[1], color[2],
                                      color[3]);
    // ONE with ONE_MINUS_SRC_ALPHA expects colours that are already multiplied by alpha.
    ccGLBlendFunc(CC_GL_ONE, CC_GL_ONE_MINUS_SRC_ALPHA);
    ccGLBindTexture2D(texture->getName());
    ccGLEnableVertexAttribs(kCCVertexAttribFlag_Position | kCCVertexAttribFlag_TexCoords);
    // With no array buffer bound, the attribute pointers below read the caller's arrays directly.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glVertexAttribPointer(kCCVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, 0, positions);
    glVertexAttribPointer(kCCVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, 0, texCoords);
    glDrawArrays(mode == EffectMeshMode::kTriangleFan ? GL_TRIANGLE_FAN : GL_TRIANGLE_STRIP, 0, (GLsizei)count);
}

int maxRenderTargetSide() {
    if (!glReady()) return kFrameworkTargetLimit;
    GLint limit = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &limit);
    // A non-positive result is treated as no answer and falls back to the framework limit.
    if (limit <= 0) return kFrameworkTargetLimit;
    return std::min((int)limit, kFrameworkTargetLimit);
}

} // namespace qn
