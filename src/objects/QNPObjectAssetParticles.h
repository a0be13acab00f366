#pragma once
// A placed particle effect: one framework particle system per emitter model, configured once from
// the model and advanced by this object, once per frame, never by the scheduler. In a world the
// systems live in the game layer, just below the object that holds the effect, and follow the
// effect every frame, so particles already born stay where the world put them; in menus and
// composite animations they are this node's children and keep their size whatever the scale of
// the screen node around them.

#include <utility>
#include <vector>

#include "objects/QNPObject.h"

namespace cocos2d {
class CCParticleSystemQuad;
}

class QNModelObjectAssetParticles;
class QNModelObjectAssetParticlesEmitter;

class QNPObjectAssetParticles : public QNPObjectAsset {
public:
    /// The effect for `model` (autoreleased), or nullptr without a model.
    static QNPObjectAssetParticles* create(QNModelObjectAssetParticles* model);

    explicit QNPObjectAssetParticles(QNModelObjectAssetParticles* model);
    /// Removes every particle system from its parent and lets it go.
    ~QNPObjectAssetParticles() override;

    /// Depth of the emitters after a move into the game layer, scale compensation outside a world,
    /// the asset update, then every particle system advanced by `dt` (following the effect first
    /// when it lives in the game layer).
    void update(float dt) override;
    /// Hidden: systems in the game layer stop emitting (their particles finish); shown: they emit.
    void setVisible(bool visible) override;
    /// Moves every particle system into `layer`, or back under this node without one.
    void setGameLayer(cocos2d::CCNode* layer) override;
    /// Always on screen: the per-frame visibility test never hides an effect.
    bool isOnScreen() override { return true; }
    /// Multiplies the authored start and end colours and their variances by `opacity`.
    void setOpacity(float opacity) override;

    /// Inside composite animations the effect restarts and stops with the animation.
    QNPAnimationChild::Kind animationChildKind() const override { return QNPAnimationChild::kParticles; }
    /// Every particle system emits again from the start.
    void resetEmitters() override;
    /// Every particle system stops emitting; live particles finish.
    void stopEmitters() override;

    /// The particle systems with their emitter models, in the models' order.
    const std::vector<std::pair<QNModelObjectAssetParticlesEmitter*, cocos2d::CCParticleSystemQuad*>>& emitters()
        const {
        return m_emitters;
    }
    /// The z order the game layer sees this object at (see gameLayerDepth in the source).
    int gameLayerDepth() const;

private:
    void createEmitter(QNModelObjectAssetParticlesEmitter* model);
    void attach(QNModelObjectAssetParticlesEmitter* model, cocos2d::CCParticleSystemQuad* system);
    /// The emitter model's position, from this node's space into the game layer's.
    cocos2d::CCPoint positionInGameLayer(QNModelObjectAssetParticlesEmitter* model);
    void compensateScreenScale();

    // Both the emitter models and the systems are retained.
    std::vector<std::pair<QNModelObjectAssetParticlesEmitter*, cocos2d::CCParticleSystemQuad*>> m_emitters;
    bool m_relayer = false;
};
