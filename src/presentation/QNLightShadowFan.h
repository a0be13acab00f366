#pragma once
// The visibility polygon of a light: a triangle fan around the light, cut by the physics shapes of
// shadow casters near it. Candidate points (the corners of the light's square, the vertices of
// polygon casters, the tangent points of circle casters) are each aimed at with a ray of the
// light's radius; where a ray hits a caster the fan stops there. Every array is a fixed member,
// so building a fan allocates nothing.

#include <box2d/box2d.h>

class QNLightShadowFan {
public:
    /// Fan vertices kept at most, the closing repeat of the first included.
    static constexpr int kMaxVertices = 1024;
    /// Candidate points aimed at at most.
    static constexpr int kMaxCandidates = 1018;
    /// Caster fixtures taken from one query at most.
    static constexpr int kMaxFixtures = 80;
    /// Points per physics metre: fan vertices are in points.
    static constexpr float kPointsPerMetre = 20.0f;

    /// Builds the fan of a light at `centre` (physics units) with `radius`. Without `world` or
    /// without `shadows` the fan is the light's plain square. Nothing (no vertex) for a radius that
    /// is not positive, or when the centre lies inside a caster.
    void build(b2World* world, const b2Vec2& centre, float radius, bool shadows);
    /// Empties the fan.
    void clear() { m_count = 0; }

    /// Vertices to draw as a fan: the centre, the sorted rim and the first rim vertex again; 0 when
    /// there is nothing to draw.
    int drawnVertexCount() const { return m_count >= 2 ? m_count + 1 : 0; }
    /// Two floats a vertex, in points relative to the light's centre.
    const float* vertices() const { return m_vertices; }
    /// Texture coordinates of the drawn vertices for `radius` (the light map's centre at the
    /// light's centre).
    const float* texCoords(float radius);
    /// Rim candidates of the last build with shadows (square corners included).
    int candidateCount() const { return m_candidateCount; }
    /// Whether the last build found the centre inside a caster.
    bool isBlocked() const { return m_blocked; }

private:
    struct RimPoint {
        float angle;
        float x;
        float y;
    };

    void addCandidate(const b2Vec2& point);
    void addCasterPoints(const b2Fixture* fixture, const b2Vec2& centre);
    /// Appends a rim vertex (relative to the centre, in metres) unless the array is full.
    void addRim(const b2Vec2& centre, const b2Vec2& point);
    /// Casts one ray and adds where it stops.
    void castRim(b2World* world, const b2Vec2& centre, const b2Vec2& end);
    void sortAndClose();

    float m_vertices[kMaxVertices * 2] = {};
    float m_texCoords[kMaxVertices * 2] = {};
    RimPoint m_rim[kMaxVertices] = {};
    b2Vec2 m_candidates[kMaxCandidates];
    const b2Fixture* m_fixtures[kMaxFixtures] = {};
    int m_fixtureCount = 0;
    int m_candidateCount = 0;
    /// Fan vertices before the closing repeat (the centre counts).
    int m_count = 0;
    bool m_blocked = false;
};
