// Sprites through the quad renderer without GL: world corners, tint and opacity in the vertex
// colours, and how many draw calls a frame makes for runs of textures, blend modes and z-orders.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "AllocationCounting.h"
#include "RenderTestUtil.h"
#include "framework/CCNodeRGBA.h"
#include "framework/CCRenderer.h"
#include "framework/CCSprite.h"
#include "framework/CCSpriteBatchNode.h"
#include "framework/CCTexture2D.h"

using namespace cocos2d;

namespace {

// Every test runs with GL turned off, so the renderer only counts draw calls. The setting is
// turned on before the two textures are made and turned off only after they are released in the
// destructor.
class SpriteBatchingTest : public ::testing::Test {
protected:
    SpriteBatchingTest() {
        qn::setGLDisabled(true);
        // There are 2 × 2 pixels of 4 bytes each. Every byte is 255, so the texture is opaque
        // white.
        const unsigned char white[16] = {255, 255, 255, 255, 255, 255, 255, 255,
                                         255, 255, 255, 255, 255, 255, 255, 255};
        // The two textures have the same pixels but are separate objects. The "alternating
        // textures" case relies on texture identity alone to break a run.
        for (CCTexture2D*& t : textures) {
            t = new CCTexture2D();
            t->initWithData(white, 2, 2, true);
        }
    }
    ~SpriteBatchingTest() override {
        for (CCTexture2D* t : textures) t->release();
        qn::setGLDisabled(false);
    }
    /// Draws `root` as one frame and returns its draw calls.
    unsigned int frame(CCNode* root) {
        // The count is read after endFrame, so lastFrameDrawCalls holds the total for the frame
        // just closed.
        CCRenderer* r = CCRenderer::sharedRenderer();
        r->beginFrame();
        root->visit();
        r->endFrame();
        return r->lastFrameDrawCalls();
    }
    // The index must be 0 or 1, since there are two textures.
    CCSprite* sprite(int texture) { return CCSprite::createWithTexture(textures[texture]); }
    qnrender::LogAndPool scope;
    CCTexture2D* textures[2];
};

TEST_F(SpriteBatchingTest, DrawCallsFollowRunsOfSharedState) {
    const unsigned int cap = CCRenderer::kQuadCapacity;
    struct Case {
        const char* name;
        unsigned int sprites;
        bool alternateTextures;
        bool alternateBlend;
        bool inBatchNode;
        unsigned int expected;
    };
    // With cap quads per batch, 3 * cap + 5 sprites fill three batches and put 5 quads in a
    // fourth, so 4 calls. 2 * cap + 1 sprites in a batch node need 3 calls. With alternating
    // textures or blends, every sprite differs from its neighbour, so 10 sprites make 10 calls.
    const Case cases[] = {
        {"nothing", 0, false, false, false, 0},
        {"one sprite", 1, false, false, false, 1},
        {"a full batch", cap, false, false, false, 1},
        {"one more than a batch", cap + 1, false, false, false, 2},
        {"several batches", 3 * cap + 5, false, false, false, 4},
        {"batch node", 2 * cap + 1, false, false, true, 3},
        {"alternating textures", 10, true, false, false, 10},
        {"alternating additive blend", 10, false, true, false, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The batch node is built on textures[0], which matches the sprites that cases with
        // inBatchNode use.
        CCNode* root = c.inBatchNode ? static_cast<CCNode*>(CCSpriteBatchNode::createWithTexture(textures[0]))
                                     : CCNode::create();
        for (unsigned int i = 0; i < c.sprites; ++i) {
            CCSprite* s = sprite(c.alternateTextures ? (int)(i % 2) : 0);
            if (c.alternateBlend && i % 2) s->setBlendFunc(kCCBlendFuncAdditive);
            s->setPosition(CCPoint((float)(i % 100), (float)(i / 100)));
            root->addChild(s);
        }
        EXPECT_EQ(frame(root), c.expected);
    }
}

TEST_F(SpriteBatchingTest, ZOrderVisibilityAndCameraShapeTheRuns) {
    CCNode* root = CCNode::create();
    // Added A, A, B but drawn A (z 0), B (z 1), A (z 2): three runs.
    CCSprite* a1 = sprite(0);
    CCSprite* a2 = sprite(0);
    root->addChild(a1, 0);
    root->addChild(a2, 2);
    root->addChild(sprite(1), 1);
    EXPECT_EQ(frame(root), 3u);
    // With a2 at z 0, the order becomes A, A, B, and the two A sprites merge into one run.
    a2->setZOrder(0);
    EXPECT_EQ(frame(root), 2u);
    // Hidden sprites and their subtrees draw nothing.
    a1->setVisible(false);
    // Only a2 (z 0) and B (z 1) remain, so there are two runs.
    EXPECT_EQ(frame(root), 2u);
    a2->setVisible(false);
    EXPECT_EQ(frame(root), 1u);
    a1->setVisible(true);
    a2->setVisible(true);
    // The new child is drawn only through a1. Hiding a1 leaves a2 and B, so the frame has two
    // runs.
    a1->addChild(sprite(0));
    a1->setVisible(false);
    EXPECT_EQ(frame(root), 2u);

    // Moving the camera between two quads of one texture splits the run; moving it back does not.
    CCRenderer* r = CCRenderer::sharedRenderer();
    ccV3F_C4B_T2F_Quad q = a2->getQuad();
    r->beginFrame();
    r->drawQuad(q, textures[0], a2->getShaderProgram(), a2->getBlendFunc());
    kmGLPushMatrix();
    // The second quad is drawn under a shifted matrix, so it starts its own run. After the pop,
    // the third quad differs from the second and starts another run, and the fourth joins it:
    // three runs from four quads.
    kmGLTranslatef(10, 0, 0);
    r->drawQuad(q, textures[0], a2->getShaderProgram(), a2->getBlendFunc());
    kmGLPopMatrix();
    r->drawQuad(q, textures[0], a2->getShaderProgram(), a2->getBlendFunc());
    r->drawQuad(q, textures[0], a2->getShaderProgram(), a2->getBlendFunc());
    // The count is already 3 before the flush, and the flush adds none. The 1 added below brings
    // the frame to 4.
    EXPECT_EQ(r->drawCallsThisFrame(), 3u);
    r->flush();
    r->addDrawCalls(1); // a mesh drawn directly
    r->endFrame();
    EXPECT_EQ(r->lastFrameDrawCalls(), 4u);
}

TEST_F(SpriteBatchingTest, CornersFollowTheNodeTransform) {
    CCNode* parent = CCNode::create();
    parent->setPosition(CCPoint(100, 50));
    parent->setScale(2.0f);
    parent->setRotation(90.0f); // clockwise
    // A 2 × 1 rectangle has local corners at x ±1 and y ±0.5 around the anchor.
    CCSprite* s = CCSprite::createWithTexture(textures[0], CCRect(0, 0, 2, 1));
    parent->addChild(s);
    ccV3F_C4B_T2F_Quad q;
    s->worldQuad(s->nodeToWorldTransform(), q);
    // Centred on the parent's position, twice as big, turned a quarter clockwise: the top-left
    // corner (-1, 0.5) local goes to (1, 2) from the centre.
    EXPECT_NEAR(q.tl.vertices.x, 101.0f, 1e-4);
    EXPECT_NEAR(q.tl.vertices.y, 52.0f, 1e-4);
    // The bottom-right corner (1, -0.5) becomes (2, -1) after the scale and (-1, -2) after the
    // clockwise turn. Adding (100, 50) gives (99, 48).
    EXPECT_NEAR(q.br.vertices.x, 99.0f, 1e-4);
    EXPECT_NEAR(q.br.vertices.y, 48.0f, 1e-4);

    // Flipping in x swaps u between the left and right corners, and flipping in y swaps v between
    // the top and bottom corners.
    s->setFlipX(true);
    EXPECT_FLOAT_EQ(s->getQuad().bl.texCoords.u, 1.0f);
    EXPECT_FLOAT_EQ(s->getQuad().br.texCoords.u, 0.0f);
    s->setFlipY(true);
    EXPECT_FLOAT_EQ(s->getQuad().bl.texCoords.v, 0.0f);
}

TEST_F(SpriteBatchingTest, TintAndOpacityArePremultipliedAndCascade) {
    CCNodeRGBA* parent = CCNodeRGBA::create();
    parent->setCascadeOpacityEnabled(true);
    parent->setCascadeColorEnabled(true);
    CCSprite* s = sprite(0);
    parent->addChild(s);
    s->setCascadeOpacityEnabled(true);
    s->setCascadeColorEnabled(true);
    s->setColor(ccc3(255, 128, 0));
    s->setOpacity(128);
    ccV3F_C4B_T2F_Quad q;
    s->worldQuad(CCAffineTransformIdentity, q);
    // The sprite has colour (255, 128, 0) and opacity 128, and its colours are premultiplied. So r
    // = 255·128/255 = 128, g = 128·128/255 ≈ 64, and alpha is 128.
    EXPECT_EQ(q.tl.colors.r, 128);
    EXPECT_EQ(q.tl.colors.g, 64);
    EXPECT_EQ(q.tl.colors.b, 0);
    EXPECT_EQ(q.tl.colors.a, 128);

    parent->setOpacity(128);
    parent->setColor(ccc3(128, 255, 255));
    s->worldQuad(CCAffineTransformIdentity, q);
    // Cascading gives an opacity of 128·128/255 ≈ 64. Red is 255·128/255 = 128 before
    // premultiplying and 128·64/255 ≈ 32 after.
    EXPECT_EQ(q.br.colors.a, 64);
    EXPECT_EQ(q.br.colors.r, 32);

    // A straight-alpha texture keeps its colour and blends with source alpha.
    const unsigned char px[4] = {255, 255, 255, 255};
    CCTexture2D* straight = new CCTexture2D();
    // Passing false marks the pixels as straight alpha, so colours are not scaled by opacity.
    straight->initWithData(px, 1, 1, false);
    CCSprite* t = CCSprite::createWithTexture(straight);
    straight->release();
    t->setOpacity(100);
    t->worldQuad(CCAffineTransformIdentity, q);
    EXPECT_EQ(q.tl.colors.r, 255);
    EXPECT_EQ(q.tl.colors.a, 100);
    EXPECT_TRUE(t->getBlendFunc() == kCCBlendFuncAlpha);
}

TEST_F(SpriteBatchingTest, SteadyFramesAllocateNothing) {
    CCSpriteBatchNode* batch = CCSpriteBatchNode::createWithTexture(textures[0]);
    // 3000 sprites of one texture. The test expects them to make three calls.
    for (int i = 0; i < 3000; ++i) {
        CCSprite* s = sprite(0);
        s->setPosition(CCPoint((float)(i % 80), (float)(i / 80)));
        batch->addChild(s);
    }
    // The first frame grows the renderer's stacks and buffers. Only the second frame is measured.
    frame(batch); // warm-up: stacks and buffers reach their size
    // The counter is reset and counting switched on only around the measured frame. Any heap
    // allocation inside that frame would raise it above 0.
    g_allocations = 0;
    g_countAllocations = true;
    unsigned int calls = frame(batch);
    g_countAllocations = false;
    EXPECT_EQ(calls, 3u);
    EXPECT_EQ(g_allocations.load(), 0);
}

} // namespace
