/*
 * Draws a placed light as a textured fan whose outline is recomputed every update from the physics
 * world around it. The constructor marks the node as an effect and takes the light map from the
 * shared texture cache. createBody only stores the world, and update uses that world to rebuild
 * m_fan at the light's game-layer position. draw reuses the fan in the model's premultiplied
 * colour. Once the object reaches the destroyed state, the model pointer is dropped, which turns
 * update, draw and boundingBox into no-ops.
 */
#include "presentation/QNPObjectAssetLight.h"

#include "framework/CCRenderer.h"
#include "framework/CCTextureCache.h"
#include "presentation/QNEffectMesh.h"
#include "presentation/QNModelEffectAssets.h"
#include "services/QNPSettingsController.h"

using namespace cocos2d;

namespace {
const char* const kLightMap = "data/fx/lightMap.png";
// Maps a 0–255 colour channel onto 0–1, so 255 becomes 1.0 and 128 about 0.502.
constexpr float kColorScale = 1.0f / 255.0f;
} // namespace

QNPObjectAssetLight* QNPObjectAssetLight::create(QNModelObjectAssetLight* model) {
    if (!model) return nullptr;
    auto* light = new QNPObjectAssetLight(model);
    light->autorelease();
    return light;
}

QNPObjectAssetLight::QNPObjectAssetLight(QNModelObjectAssetLight* model) : QNPObjectAsset(model), m_light(model) {
    becomeEffect();
    // The cache owns the texture, which is why no retain or release appears here.
    m_texture = CCTextureCache::sharedTextureCache()->addImage(kLightMap);
}

void QNPObjectAssetLight::createBody(b2World* world, bool mayOmit) {
    (void)mayOmit;
    m_world = world;
}

void QNPObjectAssetLight::setState(int state) {
    QNPObjectAsset::setState(state);
    if (state == kStateDestroyed) {
        // After this, boundingBox returns an empty rect and update and draw return early, even if
        // the base keeps the object around.
        m_light = nullptr;
        m_fan.clear();
    }
}

CCRect QNPObjectAssetLight::boundingBox() {
    if (!m_light) return CCRect(0, 0, 0, 0);
    const CCPoint p = gameLayerPosition();
    // The half side is the radius in metres converted to points, so the box encloses the whole
    // disc the fan can reach.
    const float half = m_light->radius() * QNLightShadowFan::kPointsPerMetre;
    return CCRect(p.x - half, p.y - half, half * 2.0f, half * 2.0f);
}

void QNPObjectAssetLight::update(float dt) {
    QNPObjectAsset::update(dt);
    if (!m_light || !isVisible()) return;
    const CCPoint p = gameLayerPosition();
    // A device flagged slow never casts shadows, whatever the model's "Cast Shadow" says.
    const bool slow = QNPSettingsController::sharedSettings()->slowDevice();
    // The position is in points and is scaled by kPhysicsScale into the physics units that the
    // world's ray casts expect.
    m_fan.build(m_world, b2Vec2(p.x * kPhysicsScale, p.y * kPhysicsScale), m_light->radius(),
                m_light->castsShadow() && !slow);
}

void QNPObjectAssetLight::tint(float out[4]) const {
    if (!m_light) {
        out[0] = out[1] = out[2] = out[3] = 0.0f;
        return;
    }
    const QNColor c = m_light->color();
    // Alpha combines the model's alpha with the node's opacity; for example a = 255 and opacity
    // 0.5 give 0.5.
    const float alpha = c.a * kColorScale * m_opacity;
    // The colour is premultiplied: with alpha 0.5, r = 255 gives 0.5 and r = 0 gives 0.
    out[0] = c.r * kColorScale * alpha;
    out[1] = c.g * kColorScale * alpha;
    out[2] = c.b * kColorScale * alpha;
    out[3] = alpha;
}

void QNPObjectAssetLight::draw() {
    const int count = m_fan.drawnVertexCount();
    // A fan needs at least two vertices to draw anything.
    if (!m_light || count < 2 || !m_texture) return;
    // The fan is built unrotated and unscaled around the light: undo the node's own transform
    // and keep only its place in the parent.
    CCRenderer* renderer = CCRenderer::sharedRenderer();
    kmMat4 modelView = renderer->currentNodeModelView();
    kmMat4 own, undo, place;
    kmMat4Identity(&own);
    // The node's own affine transform is turned into a 4x4 matrix so that it can be inverted.
    CGAffineToGL(&nodeToParentTransform(), own.mat);
    kmMat4InverseAffine2D(&undo, &own);
    kmMat4Multiply(&modelView, &modelView, &undo);
    // After the inverse, only a translation by the node's position is put back, so the fan is
    // drawn unrotated and unscaled at the light's place.
    kmMat4Translation(&place, getPositionX(), getPositionY(), 0.0f);
    kmMat4Multiply(&modelView, &modelView, &place);
    float color[4];
    tint(color);
    qn::drawEffectMesh(qn::EffectMeshMode::kTriangleFan, m_fan.vertices(), m_fan.texCoords(m_light->radius()),
                       (unsigned int)count, m_texture, modelView, color);
}
