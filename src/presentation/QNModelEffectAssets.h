#pragma once
// The models of the drawn effects placed in worlds: a light, a trail, a flag and a mirror. None of
// them has an asset of its own; each carries a 10 by 10 box as its collision shape, which no body
// is ever made from but which keeps the shape queries of asset objects answering.

#include "model/QNPAttributeColor.h"
#include "objects/QNModelAsset.h"

class QNPAttributeBoolean;
class QNPAttributeColor;
class QNPAttributeFloat;
class QNPAttributeSprite;
class QNModelSpriteContainer;

/// Common base: the object's own default collision shape.
class QNModelObjectAssetEffect : public QNModelObjectAsset {
public:
    QNModelObjectAssetEffect(std::string_view className, std::string_view displayName);
    ~QNModelObjectAssetEffect() override;

    /// The effect's own 10 by 10 box (owned by this model).
    QNModelPolygon* collisionShape() const override { return m_ownShape; }
    QNPAttributeShape* collisionShapeAttribute() const override { return nullptr; }

private:
    QNModelPolygon* m_ownShape = nullptr;
};

/// A light: "Radius" (physics units), "Color" (components 0 to 255) and "Cast Shadow".
class QNModelObjectAssetLight : public QNModelObjectAssetEffect {
public:
    QNModelObjectAssetLight();

    float radius() const;
    void setRadius(float radius);
    /// Red, green, blue and alpha, each 0 to 255.
    QNColor color() const;
    void setColor(const QNColor& color);
    bool castsShadow() const;
    void setCastsShadow(bool cast);

protected:
    QNModel* createEmptyCopy() const override { return new QNModelObjectAssetLight(); }

private:
    QNPAttributeFloat* m_radius = nullptr;
    QNPAttributeColor* m_color = nullptr;
    QNPAttributeBoolean* m_castShadow = nullptr;
};

/// A textured ribbon's shape, shared by trails and flags (their defaults differ).
class QNModelObjectAssetRibbon : public QNModelObjectAssetEffect {
public:
    struct Defaults {
        float startWidth, endWidth, speed, length, waveHeight, waveLength;
    };
    QNModelObjectAssetRibbon(std::string_view className, std::string_view displayName,
                             const Defaults& defaults);

    /// The "Texture" container (a standalone sprite container), or nullptr.
    QNModelSpriteContainer* texture() const;
    QNPAttributeSprite* textureAttribute() const { return m_texture; }
    float startWidth() const;
    float endWidth() const;
    float speed() const;
    float length() const;
    float waveHeight() const;
    float waveLength() const;
    /// Sets one of the properties by its attribute name ("Start Width", "Speed", ...).
    void setProperty(const char* name, float value);

private:
    QNPAttributeSprite* m_texture = nullptr;
    QNPAttributeFloat* m_startWidth = nullptr;
    QNPAttributeFloat* m_endWidth = nullptr;
    QNPAttributeFloat* m_speed = nullptr;
    QNPAttributeFloat* m_length = nullptr;
    QNPAttributeFloat* m_waveHeight = nullptr;
    QNPAttributeFloat* m_waveLength = nullptr;
};

class QNModelObjectAssetTrail : public QNModelObjectAssetRibbon {
public:
    QNModelObjectAssetTrail();

protected:
    QNModel* createEmptyCopy() const override { return new QNModelObjectAssetTrail(); }
};

class QNModelObjectAssetFlag : public QNModelObjectAssetRibbon {
public:
    QNModelObjectAssetFlag();

protected:
    QNModel* createEmptyCopy() const override { return new QNModelObjectAssetFlag(); }
};

/// A mirror: "Color" is kept with the model; the reflection does not use it.
class QNModelObjectAssetMirror : public QNModelObjectAssetEffect {
public:
    QNModelObjectAssetMirror();

protected:
    QNModel* createEmptyCopy() const override { return new QNModelObjectAssetMirror(); }
};
