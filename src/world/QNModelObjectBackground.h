#pragma once
// The model of a background layer: a placed object whose "Image" is repeated into an endless strip
// that drifts and scrolls with the view at its own "Speed" (see QNPObjectBackgroundLayer.h).

#include "objects/QNModelObject.h"

class QNPAttributeSprite;

class QNModelObjectBackground : public QNModelObject {
public:
    QNModelObjectBackground();

    /// The "Image" sprite container (not owned), or nullptr.
    QNModel* displayAnimation() const override;
    /// Horizontal scroll ratio of the strip ("Speed").
    float speed() const;
    /// Gap between tiles before the x scale ("Tiling Offset").
    float tilingOffset() const;
    /// Whether the tiles keep their upright orientation when the layer is rotated.
    bool hasFixedRotation() const;

protected:
    QNModel* createEmptyCopy() const override { return new QNModelObjectBackground(); }

private:
    QNPAttributeSprite* m_image = nullptr;
};
