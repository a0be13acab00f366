#include "presentation/QNLightShadowFan.h"

#include <algorithm>
#include <cmath>

#include "objects/QNPObject.h"

namespace {

/// Half the side of the box that finds casters holding the light's centre, and how much farther
/// than a candidate a hit must lie for the light to pass by the candidate.
constexpr float kCentreProbe = 0.05f;
constexpr float kPassByMargin = 0.05f;
/// Rays shorter than this are not cast (Box2D refuses zero-length rays).
constexpr float kMinRayLength = 1e-4f;
/// The turn (radians) of the two extra rays cast past each caster's silhouette point, so the light
/// reaches on beyond a corner it only grazes.
constexpr float kGrazeTurn = 1e-3f;
/// Light-map texture coordinates per point, before dividing by the radius.
constexpr float kTexCoordScale = 0.03f;

bool castsShadow(const b2Fixture* fixture) {
    const QNPObject* object = QNPObject::fromFixture(fixture);
    return object && object->castsShadow();
}

/// Collects caster fixtures overlapping a box, up to a fixed number.
class QNLightFixturesQueryCallback : public b2QueryCallback {
public:
    QNLightFixturesQueryCallback(const b2Fixture** out, int capacity) : m_out(out), m_capacity(capacity) {}
    bool ReportFixture(b2Fixture* fixture) override {
        if (!castsShadow(fixture)) return true;
        m_out[m_count++] = fixture;
        return m_count < m_capacity;
    }
    int count() const { return m_count; }

private:
    const b2Fixture** m_out;
    int m_capacity;
    int m_count = 0;
};

/// Finds the nearest caster along a ray; sensors and fixtures of other objects let light through.
class QNLightFixturesRaycastCallback : public b2RayCastCallback {
public:
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
        (void)normal;
        if (fixture->IsSensor() || !castsShadow(fixture)) return -1.0f;
        hit = true;
        this->point = point;
        return fraction;
    }
    bool hit = false;
    b2Vec2 point{0.0f, 0.0f};
};

} // namespace

void QNLightShadowFan::addCandidate(const b2Vec2& point) {
    if (m_candidateCount < kMaxCandidates && std::isfinite(point.x) && std::isfinite(point.y))
        m_candidates[m_candidateCount++] = point;
}

void QNLightShadowFan::addCasterPoints(const b2Fixture* fixture, const b2Vec2& centre) {
    const b2Transform& xf = fixture->GetBody()->GetTransform();
    const b2Shape* shape = fixture->GetShape();
    if (shape->GetType() == b2Shape::e_polygon) {
        const auto* polygon = static_cast<const b2PolygonShape*>(shape);
        for (int i = 0; i < polygon->m_count; ++i) addCandidate(b2Mul(xf, polygon->m_vertices[i]));
    } else if (shape->GetType() == b2Shape::e_circle) {
        // The two points where lines from the centre touch the circle.
        const auto* circle = static_cast<const b2CircleShape*>(shape);
        const b2Vec2 c = b2Mul(xf, circle->m_p);
        const float r = circle->m_radius;
        const b2Vec2 away = centre - c;
        const float d = away.Length();
        if (!(d > r) || r <= 0.0f) return;
        const float towardLight = std::atan2(away.y, away.x);
        const float spread = std::acos(r / d);
        for (float angle : {towardLight + spread, towardLight - spread})
            addCandidate(c + b2Vec2(r * std::cos(angle), r * std::sin(angle)));
    }
}

void QNLightShadowFan::addRim(const b2Vec2& centre, const b2Vec2& point) {
    // One slot stays free for the repeat that closes the fan.
    if (m_count >= kMaxVertices - 1) return;
    const float x = (point.x - centre.x) * kPointsPerMetre;
    const float y = (point.y - centre.y) * kPointsPerMetre;
    m_rim[m_count] = RimPoint{std::atan2(y, x), x, y};
    ++m_count;
}

void QNLightShadowFan::castRim(b2World* world, const b2Vec2& centre, const b2Vec2& end) {
    QNLightFixturesRaycastCallback ray;
    world->RayCast(&ray, centre, end);
    addRim(centre, ray.hit ? ray.point : end);
}

void QNLightShadowFan::sortAndClose() {
    // Slot 0 is the centre; the rim follows in angle order.
    std::sort(m_rim + 1, m_rim + m_count,
              [](const RimPoint& a, const RimPoint& b) { return a.angle < b.angle; });
    for (int i = 0; i < m_count; ++i) {
        m_vertices[i * 2] = m_rim[i].x;
        m_vertices[i * 2 + 1] = m_rim[i].y;
    }
    m_vertices[m_count * 2] = m_rim[1].x;
    m_vertices[m_count * 2 + 1] = m_rim[1].y;
}

void QNLightShadowFan::build(b2World* world, const b2Vec2& centre, float radius, bool shadows) {
    m_count = 0;
    m_candidateCount = 0;
    m_fixtureCount = 0;
    m_blocked = false;
    if (!(radius > 0.0f) || !std::isfinite(radius) || !std::isfinite(centre.x) || !std::isfinite(centre.y)) return;
    m_rim[0] = RimPoint{0.0f, 0.0f, 0.0f};
    m_count = 1;
    const b2Vec2 lower(centre.x - radius, centre.y - radius), upper(centre.x + radius, centre.y + radius);
    addCandidate(lower);
    addCandidate(b2Vec2(upper.x, lower.y));
    addCandidate(upper);
    addCandidate(b2Vec2(lower.x, upper.y));

    if (!shadows || !world || world->IsLocked()) {
        for (int i = 0; i < 4; ++i) addRim(centre, m_candidates[i]);
        sortAndClose();
        return;
    }

    b2AABB probe;
    probe.lowerBound = centre - b2Vec2(kCentreProbe, kCentreProbe);
    probe.upperBound = centre + b2Vec2(kCentreProbe, kCentreProbe);
    QNLightFixturesQueryCallback inside(m_fixtures, kMaxFixtures);
    world->QueryAABB(&inside, probe);
    for (int i = 0; i < inside.count(); ++i) {
        if (m_fixtures[i]->TestPoint(centre)) {
            m_blocked = true;
            m_count = 0;
            return;
        }
    }

    b2AABB square;
    square.lowerBound = lower;
    square.upperBound = upper;
    QNLightFixturesQueryCallback near(m_fixtures, kMaxFixtures);
    world->QueryAABB(&near, square);
    m_fixtureCount = near.count();
    for (int i = 0; i < m_fixtureCount; ++i) addCasterPoints(m_fixtures[i], centre);

    for (int i = 0; i < m_candidateCount; ++i) {
        const b2Vec2 candidate = m_candidates[i];
        b2Vec2 toward = candidate - centre;
        const float distance = toward.Length();
        if (distance < kMinRayLength) continue;
        toward *= radius / distance;
        const b2Vec2 end = centre + toward;
        QNLightFixturesRaycastCallback ray;
        world->RayCast(&ray, centre, end);
        if (!ray.hit) {
            addRim(centre, end);
        } else {
            if ((ray.point - centre).Length() > distance + kPassByMargin) addRim(centre, candidate);
            addRim(centre, ray.point);
        }
        // The square's corners (the first four) lie on no caster.
        if (i >= 4) {
            for (float turn : {-kGrazeTurn, kGrazeTurn}) {
                const b2Rot rot(turn);
                castRim(world, centre, centre + b2Mul(rot, toward));
            }
        }
    }
    if (m_count < 2) {
        m_count = 0;
        return;
    }
    sortAndClose();
}

const float* QNLightShadowFan::texCoords(float radius) {
    const int n = drawnVertexCount();
    const float scale = radius > 0.0f ? kTexCoordScale / radius : 0.0f;
    for (int i = 0; i < n; ++i) {
        m_texCoords[i * 2] = m_vertices[i * 2] * scale + 0.5f;
        m_texCoords[i * 2 + 1] = m_vertices[i * 2 + 1] * scale + 0.5f;
    }
    return m_texCoords;
}
