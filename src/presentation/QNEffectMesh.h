#pragma once
// Drawing of the effects' own meshes (light fans, trail and flag strips): caller-owned arrays of
// positions and texture coordinates, one texture, tinted by a premultiplied colour through the
// shared program "ShaderPositionTexture_uColor" and its uniform "u_color". Every call is one draw
// call in the renderer's count, with or without GL.

#include "framework/CCRendererMatrix.h"

namespace cocos2d {
class CCNode;
class CCTexture2D;
} // namespace cocos2d

namespace qn {

enum class EffectMeshMode { kTriangleFan, kTriangleStrip };

/// Draws `count` vertices (two floats each in `positions` and `texCoords`, not kept) as a fan or a
/// strip with `modelView`, after the quads queued so far. Nothing for fewer than three vertices
/// besides the count, and nothing at all without a texture.
void drawEffectMesh(EffectMeshMode mode, const float* positions, const float* texCoords, unsigned int count,
                    cocos2d::CCTexture2D* texture, const cocos2d::kmMat4& modelView, const float color[4]);

/// The largest side, in pixels, a render target may have here: the GL limit when a context is
/// current, else the framework's own limit.
int maxRenderTargetSide();

} // namespace qn
