// Particle effects: the emitter model's defaults, emitters configured from their models (skipped
// without a texture, logged when they cannot be made), the game layer's depth, scale
// compensation in menus, opacity, hiding, one advance per frame in a world whose layer updates
// every child, and composite animations that reset and stop their particle children.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ObjectTestSupport.h"
#include "framework/CCImage.h"
#include "framework/CCParticleSystemQuad.h"
#include "framework/CCTextureCache.h"
#include "model/QNPAttributeBoolean.h"
#include "model/QNPAttributeColor.h"
#include "model/QNPAttributeEnum.h"
#include "model/QNPAttributeFloat.h"
#include "model/QNPAttributeParticlesEmitters.h"
#include "model/QNPAttributePoint.h"
#include "objects/QNModelParticles.h"
#include "objects/QNPObjectAssetParticles.h"
#include "objects/QNPObjectFactory.h"
#include "presentation/QNModelSprite.h"
#include "presentation/QNModelSpriteContainer.h"
#include "presentation/QNPAnimationObject.h"

using namespace cocos2d;

namespace {

// The length of one frame at 60 frames per second.
constexpr float kFrame = 1.0f / 60.0f;

class ParticlesTest : public objecttest::ObjectTest {
protected:
    // Purges the textures added by texture(), so none carry over into the next test, before the
    // base class tears down the rest.
    void TearDown() override {
        CCTextureCache::purgeSharedTextureCache();
        ObjectTest::TearDown();
    }
    /// A standalone sprite container whose texture is already in the texture cache.
    QNModelSpriteContainer* texture() {
        auto* sprite = make<QNModelSprite>("QNModelSprite");
        auto* container = make<QNModelSpriteContainer>("QNModelSpriteContainer");
        container->addSprite(sprite);
        // 16 bytes of 255: 2 by 2 pixels with four channels each.
        const unsigned char white[16] = {255, 255, 255, 255, 255, 255, 255, 255,
                                         255, 255, 255, 255, 255, 255, 255, 255};
        CCImage image;
        image.initWithRawData(white, 2, 2, true);
        // The texture is registered in the cache under a path built from the sprite's id, so no
        // image file is needed.
        const std::string key = "data/effects/QNModelSprite_ID" + std::to_string(sprite->id()) + ".png";
        CCTextureCache::sharedTextureCache()->addUIImage(&image, key.c_str());
        return container;
    }
    // With `textured` false the emitter has no texture, and building an effect silently leaves it
    // out.
    QNModelObjectAssetParticlesEmitter* emitter(bool textured = true) {
        auto* e = make<QNModelObjectAssetParticlesEmitter>("QNModelObjectAssetParticlesEmitter");
        if (textured) e->textureAttribute()->setTarget(texture());
        return e;
    }
    QNModelObjectAssetParticles* effect(const std::vector<QNModelObjectAssetParticlesEmitter*>& emitters) {
        auto* m = make<QNModelObjectAssetParticles>("QNModelObjectAssetParticles");
        for (auto* e : emitters) m->emittersAttribute()->addEmitter(e);
        return m;
    }
    // The built effect is retained through keep() so it survives the autorelease pool.
    QNPObjectAssetParticles* build(QNModelObjectAssetParticles* model) {
        return keep(dynamic_cast<QNPObjectAssetParticles*>(createObject(model)));
    }
};

TEST_F(ParticlesTest, EmitterModelDefaults) {
    QNModelObjectAssetParticlesEmitter* e = emitter(false);
    EXPECT_EQ(e->emissionRate()->value(), 50.0f); // 150 particles over a life of 3 s
    EXPECT_EQ(e->totalParticles()->value(), 150.0f);
    EXPECT_EQ(e->speed()->variable(), 20.0f);
    EXPECT_EQ(e->positionType(), QNModelObjectAssetParticlesEmitter::kPositionRelative);
    EXPECT_EQ(e->contentSize().width, 30.0f);
    EXPECT_EQ(e->attributeNamed("Position")->flags(), 1);
    // With the default gradient, color(true) reads opaque black, so r, g and b sum to 0.
    const ccColor4F end = e->color(true);
    EXPECT_EQ(end.r + end.g + end.b, 0.0f);
    EXPECT_EQ(end.a, 1.0f);

    // A gradient without a stop at exactly 1 reads black there; unknown position types are free.
    e->colorGradient()->clearStops();
    e->colorGradient()->setStop(0.0f, QNColor{1, 1, 1, 1});
    e->colorGradient()->setStop(0.999f, QNColor{1, 1, 1, 1});
    const ccColor4F missing = e->color(true);
    EXPECT_EQ(missing.r, 0.0f);
    EXPECT_EQ(missing.a, 1.0f);
    e->positionTypeAttribute()->set("kSomethingElse");
    EXPECT_EQ(e->positionType(), QNModelObjectAssetParticlesEmitter::kPositionFree);

    // An effect with no emitters still gets a non-empty collision shape.
    QNModelObjectAssetParticles* m = effect({});
    EXPECT_EQ(m->displayName(), "Particle");
    ASSERT_NE(m->collisionShape(), nullptr);
    EXPECT_FALSE(m->collisionShape()->isEmpty());
}

TEST_F(ParticlesTest, EmittersAreConfiguredFromTheirModels) {
    QNModelObjectAssetParticlesEmitter* shown = emitter();
    shown->totalParticles()->set(40.0f);
    shown->emissionRate()->set(12.0f);
    shown->blendAdditive()->set(true);
    shown->setPosition(CCPoint(5, 6));
    // The variable part (3, 4) of the position becomes the system's position variance, so its y
    // reads 4.
    static_cast<QNPAttributePoint*>(shown->attributeNamed("Position"))->setVariable(CCPoint(3, 4));
    shown->setDepth(2);
    QNModelObjectAssetParticlesEmitter* hidden = emitter();
    static_cast<QNPAttributeBoolean*>(hidden->attributeNamed("Hidden"))->set(true);
    QNModelObjectAssetParticlesEmitter* bare = emitter(false); // no texture: left out silently
    QNModelObjectAssetParticlesEmitter* broken = emitter();
    broken->totalParticles()->set(0.5f); // no whole particle: cannot be made

    // Of four emitters, `bare` is skipped and `broken` fails with a log line. That leaves `shown`
    // and `hidden`, in that order.
    QNPObjectAssetParticles* object = build(effect({shown, bare, broken, hidden}));
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->kind(), QNPObject::kKindEffect);
    EXPECT_TRUE(logHas("QNPObjectAssetParticles::createEmitter - unable to init emitter"));
    ASSERT_EQ(object->emitters().size(), 2u);
    CCParticleSystemQuad* s = object->emitters()[0].second;
    EXPECT_EQ(object->emitters()[0].first, shown);
    EXPECT_EQ(s->getTotalParticles(), 40u);
    EXPECT_EQ(s->getEmissionRate(), 12.0f);
    EXPECT_TRUE(s->isBlendAdditive());
    EXPECT_EQ(s->getPosition().x, 5.0f);
    EXPECT_EQ(s->getPosVar().y, 4.0f);
    EXPECT_EQ(s->getParent(), object);
    EXPECT_NE(s->getTexture(), nullptr);
    EXPECT_TRUE(s->isVisible());
    // A hidden emitter is built and listed but not visible.
    EXPECT_FALSE(object->emitters()[1].second->isVisible()) << "hidden, yet still an emitter";

    // Without emitters: nothing to draw, nothing fails.
    QNPObjectAssetParticles* empty = build(effect({}));
    ASSERT_NE(empty, nullptr);
    // Updating an effect with no emitters does nothing.
    empty->update(kFrame);
    EXPECT_TRUE(empty->emitters().empty());
}

TEST_F(ParticlesTest, OpacityScalesTheAuthoredColours) {
    QNModelObjectAssetParticlesEmitter* e = emitter();
    e->colorGradient()->setStop(0.0f, QNColor{1.0f, 0.5f, 0.2f, 1.0f});
    QNPObjectAssetParticles* object = build(effect({e}));
    // Opacity 0.5 multiplies the authored colour: green 0.5 becomes 0.25, and alpha 1 becomes 0.5
    // at the start and the end.
    object->setOpacity(0.5f);
    const ccColor4F start = object->emitters()[0].second->getStartColor();
    EXPECT_FLOAT_EQ(start.g, 0.25f);
    EXPECT_FLOAT_EQ(start.a, 0.5f);
    EXPECT_FLOAT_EQ(object->emitters()[0].second->getEndColor().a, 0.5f);
}

TEST_F(ParticlesTest, MenusKeepTheEffectsSizeWhateverTheirScale) {
    struct Case {
        float sx, sy, ex, ey;
    };
    // Each case pairs a menu scale with the scale the effect takes after one update: (0.5, 0.5)
    // gives 1.5, (2, 2) gives 0.5, and (-2, 1) gives (-1, 1).
    const Case cases[] = {{0.5f, 0.5f, 1.5f, 1.5f}, {2.0f, 2.0f, 0.5f, 0.5f}, {-2.0f, 1.0f, -1.0f, 1.0f}};
    for (const Case& c : cases) {
        // Kept, so the menu still holds the effect when the pool is popped in TearDown.
        CCNode* menu = keep(CCNode::create());
        menu->setScaleX(c.sx);
        menu->setScaleY(c.sy);
        QNPObjectAssetParticles* object = build(effect({emitter()}));
        menu->addChild(object);
        object->update(kFrame);
        EXPECT_FLOAT_EQ(object->getScaleX(), c.ex) << c.sx << "," << c.sy;
        EXPECT_FLOAT_EQ(object->getScaleY(), c.ey) << c.sx << "," << c.sy;
    }
}

TEST_F(ParticlesTest, InAWorldEmittersDrawJustBelowTheirHolder) {
    struct Case {
        int ownZ, expected;
    };
    // The holder sits at z 7 in the layer. The effect's own z of 0 puts its systems at 6, and 3
    // puts them at 7.
    for (const Case& c : {Case{0, 6}, Case{3, 7}}) {
        CCNode* layer = keep(CCNode::create());
        QNPObjectAsset* unit = QNPObjectAsset::create(make<QNModelObject>("QNModelObject"));
        layer->addChild(unit, 7);
        QNPObjectAssetParticles* object = build(effect({emitter()}));
        unit->addChild(object, c.ownZ);
        // Once a game layer is set, the systems hang from the layer, not from the effect.
        object->setGameLayer(layer);
        unit->setGameLayer(layer);
        CCParticleSystemQuad* s = object->emitters()[0].second;
        EXPECT_EQ(s->getParent(), layer);
        object->update(kFrame);
        EXPECT_EQ(s->getZOrder(), c.expected) << "own z " << c.ownZ;
    }
}

TEST_F(ParticlesTest, AWorldAdvancesItsEmittersOncePerFrame) {
    // The world's object walk updates every child of the game layer, the particle systems
    // included; only the effect's own update may move them.
    CCNode* layer = keep(CCNode::create());
    QNModelObjectAssetParticlesEmitter* e = emitter();
    e->emissionRate()->set(30.0f);
    e->life()->set(10.0f);
    // Held by the layer alone, as in a world.
    auto* object = dynamic_cast<QNPObjectAssetParticles*>(createObject(effect({e})));
    ASSERT_NE(object, nullptr);
    layer->addChild(object);
    object->setGameLayer(layer);
    object->setPosition(CCPoint(100, 50));
    CCParticleSystemQuad* s = object->emitters()[0].second;
    for (int frame = 0; frame < 60; ++frame) {
        std::vector<CCNode*> walk;
        // The children are copied into a list before updating, so the loop does not walk the
        // layer's array while nodes update.
        for (CCObject* child : layer->getChildren()->data()) walk.push_back(static_cast<CCNode*>(child));
        for (CCNode* node : walk) node->update(kFrame);
    }
    // 60 frames of 1/60 s give 1 s elapsed. At 30 per second with a life of 10 s, none die, so 29
    // or 30 particles are alive.
    EXPECT_NEAR(s->getElapsed(), 1.0f, 1e-4);
    EXPECT_GE(s->getParticleCount(), 29u);
    EXPECT_LE(s->getParticleCount(), 30u);
    EXPECT_EQ(s->getPosition().x, 100.0f) << "the system follows the effect";

    // Hidden, the effect's systems stop emitting and their particles live on.
    const unsigned long born = s->getEmittedCount();
    // Visibility is set through the base class first, then cleared through the effect's own
    // setVisible.
    object->QNPObjectAsset::setVisible(true);
    object->setVisible(false);
    EXPECT_EQ(s->getEmissionRate(), 0.0f);
    // Advancing a whole second after hiding adds no births.
    s->advance(1.0f);
    EXPECT_EQ(s->getEmittedCount(), born);
    EXPECT_GT(s->getParticleCount(), 0u);

    // Destroyed, the effect takes its systems out of the layer.
    layer->removeChild(object, true);
    // Popping the pool drops the factory's autorelease, so the effect is freed and its systems
    // leave the layer. A new pool is pushed for TearDown to pop.
    CCPoolManager::sharedPoolManager()->pop(); // the factory's autorelease lets go too
    CCPoolManager::sharedPoolManager()->push();
    EXPECT_EQ(layer->getChildrenCount(), 0u);
}

TEST_F(ParticlesTest, AnimationsResetAndStopTheirParticleChildren) {
    QNModelObjectAssetParticlesEmitter* e = emitter();
    e->emissionRate()->set(60.0f);
    e->life()->set(10.0f);
    auto* animation = make<QNModelAnimation>("QNModelAnimation");
    animation->addChild(effect({e}));
    animation->setDuration(1.0f);
    animation->setLooped(false);
    QNPAnimationObject* node = keep(QNPAnimationObject::create(animation, nullptr, false));
    ASSERT_NE(node, nullptr);
    auto* object = dynamic_cast<QNPObjectAssetParticles*>(node->childNode(0));
    ASSERT_NE(object, nullptr);
    CCParticleSystemQuad* s = object->emitters()[0].second;

    // 30 frames give 0.5 s elapsed. At 60 per second with a life of 10 s, at least 28 particles
    // are alive.
    for (int i = 0; i < 30; ++i) node->update(kFrame);
    EXPECT_NEAR(s->getElapsed(), 0.5f, 1e-4) << "once per frame inside an animation too";
    const unsigned int halfway = s->getParticleCount();
    EXPECT_GE(halfway, 28u);

    // Restarted: the particles go and emission starts again.
    node->restart();
    EXPECT_EQ(s->getElapsed(), 0.0f);
    node->update(kFrame);
    EXPECT_LE(s->getParticleCount(), 1u);

    // Stopped: no more births, the living finish.
    for (int i = 0; i < 30; ++i) node->update(kFrame);
    // After stop() the system is inactive, and 30 more frames bring no new births.
    node->stop();
    EXPECT_FALSE(s->isActive());
    const unsigned long born = s->getEmittedCount();
    for (int i = 0; i < 30; ++i) node->update(kFrame);
    EXPECT_EQ(s->getEmittedCount(), born);

    // A pass that ends without looping stops the emitters as well.
    node->restart();
    EXPECT_TRUE(s->isActive());
    // 70 frames, about 1.17 s, run past the 1 s duration, and the pass does not loop, so the
    // system ends inactive.
    for (int i = 0; i < 70; ++i) node->update(kFrame);
    EXPECT_FALSE(s->isActive());
}

} // namespace
