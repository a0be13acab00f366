/*
 * Draws a waving flag as a textured triangle strip whose vertices are rebuilt from the model's
 * ribbon values on every draw. update moves the phase by the model's speed and wraps it to one
 * noise period. buildStrip turns the phase, widths, length and wave values into vertex and texture
 * coordinates. draw passes those coordinates, the texture and an opacity-scaled colour to the
 * effect-mesh helper, using the renderer's current model-view matrix.
 */
#include "presentation/QNPObjectAssetFlag.h"

#include <cmath>

#include "framework/CCRenderer.h"
#include "framework/CCTexture2D.h"
#include "framework/CCTextureCache.h"
#include "presentation/QNEffectMesh.h"
#include "presentation/QNModelEffectAssets.h"
#include "presentation/QNModelSpriteContainer.h"
#include "world/QNEffectRandom.h"
#include "world/QNGradientNoise.h"

using namespace cocos2d;

namespace {
const char* const kFlagMap = "data/fx/flagMap.png";
/// The noise repeats every 256 units of its argument.
constexpr float kNoisePeriod = 256.0f;
/// The noise argument per unit of phase, per unit of "Wave Length" / 50.
constexpr float kPhaseScale = 10.0f;
} // namespace

QNPObjectAssetFlag* QNPObjectAssetFlag::create(QNModelObjectAssetFlag* model) {
    if (!model) return nullptr;
    auto* flag = new QNPObjectAssetFlag(model);
    flag->autorelease();
    return flag;
}

QNPObjectAssetFlag::QNPObjectAssetFlag(QNModelObjectAssetFlag* model) : QNPObjectAsset(model), m_flag(model) {
    becomeEffect();
    m_phase = qn::effectRandomUnit() * 2.0f - 1.0f;
    QNModelSpriteContainer* container = model->texture();
    // The texture is the standalone picture of the model's container when there is one, else the
    // shared flag map. The node keeps one reference until its destructor.
    m_texture = container ? container->standaloneTexture() : nullptr;
    if (!m_texture) m_texture = CCTextureCache::sharedTextureCache()->addImage(kFlagMap);
    CC_SAFE_RETAIN(m_texture);
}

QNPObjectAssetFlag::~QNPObjectAssetFlag() {
    CC_SAFE_RELEASE(m_texture);
}

CCRect QNPObjectAssetFlag::boundingBox() {
    CCPoint p = getPosition();
    CCNode* parent = getParent();
    // The position is converted into game-layer space only when the node's parent is some other
    // node.
    if (parent && parent != m_gameLayer) {
        p = parent->convertToWorldSpace(p);
        if (m_gameLayer) p = m_gameLayer->convertToNodeSpace(p);
    }
    // A fixed 100 by 100 square, independent of the flag's length or widths.
    return CCRect(p.x - 50.0f, p.y - 50.0f, 100.0f, 100.0f);
}

void QNPObjectAssetFlag::update(float dt) {
    QNPObjectAsset::update(dt);
    if (!m_flag) return;
    // Example: speed 100 at dt 1/60 lowers the phase by about 100 × 0.0167 × 0.001 ≈ 0.00167 per
    // update.
    m_phase -= m_flag->speed() * dt * 0.001f;
    // The wave's argument is "Wave Length" / 50 x (phase x 10 + t) and the noise repeats every
    // 256: wrapping the phase by that period changes nothing drawn, and keeps it small.
    const float scale = std::fabs(m_flag->waveLength()) / 50.0f * kPhaseScale;
    if (scale > 0.0f && std::isfinite(scale)) {
        // Example: wave length 100 gives a scale of 2 × 10 = 20 and a period of 256 / 20 = 12.8.
        // fmod keeps the sign and brings |phase| below that period.
        const float period = kNoisePeriod / scale;
        if (std::fabs(m_phase) >= period) m_phase = std::fmod(m_phase, period);
    }
    if (!std::isfinite(m_phase)) m_phase = 0.0f;
}

void QNPObjectAssetFlag::buildStrip() {
    if (!m_flag) return;
    const float waveLength = m_flag->waveLength() / 50.0f, waveHeight = m_flag->waveHeight();
    const float startWidth = m_flag->startWidth(), endWidth = m_flag->endWidth(), length = m_flag->length();
    for (int i = 0; i < kColumns; ++i) {
        // t runs 0, 0.05, …, 0.95, so the last column lies at 0.95 × length rather than at the
        // full length.
        const float t = (float)i / (float)kColumns;
        const float n = qn::noise1(waveLength * (m_phase * kPhaseScale + t));
        // Scaling by t keeps the pole column straight and lets the wave grow toward the free end.
        const float y = waveHeight * n * t;
        const float w = startWidth * (1.0f - t) + endWidth * t;
        const float x = length * t;
        float* v = m_vertices + i * 4;
        // Each column gives a top vertex and a bottom vertex, w above and below y. Twenty columns
        // make the 40 strip vertices.
        v[0] = x, v[1] = y + w, v[2] = x, v[3] = y - w;
        float* c = m_texCoords + i * 4;
        // u follows t along the flag; v is 0 at the top edge and 1 at the bottom.
        c[0] = t, c[1] = 0.0f, c[2] = t, c[3] = 1.0f;
    }
}

void QNPObjectAssetFlag::draw() {
    if (!m_texture || !m_flag) return;
    buildStrip();
    // The same value fills all four colour components, so the texture is tinted grey-to-white and
    // faded together by the model opacity times the node opacity.
    const float o = m_flag->opacity(0, 0) * m_opacity;
    const float color[4] = {o, o, o, o};
    qn::drawEffectMesh(qn::EffectMeshMode::kTriangleStrip, m_vertices, m_texCoords, kColumns * 2, m_texture,
                       CCRenderer::sharedRenderer()->currentNodeModelView(), color);
}
