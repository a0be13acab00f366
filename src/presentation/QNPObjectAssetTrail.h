#pragma once
// A trail: a ribbon streaming behind the object it is placed in. The head follows the node; the
// path behind it is sampled into up to 39 points one segment ("Length" / 40) apart, which drift
// forward by "Speed" and sideways by a noise wave every update. Drawn as a textured strip that
// narrows from "Start Width" at the head to "End Width" at the tail, in game-layer coordinates.
// Kind 32; never makes a body. A trail attached to an object takes that object's state, so it
// dies with it.

#include "framework/CCGeometry.h"
#include "objects/QNPObject.h"

class QNModelObjectAssetTrail;

namespace cocos2d {
class CCTexture2D;
}

class QNPObjectAssetTrail : public QNPObjectAsset {
public:
    /// Entries kept, and the most that may be in use.
    static constexpr int kEntries = 40;
    static constexpr int kMaxInUse = kEntries - 1;
    /// Entries inserted in one update at most, plus one.
    static constexpr int kMaxSteps = 32;

    /// A trail for `model` (autoreleased), or nullptr without a model.
    static QNPObjectAssetTrail* create(QNModelObjectAssetTrail* model);
    explicit QNPObjectAssetTrail(QNModelObjectAssetTrail* model);

    /// The object update, then sampling, drift and the head (see the header comment).
    void update(float dt) override;
    /// The strip; nothing while dying or destroyed, without a texture or with fewer than two points.
    void draw() override;
    /// The 100 by 100 square centred on the trail in game-layer coordinates.
    cocos2d::CCRect boundingBox() override;
    /// Makes no body; every entry starts at the trail's game-layer position.
    void createBody(b2World* world, bool mayOmit) override;

    int count() const { return m_count; }
    const cocos2d::CCPoint& point(int index) const { return m_points[index]; }
    /// Vertices of the last draw (two a point in use, less two).
    int drawnVertexCount() const { return m_drawn; }
    const float* vertices() const { return m_vertices; }
    cocos2d::CCTexture2D* texture() const { return m_texture; }
    /// The start phase of the wave, in [0, 100).
    float phase() const { return m_phase; }

private:
    /// The node's position converted through its parent into game-layer coordinates.
    cocos2d::CCPoint headPosition() const;
    void insertSamples();

    QNModelObjectAssetTrail* m_trail = nullptr; // the base holds the reference
    cocos2d::CCPoint m_points[kEntries];
    float m_waves[kEntries] = {};
    int m_count = 0;
    float m_elapsed = 0.0f;
    float m_phase = 0.0f;
    cocos2d::CCTexture2D* m_texture = nullptr; // kept by the texture cache
    float m_vertices[kEntries * 4] = {};
    float m_texCoords[kEntries * 4] = {};
    int m_drawn = 0;
};
