#pragma once
// The models of a particle effect: the placed effect ("QNModelObjectAssetParticles") owns an
// ordered list of emitters ("QNModelObjectAssetParticlesEmitter"), each the settings of one
// gravity-mode particle system placed relative to the effect. Neither has an asset: the effect
// answers a 10 by 10 box of its own as its collision shape, never used for a body.

#include "framework/CCGeometry.h"
#include "framework/ccTypes.h"
#include "objects/QNModelAsset.h"

class QNModelSpriteContainer;
class QNPAttributeBoolean;
class QNPAttributeEnum;
class QNPAttributeFloat;
class QNPAttributeGradient;
class QNPAttributeParticlesEmitters;
class QNPAttributePoint;
class QNPAttributeSprite;

class QNModelObjectAssetParticles : public QNModelObjectAsset {
public:
    QNModelObjectAssetParticles();
    ~QNModelObjectAssetParticles() override;

    /// The own 10 by 10 box (owned by this model).
    QNModelPolygon* collisionShape() const override { return m_shape; }
    QNPAttributeShape* collisionShapeAttribute() const override { return nullptr; }

    /// The "Emitters" attribute.
    QNPAttributeParticlesEmitters* emittersAttribute() const { return m_emitters; }
    /// The emitter models, in order (kept alive by the controller).
    const std::vector<QNModel*>& emitters() const;

protected:
    QNModel* createEmptyCopy() const override { return new QNModelObjectAssetParticles(); }

private:
    QNModelPolygon* m_shape = nullptr; // retained
    QNPAttributeParticlesEmitters* m_emitters = nullptr;
};

class QNModelObjectAssetParticlesEmitter : public QNModelObjectAsset {
public:
    /// "Position Type" as the framework numbers it.
    enum PositionType { kPositionFree = 0, kPositionRelative = 1, kPositionGrouped = 2 };

    QNModelObjectAssetParticlesEmitter();

    /// 30 by 30.
    cocos2d::CCSize contentSize() const override { return cocos2d::CCSize(30.0f, 30.0f); }

    /// The container of "Texture", or nullptr.
    QNModelSpriteContainer* textureContainer() const;
    QNPAttributeSprite* textureAttribute() const { return m_texture; }
    /// The spread of "Position" (its variable).
    cocos2d::CCPoint positionVariance() const;
    /// The number of "Position Type": 0 for an unknown key.
    int positionType() const;
    /// "Color" or "Color Variation" read at exactly 0 (`atEnd` false) or 1; a missing stop reads as
    /// (0, 0, 0, 1).
    cocos2d::ccColor4F color(bool atEnd) const;
    cocos2d::ccColor4F colorVariation(bool atEnd) const;

    QNPAttributeFloat* totalParticles() const { return m_totalParticles; }
    QNPAttributeFloat* emissionRate() const { return m_emissionRate; }
    QNPAttributeBoolean* blendAdditive() const { return m_blendAdditive; }
    QNPAttributeFloat* startSize() const { return m_startSize; }
    QNPAttributeFloat* endSize() const { return m_endSize; }
    QNPAttributeFloat* startSpin() const { return m_startSpin; }
    QNPAttributeFloat* endSpin() const { return m_endSpin; }
    QNPAttributePoint* gravity() const { return m_gravity; }
    QNPAttributeFloat* radialAcceleration() const { return m_radialAcceleration; }
    QNPAttributeFloat* speed() const { return m_speed; }
    QNPAttributeFloat* angle() const { return m_angle; }
    QNPAttributeFloat* life() const { return m_life; }
    QNPAttributeGradient* colorGradient() const { return m_color; }
    QNPAttributeGradient* colorVariationGradient() const { return m_colorVariation; }
    QNPAttributeEnum* positionTypeAttribute() const { return m_positionType; }

protected:
    QNModel* createEmptyCopy() const override { return new QNModelObjectAssetParticlesEmitter(); }

private:
    QNPAttributeSprite* m_texture = nullptr;
    QNPAttributeFloat* m_totalParticles = nullptr;
    QNPAttributeFloat* m_emissionRate = nullptr;
    QNPAttributeBoolean* m_blendAdditive = nullptr;
    QNPAttributeFloat* m_startSize = nullptr;
    QNPAttributeFloat* m_endSize = nullptr;
    QNPAttributeFloat* m_startSpin = nullptr;
    QNPAttributeFloat* m_endSpin = nullptr;
    QNPAttributePoint* m_gravity = nullptr;
    QNPAttributeFloat* m_radialAcceleration = nullptr;
    QNPAttributeFloat* m_speed = nullptr;
    QNPAttributeFloat* m_angle = nullptr;
    QNPAttributeFloat* m_life = nullptr;
    QNPAttributeGradient* m_color = nullptr;
    QNPAttributeGradient* m_colorVariation = nullptr;
    QNPAttributeEnum* m_positionType = nullptr;
};
