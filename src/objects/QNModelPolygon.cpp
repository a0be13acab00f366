/*
 * Turns editor shapes into Box2D fixture definitions. QNModelPolygon keeps points in editor units
 * and saves them under "points" along with "oneWayCollisionVector". Its toFixtureDef scales and
 * flips them through scaledPoints, rejects degenerate input, and wraps the rest with convexHull
 * before setting a polygon shape. QNModelCircle keeps a centre and a rim point, and the radius is
 * their distance. QNFixtureDef bundles a b2FixtureDef with the shape its pointer refers to, so
 * every copy must repoint. oneWayPassesThrough decides from a contact whether a body passes a
 * one-way platform, and installShapeFactory registers both shape constructors with
 * QNPAttributeShape.
 */
#include "objects/QNModelPolygon.h"

#include <cmath>

#include "framework/CCArray.h"
#include "framework/CCDictionary.h"
#include "framework/CCString.h"
#include "model/QNDataText.h"
#include "model/QNPAttributeShape.h"

using namespace cocos2d;

namespace {

// Editor units to physics units: with scale 1, the point (40, 60) becomes (2, -3), since y is also
// negated.
constexpr float kScale = 0.05f;
// Below this hull area (square physics units) Box2D's centroid computation would refuse the shape.
constexpr float kMinHullArea = 1e-6f;

bool finite(const b2Vec2& v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

/// Box2D's defaults as this game uses them.
void resetDef(b2FixtureDef& def) {
    // Starting from a fresh b2FixtureDef leaves the shape pointer null until a shape is chosen.
    def = b2FixtureDef();
    def.friction = 0.2f;
    def.restitution = 0.0f;
    def.density = 0.0f;
    def.isSensor = false;
    def.filter.categoryBits = 1;
    def.filter.maskBits = 0xFFFF;
    def.filter.groupIndex = 0;
}

// Fan of triangles from the first vertex; positive for counter-clockwise order. For (0,0), (1,0),
// (1,1), (0,1) it gives 0.5 + 0.5 = 1. It needs at least one point, and its callers pass three or
// more.
float hullArea(const std::vector<b2Vec2>& hull) {
    float area = 0.0f;
    const b2Vec2 s = hull[0];
    for (std::size_t i = 1; i + 1 < hull.size(); ++i) {
        area += 0.5f * b2Cross(hull[i] - s, hull[i + 1] - s);
    }
    return area;
}

} // namespace

// ----- QNFixtureDef ------------------------------------------------------------------------------

QNFixtureDef::QNFixtureDef() {
    resetDef(def);
}

// Repointing is needed because the copied def.shape still points into the other's polygon or
// circle, which would dangle once that object is gone.
QNFixtureDef::QNFixtureDef(const QNFixtureDef& other)
    : def(other.def), polygon(other.polygon), circle(other.circle), kind(other.kind) {
    repoint();
}

QNFixtureDef& QNFixtureDef::operator=(const QNFixtureDef& other) {
    if (this != &other) {
        def = other.def;
        polygon = other.polygon;
        circle = other.circle;
        kind = other.kind;
        repoint();
    }
    return *this;
}

// Any kind other than polygon or circle leaves the fixture without a shape.
void QNFixtureDef::repoint() {
    def.shape = kind == kPolygon  ? static_cast<const b2Shape*>(&polygon)
                : kind == kCircle ? static_cast<const b2Shape*>(&circle)
                                  : nullptr;
}

// ----- hull and one-way rule ---------------------------------------------------------------------

std::vector<b2Vec2> convexHull(const std::vector<b2Vec2>& input) {
    // Returns an empty hull when any considered point is not finite, when fewer than three
    // distinct points remain, or when the hull has too little area.
    std::vector<b2Vec2> hull;
    // Weld close points, as Box2D does before wrapping.
    std::vector<b2Vec2> ps;
    // Half the linear slop, squared, because it is compared with squared distances.
    const float weld = (0.5f * b2_linearSlop) * (0.5f * b2_linearSlop);
    // Only the first b2_maxPolygonVertices input points are considered; later ones are dropped.
    for (std::size_t i = 0; i < input.size() && i < (std::size_t)b2_maxPolygonVertices; ++i) {
        const b2Vec2 v = input[i];
        if (!finite(v)) return hull;
        bool unique = true;
        for (const b2Vec2& p : ps) {
            if (b2DistanceSquared(v, p) < weld) {
                unique = false;
                break;
            }
        }
        if (unique) ps.push_back(v);
    }
    const int n = (int)ps.size();
    if (n < 3) return hull;

    // Gift wrapping from the right-most point (lowest y on ties).
    int i0 = 0;
    float x0 = ps[0].x;
    for (int i = 1; i < n; ++i) {
        const float x = ps[i].x;
        if (x > x0 || (x == x0 && ps[i].y < ps[i0].y)) {
            i0 = i;
            x0 = x;
        }
    }
    std::vector<int> indices;
    int ih = i0;
    for (;;) {
        // Each pass adds one distinct point, so more than n passes would mean the wrap never
        // closed.
        if ((int)indices.size() >= n) return hull; // cannot happen for finite input; stay safe
        indices.push_back(ih);
        int ie = 0;
        for (int j = 1; j < n; ++j) {
            // The candidate must not be the current hull point, so index 0 is replaced when it is
            // that point.
            if (ie == ih) {
                ie = j;
                continue;
            }
            const b2Vec2 r = ps[ie] - ps[indices.back()];
            const b2Vec2 v = ps[j] - ps[indices.back()];
            const float c = b2Cross(r, v);
            // A negative cross means j lies clockwise of the current candidate, so j becomes the
            // candidate; among collinear points the farther one wins. For the unit square this
            // visits (1,0), (1,1), (0,1), (0,0) and closes, which is counter-clockwise.
            if (c < 0.0f) ie = j;
            if (c == 0.0f && v.LengthSquared() > r.LengthSquared()) ie = j;
        }
        ih = ie;
        if (ie == i0) break;
    }
    // Collinear input wraps to only two points.
    if (indices.size() < 3) return hull;
    for (int index : indices) hull.push_back(ps[index]);
    // The negated comparison also clears the hull when the area is NaN.
    if (!(hullArea(hull) > kMinHullArea)) hull.clear();
    return hull;
}

bool oneWayPassesThrough(const b2Vec2& oneWay, b2Vec2 normal, const b2Vec2& otherVelocity) {
    // A zero or non-finite one-way vector means no one-way rule, so the contact stays solid.
    if (!finite(oneWay) || !(oneWay.LengthSquared() > 0.0f)) return false;
    if (!finite(normal)) return false;
    // Without a contact normal, the reversed direction of travel is used: a velocity of (0, -5)
    // gives the normal (0, 1).
    if (normal.x == 0.0f && normal.y == 0.0f) {
        b2Vec2 v = otherVelocity;
        if (!finite(v) || v.Normalize() == 0.0f) return false;
        normal = -v;
    }
    // Passes when the one-way vector opposes the normal: oneWay (0, 1) with normal (0, -1) gives a
    // dot of -1, so the body passes.
    return b2Dot(oneWay, normal) < 0.0f;
}

bool oneWayPassesThrough(const b2Vec2& oneWay, b2Contact* contact, b2Body* platformBody, b2Body* otherBody) {
    if (!contact || !platformBody || !otherBody) return false;
    b2WorldManifold manifold;
    contact->GetWorldManifold(&manifold);
    b2Vec2 normal = manifold.normal;
    // Box2D's manifold normal points from fixture A to fixture B; flipping it when the platform is
    // B makes it always point from the platform to the other body.
    if (contact->GetFixtureB() && contact->GetFixtureB()->GetBody() == platformBody) normal = -normal;
    const b2Rot& q = platformBody->GetTransform().q;
    // Normal and velocity are rotated into the platform's frame, so oneWay is read in the
    // platform's local coordinates.
    return oneWayPassesThrough(oneWay, b2MulT(q, normal), b2MulT(q, otherBody->GetLinearVelocity()));
}

// ----- QNModelPolygon ----------------------------------------------------------------------------

QNModelPolygon::QNModelPolygon() : QNModel("QNModelPolygon") {}
QNModelPolygon::QNModelPolygon(std::string_view className) : QNModel(className) {}

bool QNModelPolygon::initWithDictionary(const CCPlistView& dict) {
    if (!QNModel::initWithDictionary(dict)) return false;
    // A null dictionary succeeds and leaves the shape as it is.
    if (!dict) return true;
    const CCPlistView list = dict.valueForKey("points");
    if (list.isArray()) {
        // Points are appended to those already held, through the virtual addPoint, so a circle
        // keeps only the first two.
        for (const CCPlistEntry& item : list) addPoint(CCPointFromString(item.value.text().data()));
    }
    if (qn::isPresent(dict, "oneWayCollisionVector")) {
        m_oneWay = qn::pointFor(dict, "oneWayCollisionVector");
    }
    return true;
}

CCDictionary* QNModelPolygon::attributesDictionary() {
    CCDictionary* dict = QNModel::attributesDictionary();
    CCArray* list = CCArray::create();
    // Points are written as "{x,y}" with six decimals, the form that CCPointFromString reads back.
    for (const CCPoint& p : m_points) list->addObject(CCString::createWithFormat("{%f,%f}", p.x, p.y));
    dict->setObject(list, "points");
    qn::setText(dict, "oneWayCollisionVector", "{%f,%f}", m_oneWay.x, m_oneWay.y);
    return dict;
}

void QNModelPolygon::copyFrom(QNModel* other) {
    QNModel::copyFrom(other);
    auto* that = dynamic_cast<QNModelPolygon*>(other);
    if (!that || that == this) return;
    m_points = that->m_points;
    m_oneWay = that->m_oneWay;
}

void QNModelPolygon::addPoint(const CCPoint& p) {
    m_points.push_back(p);
}

// Index may equal the size, which appends; any other out-of-range index is ignored.
void QNModelPolygon::insertPoint(int index, const CCPoint& p) {
    if (index < 0 || index > (int)m_points.size()) return;
    m_points.insert(m_points.begin() + index, p);
}

void QNModelPolygon::removePoint(int index) {
    if (index < 0 || index >= (int)m_points.size()) return;
    m_points.erase(m_points.begin() + index);
}

void QNModelPolygon::setPoint(int index, const CCPoint& p) {
    if (index < 0 || index >= (int)m_points.size()) return;
    m_points[index] = p;
}

// Checks the turn direction at every vertex, wrapping around. Collinear triples are skipped, and a
// shape with fewer than three points, or with every triple collinear, is not convex.
bool QNModelPolygon::isConvex() const {
    const int n = (int)m_points.size();
    if (n < 3) return false;
    int sign = 0;
    for (int i = 0; i < n; ++i) {
        const CCPoint& a = m_points[i];
        const CCPoint& b = m_points[(i + 1) % n];
        const CCPoint& c = m_points[(i + 2) % n];
        const float cross = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
        if (cross == 0.0f) continue;
        const int s = cross > 0.0f ? 1 : -1;
        if (sign == 0)
            sign = s;
        else if (s != sign)
            return false;
    }
    return sign != 0;
}

void QNModelPolygon::makeDefault(const CCSize& size, const CCPoint& offset) {
    float w = size.width, h = size.height;
    // A non-positive or NaN size falls back to 120 by 80. The box is centred on -offset and
    // appended to the points already held.
    if (!(w > 0.0f && h > 0.0f)) {
        w = 120.0f;
        h = 80.0f;
    }
    const float ox = offset.x, oy = offset.y;
    addPoint(ccp(-w / 2 - ox, -h / 2 - oy));
    addPoint(ccp(w / 2 - ox, -h / 2 - oy));
    addPoint(ccp(w / 2 - ox, h / 2 - oy));
    addPoint(ccp(-w / 2 - ox, h / 2 - oy));
}

std::vector<b2Vec2> QNModelPolygon::scaledPoints(float sx, float sy) const {
    std::vector<b2Vec2> out;
    // Caps the count at kMaxScaledPoints; y is negated while scaling.
    const std::size_t n = std::min(m_points.size(), (std::size_t)kMaxScaledPoints);
    out.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        out.emplace_back(m_points[i].x * sx * kScale, m_points[i].y * sy * -kScale);
    }
    return out;
}

QNFixtureDef QNModelPolygon::toFixtureDef(float sx, float sy) const {
    // A result left with its default kind carries no shape.
    QNFixtureDef result;
    const std::vector<b2Vec2> points = scaledPoints(sx, sy);
    if (points.empty()) return result;
    // A model whose class name is not "QNModelPolygon" ignores its points and gets a fixed 3.2 by
    // 3.2 box, with half-extents of 1.6.
    if (!hasClassName("QNModelPolygon")) {
        result.polygon.SetAsBox(1.6f, 1.6f);
        result.kind = QNFixtureDef::kPolygon;
        // The shape pointer refers into result; the QNFixtureDef copy constructor repoints it when
        // the result is copied out.
        result.def.shape = &result.polygon;
        return result;
    }
    if (points.size() < 3) return result;
    // No two of the first eight points may lie within kMinPointDistance of each other.
    const std::size_t checked = std::min(points.size(), (std::size_t)kMaxVertices);
    for (std::size_t i = 0; i < checked; ++i) {
        if (!finite(points[i])) return result;
        for (std::size_t j = 0; j < i; ++j) {
            if (b2DistanceSquared(points[i], points[j]) < kMinPointDistance * kMinPointDistance)
                return result;
        }
    }
    // Box2D takes the first eight points and wraps them; refuse what it would assert on.
    const std::vector<b2Vec2> hull = convexHull(points);
    if (hull.size() < 3) return result;
    // Set wraps the hull again; the checks above keep its input to points it accepts.
    result.polygon.Set(hull.data(), (int32)hull.size());
    result.kind = QNFixtureDef::kPolygon;
    result.def.shape = &result.polygon;
    return result;
}

// ----- QNModelCircle -----------------------------------------------------------------------------

QNModelCircle::QNModelCircle() : QNModelPolygon("QNModelCircle") {}

void QNModelCircle::addPoint(const CCPoint& p) {
    // Only the centre and one rim point are kept.
    if (m_points.size() < 2) m_points.push_back(p);
}

// Index and point are ignored: an empty circle gets its centre at the origin and its rim
// kDefaultRadius along x, and a non-empty one is left unchanged.
void QNModelCircle::insertPoint(int, const CCPoint&) {
    if (!m_points.empty()) return;
    m_points.push_back(ccp(0.0f, 0.0f));
    m_points.push_back(ccp(kDefaultRadius, 0.0f));
}

void QNModelCircle::removePoint(int) {
    // Any removal clears both points, whatever the index.
    m_points.clear();
}

void QNModelCircle::setPoint(int index, const CCPoint& p) {
    if (index < 0 || index >= (int)m_points.size()) return;
    if (index == 0 && m_points.size() > 1) {
        // Moving the centre moves the rim by the same amount, so the radius is kept: centre (0,0)
        // and rim (30,0), with the centre set to (10,5), give a rim at (40,5).
        m_points[1] = m_points[1] + (p - m_points[0]);
    }
    m_points[index] = p;
}

void QNModelCircle::makeDefault(const CCSize& size, const CCPoint& offset) {
    // The radius is (width + height) / 5, so 10 by 10 gives 4; when neither side is positive it is
    // 30.
    const float r = (size.width > 0.0f || size.height > 0.0f) ? (size.width + size.height) / 5.0f : 30.0f;
    addPoint(ccp(-offset.x, -offset.y));
    addPoint(ccp(r - offset.x, -offset.y));
}

float QNModelCircle::radius() const {
    if (m_points.size() < 2) return 0.0f;
    return ccpDistance(m_points[0], m_points[1]);
}

QNFixtureDef QNModelCircle::toFixtureDef(float sx, float sy) const {
    QNFixtureDef result;
    const std::vector<b2Vec2> points = scaledPoints(sx, sy);
    if (points.empty()) return result;
    // Only sx scales the radius; sy affects only the centre's y.
    const float r = radius() * kScale * std::fabs(sx);
    // A circle without a positive, finite radius would be a point: no shape.
    if (!finite(points[0]) || !std::isfinite(r) || !(r > 0.0f)) return result;
    result.circle.m_p = points[0];
    result.circle.m_radius = r;
    result.kind = QNFixtureDef::kCircle;
    result.def.shape = &result.circle;
    return result;
}

void installShapeFactory() {
    // Any other type number gives nullptr.
    QNPAttributeShape::setShapeFactory([](int type) -> QNModel* {
        if (type == QNPAttributeShape::kShapePolygon) return new QNModelPolygon();
        if (type == QNPAttributeShape::kShapeCircle) return new QNModelCircle();
        return nullptr;
    });
}
