#pragma once
// A waving flag: a textured strip of 20 columns along x in the node's own space, from the pole
// (x 0) to 0.95 x "Length", "Start Width" to "End Width" half-tall, bent by a noise wave that grows
// from nothing at the pole to "Wave Height". The wave moves as the phase runs down with "Speed".
// Kind 32; no body unless the base makes one.

#include "objects/QNPObject.h"

class QNModelObjectAssetFlag;

namespace cocos2d {
class CCTexture2D;
}

class QNPObjectAssetFlag : public QNPObjectAsset {
public:
    static constexpr int kColumns = 20;

    /// A flag for `model` (autoreleased), or nullptr without a model.
    static QNPObjectAssetFlag* create(QNModelObjectAssetFlag* model);
    explicit QNPObjectAssetFlag(QNModelObjectAssetFlag* model);
    ~QNPObjectAssetFlag() override;

    /// The asset update, then the phase runs down by "Speed" x dt x 0.001, wrapped to one period
    /// of the wave so it never loses precision.
    void update(float dt) override;
    /// The strip; nothing without a texture.
    void draw() override;
    /// The 100 by 100 square centred on the flag in game-layer coordinates.
    cocos2d::CCRect boundingBox() override;

    float phase() const { return m_phase; }
    void setPhase(float phase) { m_phase = phase; }
    /// Builds the 40 vertices of the strip for the current phase (draw does this too).
    void buildStrip();
    const float* vertices() const { return m_vertices; }
    cocos2d::CCTexture2D* texture() const { return m_texture; }

private:
    QNModelObjectAssetFlag* m_flag = nullptr; // the base holds the reference
    cocos2d::CCTexture2D* m_texture = nullptr; // retained
    float m_phase = 0.0f;
    float m_vertices[kColumns * 4] = {};
    float m_texCoords[kColumns * 4] = {};
};
