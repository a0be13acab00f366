#pragma once
// A placed light: a coloured disc of the light map ("data/fx/lightMap.png") whose shape is cut,
// every frame, by the physics shapes of shadow casters around it (QNLightShadowFan). Without
// shadows ("Cast Shadow" off, or a device found slow at start-up) it shows the plain square.
// Kind 32, not solid, no body: createBody only remembers the physics world for the ray casts.

#include "objects/QNPObject.h"
#include "presentation/QNLightShadowFan.h"

class QNModelObjectAssetLight;

namespace cocos2d {
class CCTexture2D;
}

class QNPObjectAssetLight : public QNPObjectAsset {
public:
    /// A light for `model` (autoreleased), or nullptr without a model.
    static QNPObjectAssetLight* create(QNModelObjectAssetLight* model);
    explicit QNPObjectAssetLight(QNModelObjectAssetLight* model);

    /// The object update, then the fan (with a model, while visible).
    void update(float dt) override;
    /// The fan in the light's colour; nothing without a model or a fan.
    void draw() override;
    /// State 5 forgets the model: nothing is drawn any more.
    void setState(int state) override;
    /// The square of side 2 x "Radius" x 20 centred on the light; empty without a model.
    cocos2d::CCRect boundingBox() override;
    /// Remembers `world` for the ray casts; makes no body.
    void createBody(b2World* world, bool mayOmit) override;

    const QNLightShadowFan& fan() const { return m_fan; }
    /// "u_color" as drawn: the colour premultiplied by its alpha and the object's opacity.
    void tint(float out[4]) const;
    QNModelObjectAssetLight* lightModel() const { return m_light; }
    cocos2d::CCTexture2D* texture() const { return m_texture; }

private:
    QNModelObjectAssetLight* m_light = nullptr; // the base holds the reference
    b2World* m_world = nullptr; // the world screen's, which removes its objects before it goes
    cocos2d::CCTexture2D* m_texture = nullptr; // kept by the texture cache
    QNLightShadowFan m_fan;
};
