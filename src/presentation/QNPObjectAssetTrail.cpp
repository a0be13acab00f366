/*
 * Draws a ribbon that trails behind a node, kept as a fixed array of points in game-layer
 * coordinates. Slot 0 is always the head, reset to the node's position every update. On each
 * update, insertSamples fills the path from the head's last place with points one segment apart
 * and shifts older points toward the tail, dropping the oldest. Each point past the head then
 * drifts forward and sideways by its stored wave. draw turns the points into a triangle strip
 * whose width and texture coordinate run from head to tail, and it undoes every transform between
 * the node and the game layer.
 */
#include "presentation/QNPObjectAssetTrail.h"

#include <cmath>

#include "framework/CCRenderer.h"
#include "framework/CCTextureCache.h"
#include "presentation/QNEffectMesh.h"
#include "presentation/QNModelEffectAssets.h"
#include "presentation/QNModelSpriteContainer.h"
#include "world/QNEffectRandom.h"
#include "world/QNGradientNoise.h"

using namespace cocos2d;

namespace {
const char* const kTrailMap = "data/fx/trailMap.png";
/// The drift of one update, per unit of "Speed" (about one frame at 60 per second).
constexpr float kDriftPerUpdate = 0.0166f;
// Equals π/2 in radians.
constexpr float kHalfPi = 1.5707963f;
/// The start phase is drawn in [0, 100): trails placed together wave apart.
constexpr float kPhaseRange = 100.0f;

// Rejects NaN and infinite coordinates so a single bad position cannot spread through the point
// array.
bool finitePoint(const CCPoint& p) { return std::isfinite(p.x) && std::isfinite(p.y); }
} // namespace

QNPObjectAssetTrail* QNPObjectAssetTrail::create(QNModelObjectAssetTrail* model) {
    if (!model) return nullptr;
    auto* trail = new QNPObjectAssetTrail(model);
    trail->autorelease();
    return trail;
}

QNPObjectAssetTrail::QNPObjectAssetTrail(QNModelObjectAssetTrail* model) : QNPObjectAsset(model), m_trail(model) {
    becomeEffect();
    // Gives each trail a phase in [0, 100), used in its noise argument.
    m_phase = qn::effectRandomUnit() * kPhaseRange;
    QNModelSpriteContainer* container = model->texture();
    m_texture = container ? container->standaloneTexture() : nullptr;
    // The model's standalone texture takes precedence, and the shared trail map from the cache is
    // the fallback.
    if (!m_texture) m_texture = CCTextureCache::sharedTextureCache()->addImage(kTrailMap);
}

CCPoint QNPObjectAssetTrail::headPosition() const {
    CCPoint p = getPosition();
    CCNode* parent = getParent();
    // Going through the parent, then subtracting the game layer's position, expresses the head in
    // game-layer coordinates.
    if (parent) p = parent->convertToWorldSpace(p);
    if (m_gameLayer) p = p - m_gameLayer->getPosition();
    return finitePoint(p) ? p : CCPointZero;
}

CCRect QNPObjectAssetTrail::boundingBox() {
    const CCPoint p = headPosition();
    return CCRect(p.x - 50.0f, p.y - 50.0f, 100.0f, 100.0f);
}

void QNPObjectAssetTrail::createBody(b2World* world, bool mayOmit) {
    (void)world, (void)mayOmit;
    const CCPoint p = headPosition();
    // Filling all 40 slots keeps later shifts from pulling stale origin points into the ribbon.
    for (CCPoint& point : m_points) point = p;
}

void QNPObjectAssetTrail::insertSamples() {
    const float segment = m_trail->length() / (float)kEntries;
    // A trail without a positive segment length keeps its two points: nothing to sample.
    if (!(segment > 0.0f) || !std::isfinite(segment)) return;
    const float d = m_points[0].getDistance(m_points[1]);
    if (!(d > segment)) return;
    // Example: Length 200 gives a segment of 5; if the head moved 23 from point 1, steps is 4, so
    // points are inserted at 1/4, 2/4 and 3/4 of the way. At most 31 are inserted, because n is
    // capped at 32.
    const float steps = std::floor(d / segment);
    const int n = steps >= (float)kMaxSteps ? kMaxSteps : (int)steps;
    const CCPoint head = m_points[0], previous = m_points[1];
    for (int i = 1; i < n; ++i) {
        // The new point is written into slot 0 first, and the shift below moves it into slot 1,
        // ahead of the older points.
        m_points[0] = previous + (head - previous) * ((float)i / (float)n);
        ++m_count;
        for (int k = m_count - 1; k >= 1; --k) {
            m_points[k] = m_points[k - 1];
            m_waves[k] = m_waves[k - 1];
        }
        // The wave is created in slot 0 so that the next shift carries it along with its point;
        // m_elapsed advances at half of dt.
        m_waves[0] = qn::noise1(m_trail->waveLength() / 50.0f * (m_phase + m_elapsed)) * m_trail->waveHeight() / 50.0f;
        // The count is capped at 39 (kMaxInUse): once a shift reaches 40 entries, the tail entry
        // falls out of use.
        if (m_count >= kEntries) --m_count;
    }
}

void QNPObjectAssetTrail::update(float dt) {
    QNPObject::update(dt);
    if (!m_trail) return;
    m_elapsed += dt * 0.5f;
    if (m_count == 0) {
        // Start where the object is now: a trail built inside an animation made its body before
        // it joined its owner, and would otherwise streak in from the game layer's origin.
        m_points[0] = headPosition();
        m_points[1] = m_points[0];
        // A new trail starts as two coincident points sharing one wave.
        m_waves[1] = m_waves[0];
        m_count = 2;
    }
    insertSamples();
    // For rotation 0, forward is (1, 0) and side is (0, 1); positive rotation turns both
    // clockwise, as cocos2d node rotation does.
    const float a = getRotation() * kDegreesToRadians + kHalfPi;
    const CCPoint forward(std::sin(a), std::cos(a));
    const float b = a - kHalfPi;
    const CCPoint side(std::sin(b), std::cos(b));
    const CCPoint drift = forward * (m_trail->speed() * kDriftPerUpdate);
    // The loop starts at 1 because the head is not drifted; it is snapped back to the node below.
    for (int k = 1; k < m_count; ++k) {
        const CCPoint moved = m_points[k] + drift + side * m_waves[k];
        // A point whose move would become non-finite stays where it was.
        if (finitePoint(moved)) m_points[k] = moved;
    }
    m_points[0] = headPosition();
    if (m_attached) {
        // Only a trail that is attached and whose parent is a QNPObject copies the owner's state,
        // so it dies when the owner dies.
        if (auto* owner = dynamic_cast<QNPObject*>(getParent())) {
            if (owner->state() != m_state) setState(owner->state());
        }
    }
}

void QNPObjectAssetTrail::draw() {
    // The count is reset first, so a skipped draw reports zero vertices.
    m_drawn = 0;
    if (m_state == kStateDying || m_state == kStateDestroyed || !m_texture || !m_trail || m_count < 2) return;
    // The points are in game-layer coordinates: draw in the game layer's space by undoing the
    // node's own placement below it.
    kmMat4 modelView = CCRenderer::sharedRenderer()->currentNodeModelView();
    CCAffineTransform toLayer = nodeToParentTransform();
    // Every transform from the node up to, but not including, the game layer is composed, so
    // inverting it gives game-layer space.
    for (CCNode* up = getParent(); up && up != m_gameLayer; up = up->getParent())
        toLayer = CCAffineTransformConcat(toLayer, up->nodeToParentTransform());
    kmMat4 own, undo;
    kmMat4Identity(&own);
    CGAffineToGL(&toLayer, own.mat);
    kmMat4InverseAffine2D(&undo, &own);
    kmMat4Multiply(&modelView, &modelView, &undo);

    const float segment = m_trail->length() / (float)kEntries;
    const float d = m_points[0].getDistance(m_points[1]);
    // shift is the part of a segment the head has yet to cover, times 0.025. With segment 5 and d
    // = 2 it is 0.015, which slides the texture and widths smoothly between insertions.
    const float shift = segment > 0.0f && std::isfinite(segment) ? (segment - d) / segment * 0.025f : 0.0f;
    const float startWidth = m_trail->startWidth(), endWidth = m_trail->endWidth();
    CCPoint side(0.0f, 0.0f);
    for (int i = 0; i + 1 < m_count; ++i) {
        const CCPoint along = m_points[i] - m_points[i + 1];
        const float length = along.getLength();
        // Two equal points keep the side of the segment before them.
        if (length > 0.0f && std::isfinite(length)) side = CCPoint(-along.y / length, along.x / length);
        // t runs from 0 at the head to about 1 at the 39th point. Example: start width 10 and end
        // width 2 give width 10 at i = 0.
        const float t = (float)i / (float)kMaxInUse - shift;
        const float w = startWidth * (1.0f - t) + endWidth * t;
        const CCPoint left = m_points[i] + side * w, right = m_points[i] - side * w;
        float* v = m_vertices + i * 4;
        v[0] = left.x, v[1] = left.y, v[2] = right.x, v[3] = right.y;
        float* c = m_texCoords + i * 4;
        // u follows t along the trail, and v is 0 on the left edge and 1 on the right.
        c[0] = t, c[1] = 0.0f, c[2] = t, c[3] = 1.0f;
    }
    // Only count − 1 points write a vertex pair, so five points give 8 vertices; the last point
    // has no pair of its own.
    m_drawn = 2 * m_count - 2;
    const float o = m_trail->opacity(0, 0) * m_opacity;
    // All four channels equal the combined opacity, which is white premultiplied by that opacity.
    const float color[4] = {o, o, o, o};
    qn::drawEffectMesh(qn::EffectMeshMode::kTriangleStrip, m_vertices, m_texCoords, (unsigned int)m_drawn, m_texture,
                       modelView, color);
}
