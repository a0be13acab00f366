/*
 * Shows a mirror by rendering the scene into an off-screen texture and drawing that picture
 * flipped at the mirror's place. beginCapture and endCapture must bracket each capture pass.
 * beginCapture creates the texture on first use, hides the mirror so it does not appear in its own
 * picture, and moves the modelview so the band beyond the mirror's top edge lands in the texture.
 * endCapture restores the visibility. visit draws the node and then the last captured picture. The
 * destructor closes an open capture, leaves the environment's mirror list and releases the
 * texture.
 */
#include "presentation/QNPObjectAssetMirror.h"

#include <algorithm>
#include <cmath>

#include "framework/CCRenderTexture.h"
#include "framework/CCRendererMatrix.h"
#include "objects/QNObjectEnvironment.h"
#include "platform/DebugLog.h"
#include "presentation/QNEffectMesh.h"
#include "presentation/QNModelEffectAssets.h"

using namespace cocos2d;

namespace {

/// |scale| x 100 pixels, at least 1 and at most `limit`.
int sideFor(float scale, int limit) {
    // Example: a scale of 2.5 gives 250 pixels, and -0.004 gives 0.4, which max raises to 1.
    const float pixels = std::fabs(scale) * QNPObjectAssetMirror::kPixelsPerScale;
    // NaN and infinity are caught before the int cast, where converting them would be undefined
    // behaviour.
    if (!std::isfinite(pixels) || pixels >= (float)limit) return limit;
    return std::max(1, (int)pixels);
}

} // namespace

QNPObjectAssetMirror* QNPObjectAssetMirror::create(QNModelObjectAssetMirror* model) {
    if (!model) return nullptr;
    auto* mirror = new QNPObjectAssetMirror(model);
    mirror->autorelease();
    return mirror;
}

QNPObjectAssetMirror::QNPObjectAssetMirror(QNModelObjectAssetMirror* model) : QNPObjectAsset(model) {
    becomeEffect(kKindMirror);
}

QNPObjectAssetMirror::~QNPObjectAssetMirror() {
    if (m_capturing) endCapture();
    QNObjectEnvironment::current()->mirrorDestroyed(this);
    CC_SAFE_RELEASE(m_texture);
}

bool QNPObjectAssetMirror::makeTexture() {
    if (m_created) return true;
    // Once creation has failed, every later capture returns false at once instead of trying again.
    if (m_failed || !m_model) return false;
    // The size comes from the scale at the first capture only, so a later change of scale does not
    // resize the texture.
    const CCPoint scale = m_model->scale(0, 0);
    const int limit = qn::maxRenderTargetSide();
    m_width = sideFor(scale.x, limit);
    m_height = sideFor(scale.y, limit);
    m_texture = CCRenderTexture::create(m_width, m_height);
    if (!m_texture) {
        qn::logLine("[QNPObjectAssetMirror] - no render texture of %d x %d: the mirror stays empty", m_width,
                    m_height);
        m_failed = true;
        return false;
    }
    // create hands back an autoreleased object, and this retain is balanced by the release in the
    // destructor.
    m_texture->retain();
    m_created = true;
    return true;
}

bool QNPObjectAssetMirror::beginCapture() {
    if (m_capturing || !makeTexture()) return false;
    m_capturing = true;
    m_visibleBeforeCapture = isVisible();
    // Hiding the mirror keeps it out of its own capture; visit also skips the picture while the
    // mirror is hidden.
    setVisible(false);
    // The texture is cleared to transparent black so that uncovered areas show nothing.
    m_texture->beginWithClear(0.0f, 0.0f, 0.0f, 0.0f);

    const CCPoint scale = m_model->scale(0, 0);
    const float sx = scale.x, sy = scale.y;
    const CCPoint layer = m_gameLayer ? m_gameLayer->getPosition() : CCPointZero;
    const CCPoint p = getPosition();
    const float r = getRotation();
    const float up = (90.0f - r) * kDegreesToRadians;
    const float ux = std::cos(up), uy = std::sin(up);
    // Turn about the texture's centre, then bring the band beyond the top edge into it.
    kmGLMatrixMode(KM_GL_MODELVIEW);
    // The texture is 100·sx by 100·sy pixels, and these three steps rotate about its centre by the
    // node's rotation.
    kmGLTranslatef(50.0f * sx, 50.0f * sy, 0.0f);
    kmGLRotatef(r, 0.0f, 0.0f, 1.0f);
    kmGLTranslatef(-50.0f * sx, -50.0f * sy, 0.0f);
    // The world point p + layer + 100·sy·up is moved to the texture centre; for rotation 0 (up =
    // (0, 1)), the point 100·sy above the mirror lands at (50·sx, 50·sy).
    kmGLTranslatef(50.0f * sx - 100.0f * sy * ux - p.x - layer.x, 50.0f * sy - 100.0f * sy * uy - p.y - layer.y,
                   0.0f);
    return true;
}

void QNPObjectAssetMirror::endCapture() {
    if (!m_capturing) return;
    m_capturing = false;
    m_texture->end();
    setVisible(m_visibleBeforeCapture);
}

void QNPObjectAssetMirror::visit() {
    // The node's own content is drawn first, then the picture.
    CCNode::visit();
    if (!isVisible() || !m_texture) return;
    m_texture->setPosition(getPosition());
    m_texture->setRotation(getRotation());
    // The negative Y scale flips the picture into a reflection.
    m_texture->setScaleY(-1.0f);
    m_texture->visit();
}
