/*
 * Implements the scene-graph node. Each node holds a list of children sorted by z-order, a local
 * transform rebuilt on demand from position, anchor, rotation, scale and skew, and the life-cycle
 * callbacks that start and stop a subtree. Actions and schedules go to the shared director's
 * action manager and scheduler; they start paused while the node is not running and onEnter
 * resumes them. Each frame, visit pushes every node's transform on the shared transform stack and
 * draws negative-z children before the node and the rest after it. Loops that call into children
 * iterate a retained snapshot, so callbacks may add or remove children meanwhile.
 */
#include "framework/CCNode.h"

#include <climits>
#include <cmath>
#include <vector>

#include "framework/CCAction.h"
#include "framework/CCActionManager.h"
#include "framework/CCDirector.h"
#include "framework/CCScheduler.h"
#include "framework/CCTransformStack.h"

namespace cocos2d {
namespace {

// Order of arrival across all nodes, so equal z-orders keep insertion order.
unsigned int g_orderOfArrival = 0;

// The children of a node, retained, for loops whose callbacks may change the tree. Most nodes
// have a handful of children: those are kept inline, so entering, leaving and cleaning up a
// subtree (which every created and deleted object does) costs no heap allocation.
class ChildSnapshot {
public:
    explicit ChildSnapshot(CCArray* children) {
        const std::vector<CCObject*>& list = children->data();
        m_count = list.size();
        // More than 16 children go to a heap vector: 20 children cost one allocation, while 16 or
        // fewer use the inline array.
        if (m_count > kInline) {
            m_heap.reserve(m_count);
            for (CCObject* o : list) m_heap.push_back(static_cast<CCNode*>(o));
            m_nodes = m_heap.data();
        } else {
            for (std::size_t i = 0; i < m_count; ++i) m_inline[i] = static_cast<CCNode*>(list[i]);
            m_nodes = m_inline;
        }
        // Each child stays retained for the snapshot's life, so one removed by a callback mid-loop
        // remains valid until the loop ends.
        for (CCNode* n : *this) n->retain();
    }
    ~ChildSnapshot() {
        for (CCNode* n : *this) n->release();
    }
    // A copy would release the same nodes twice, so copying is disabled.
    ChildSnapshot(const ChildSnapshot&) = delete;
    ChildSnapshot& operator=(const ChildSnapshot&) = delete;
    CCNode* const* begin() const { return m_nodes; }
    CCNode* const* end() const { return m_nodes + m_count; }

private:
    static constexpr std::size_t kInline = 16;
    CCNode* m_inline[kInline];
    std::vector<CCNode*> m_heap;
    CCNode** m_nodes = nullptr;
    std::size_t m_count = 0;
};

} // namespace

CCNode* CCNode::create() {
    CCNode* node = new CCNode();
    node->init();
    node->autorelease();
    return node;
}

// m_pChildren always points at an array, so no code here checks it for null.
CCNode::CCNode() : m_pChildren(new CCArray()) {
    m_sTransform = m_sInverse = m_sVisitTransform = CCAffineTransformIdentity;
}

CCNode::~CCNode() {
    // Selector targets and action targets are retained by their managers, so neither can hold
    // this node now; per-frame updates are not retained and are dropped here.
    CCDirector* director = CCDirector::sharedDirectorIfExists();
    // The director is looked up without creating one, so a node freed when none exists skips the
    // unregistering.
    if (director) {
        director->getScheduler()->unscheduleAllForTarget(this);
        director->getActionManager()->removeAllActionsFromTarget(this);
    }
    // Each child's parent pointer is cleared before the list goes, so a child kept alive elsewhere
    // does not point at this freed node.
    for (CCObject* o : m_pChildren->data()) static_cast<CCNode*>(o)->setParent(nullptr);
    m_pChildren->release();
    CC_SAFE_RELEASE(m_pUserObject);
}

bool CCNode::init() {
    return true;
}

// ----- Children ---------------------------------------------------------------------------------

void CCNode::addChild(CCNode* child) {
    // Keeps the child's own z-order and tag. A null child falls through to the logged error in the
    // three-argument form.
    addChild(child, child ? child->m_nZOrder : 0, child ? child->m_nTag : 0);
}

void CCNode::addChild(CCNode* child, int zOrder) {
    addChild(child, zOrder, child ? child->m_nTag : 0);
}

void CCNode::addChild(CCNode* child, int zOrder, int tag) {
    if (!child) {
        CCLog("[CCNode] addChild: no child given");
        return;
    }
    // A node cannot join a second parent or itself; such a call is logged and ignored.
    if (child->m_pParent || child == this) {
        CCLog("[CCNode] addChild: node %u already has a parent", child->m_uID);
        return;
    }
    child->m_nTag = tag;
    insertChild(child, zOrder);
    child->setParent(this);
    // A child added to a running node enters at once; otherwise it enters later along with its
    // parent.
    if (m_bRunning) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void CCNode::insertChild(CCNode* child, int zOrder) {
    child->m_nZOrder = zOrder;
    // The global counter records insertion order across all nodes.
    child->m_uOrderOfArrival = ++g_orderOfArrival;
    // Children are sorted by z-order; a new arrival goes behind every child of its z-order.
    std::vector<CCObject*>& list = m_pChildren->data();
    unsigned int index = (unsigned int)list.size();
    while (index > 0 && static_cast<CCNode*>(list[index - 1])->m_nZOrder > zOrder) --index;
    m_pChildren->insertObject(child, index);
}

void CCNode::removeChild(CCNode* child, bool cleanup) {
    // Ignores a child that is null, has another parent, or is missing from the list.
    if (!child || child->m_pParent != this || !m_pChildren->containsObject(child)) return;
    detachChild(child, cleanup);
}

void CCNode::detachChild(CCNode* child, bool cleanup) {
    // Held for the whole removal so exit callbacks and the list removal cannot free it before
    // detaching finishes.
    child->retain();
    if (child->m_bRunning) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // With cleanup, the child's actions and schedules stop for good. Without it they are only
    // paused by onExit, so another parent's onEnter can resume them.
    if (cleanup) child->cleanup();
    // onExit may already have taken the child out (a callback removing it again).
    if (child->m_pParent == this) {
        child->setParent(nullptr);
        m_pChildren->removeObject(child);
    }
    child->release();
}

void CCNode::removeChildByTag(int tag, bool cleanup) {
    CCNode* child = getChildByTag(tag);
    if (child) removeChild(child, cleanup);
}

void CCNode::removeFromParent() {
    removeFromParentAndCleanup(true);
}

void CCNode::removeFromParentAndCleanup(bool cleanup) {
    if (m_pParent) m_pParent->removeChild(this, cleanup);
}

void CCNode::removeAllChildren() {
    removeAllChildrenWithCleanup(true);
}

void CCNode::removeAllChildrenWithCleanup(bool cleanup) {
    // Swap the list out first, so callbacks that touch the tree see a consistent (empty) one.
    CCArray* old = m_pChildren;
    m_pChildren = new CCArray();
    for (CCObject* o : old->data()) {
        CCNode* child = static_cast<CCNode*>(o);
        if (child->m_bRunning) {
            child->onExitTransitionDidStart();
            child->onExit();
        }
        if (cleanup) child->cleanup();
        // A child that a callback already moved elsewhere keeps its new parent.
        if (child->m_pParent == this) child->setParent(nullptr);
    }
    old->release();
}

void CCNode::reorderChild(CCNode* child, int zOrder) {
    if (!child || child->m_pParent != this) return;
    unsigned int index = m_pChildren->indexOfObject(child);
    if (index == UINT_MAX) return;
    // Retained across the remove and reinsert in case the list held the last reference.
    child->retain();
    m_pChildren->removeObjectAtIndex(index);
    // insertChild gives the child a new arrival number, so it goes behind the others of its
    // z-order.
    insertChild(child, zOrder);
    child->release();
}

CCNode* CCNode::getChildByTag(int tag) const {
    for (CCObject* o : m_pChildren->data()) {
        CCNode* child = static_cast<CCNode*>(o);
        // When tags repeat, the first match in z-order wins.
        if (child->m_nTag == tag) return child;
    }
    return nullptr;
}

void CCNode::setZOrder(int zOrder) {
    // With a parent, the list is re-sorted through reorderChild. A parentless node only stores the
    // value, and the one-argument addChild uses it.
    if (m_pParent)
        m_pParent->reorderChild(this, zOrder);
    else
        m_nZOrder = zOrder;
}

void CCNode::setUserObject(CCObject* object) {
    // Retaining before releasing keeps the object alive when the same object is set again.
    CC_SAFE_RETAIN(object);
    CC_SAFE_RELEASE(m_pUserObject);
    m_pUserObject = object;
}

// ----- Geometry ---------------------------------------------------------------------------------

void CCNode::setPosition(const CCPoint& position) {
    m_obPosition = position;
    markTransformDirty();
}

void CCNode::setAnchorPoint(const CCPoint& anchor) {
    if (anchor.equals(m_obAnchorPoint)) return;
    m_obAnchorPoint = anchor;
    // For example, content 100x50 with anchor (0.5,0.5) puts the anchor at (50,25) in points.
    m_obAnchorPointInPoints = CCPoint(m_obContentSize.width * anchor.x, m_obContentSize.height * anchor.y);
    markTransformDirty();
}

void CCNode::ignoreAnchorPointForPosition(bool ignore) {
    if (ignore == m_bIgnoreAnchorPointForPosition) return;
    m_bIgnoreAnchorPointForPosition = ignore;
    markTransformDirty();
}

void CCNode::setContentSize(const CCSize& size) {
    if (size.equals(m_obContentSize)) return;
    m_obContentSize = size;
    // The anchor in points follows the size: growing to 200x50 with anchor (0.5,0.5) moves it to
    // (100,25).
    m_obAnchorPointInPoints = CCPoint(size.width * m_obAnchorPoint.x, size.height * m_obAnchorPoint.y);
    markTransformDirty();
}

void CCNode::setRotation(float degrees) {
    m_fRotationX = m_fRotationY = degrees;
    markTransformDirty();
}

void CCNode::setRotationX(float degrees) {
    m_fRotationX = degrees;
    markTransformDirty();
}

void CCNode::setRotationY(float degrees) {
    m_fRotationY = degrees;
    markTransformDirty();
}

void CCNode::setScale(float scale) {
    m_fScaleX = m_fScaleY = scale;
    markTransformDirty();
}

void CCNode::setScale(float scaleX, float scaleY) {
    setScaleX(scaleX);
    setScaleY(scaleY);
}

void CCNode::setScaleX(float scale) {
    m_fScaleX = scale;
    markTransformDirty();
}

void CCNode::setScaleY(float scale) {
    m_fScaleY = scale;
    markTransformDirty();
}

void CCNode::setSkewX(float degrees) {
    m_fSkewX = degrees;
    markTransformDirty();
}

void CCNode::setSkewY(float degrees) {
    m_fSkewY = degrees;
    markTransformDirty();
}

CCRect CCNode::boundingBox() {
    CCRect rect(0.0f, 0.0f, m_obContentSize.width, m_obContentSize.height);
    return CCRectApplyAffineTransform(rect, nodeToParentTransform());
}

// ----- Transforms -------------------------------------------------------------------------------

const CCAffineTransform& CCNode::nodeToParentTransform() {
    // Recomputed only while m_bTransformDirty is set; otherwise the cached matrix is returned.
    if (!m_bTransformDirty) return m_sTransform;
    // parent = position + R * S * K * (local - anchor), where R rotates clockwise by the rotation
    // (x and y axes separately), S scales and K skews.
    const float radX = -CC_DEGREES_TO_RADIANS(m_fRotationX);
    const float radY = -CC_DEGREES_TO_RADIANS(m_fRotationY);
    const float cx = std::cos(radX), sx = std::sin(radX);
    const float cy = std::cos(radY), sy = std::sin(radY);
    // Rotation and scale: columns (a, b) and (c, d).
    float a = cy * m_fScaleX, b = sy * m_fScaleX;
    float c = -sx * m_fScaleY, d = cx * m_fScaleY;
    if (m_fSkewX != 0.0f || m_fSkewY != 0.0f) {
        const float tanX = std::tan(CC_DEGREES_TO_RADIANS(m_fSkewX));
        const float tanY = std::tan(CC_DEGREES_TO_RADIANS(m_fSkewY));
        // [a c; b d] * [1 tanX; tanY 1]
        const float na = a + c * tanY, nb = b + d * tanY;
        const float nc = a * tanX + c, nd = b * tanX + d;
        a = na, b = nb, c = nc, d = nd;
    }
    float x = m_obPosition.x, y = m_obPosition.y;
    // With the anchor ignored, local (0,0) lands on the position instead of the anchor, because
    // the anchor term below cancels this shift.
    if (m_bIgnoreAnchorPointForPosition) {
        x += m_obAnchorPointInPoints.x;
        y += m_obAnchorPointInPoints.y;
    }
    const float ax = m_obAnchorPointInPoints.x, ay = m_obAnchorPointInPoints.y;
    // Subtracting the transformed anchor places the anchor at the position. For example, no
    // rotation, scale 1, anchor (50,25) and position (200,100) give translation (150,50).
    x -= a * ax + c * ay;
    y -= b * ax + d * ay;
    m_sTransform = CCAffineTransformMake(a, b, c, d, x, y);
    m_bTransformDirty = false;
    return m_sTransform;
}

CCAffineTransform CCNode::parentToNodeTransform() {
    // The forward matrix being dirty also makes the inverse stale, and the next line clears that
    // flag, so both flags are checked first.
    if (m_bInverseDirty || m_bTransformDirty) {
        m_sInverse = CCAffineTransformInvert(nodeToParentTransform());
        m_bInverseDirty = false;
    }
    return m_sInverse;
}

CCAffineTransform CCNode::nodeToWorldTransform() {
    CCAffineTransform t = nodeToParentTransform();
    for (CCNode* p = m_pParent; p; p = p->m_pParent)
        t = CCAffineTransformConcat(t, p->nodeToParentTransform());
    return t;
}

CCAffineTransform CCNode::worldToNodeTransform() {
    // Inverted afresh on every call; unlike parentToNodeTransform, nothing is cached.
    return CCAffineTransformInvert(nodeToWorldTransform());
}

CCPoint CCNode::convertToNodeSpace(const CCPoint& worldPoint) {
    return CCPointApplyAffineTransform(worldPoint, worldToNodeTransform());
}

CCPoint CCNode::convertToWorldSpace(const CCPoint& nodePoint) {
    return CCPointApplyAffineTransform(nodePoint, nodeToWorldTransform());
}

CCPoint CCNode::convertToNodeSpaceAR(const CCPoint& worldPoint) {
    // For example, with the anchor at (50,25) in points, a world point mapping to local (50,25)
    // gives (0,0).
    return convertToNodeSpace(worldPoint) - m_obAnchorPointInPoints;
}

CCPoint CCNode::convertToWorldSpaceAR(const CCPoint& nodePoint) {
    return convertToWorldSpace(nodePoint + m_obAnchorPointInPoints);
}

// ----- Life cycle -------------------------------------------------------------------------------

void CCNode::onEnter() {
    // Marked running first, so children added by a child's onEnter are entered by addChild.
    m_bRunning = true;
    resumeSchedulerAndActions();
    ChildSnapshot snapshot(m_pChildren);
    // Skips children that a callback removed or already entered.
    for (CCNode* child : snapshot)
        if (child->m_pParent == this && !child->m_bRunning) child->onEnter();
}

void CCNode::onEnterTransitionDidFinish() {
    ChildSnapshot snapshot(m_pChildren);
    for (CCNode* child : snapshot)
        if (child->m_pParent == this) child->onEnterTransitionDidFinish();
}

void CCNode::onExitTransitionDidStart() {
    ChildSnapshot snapshot(m_pChildren);
    for (CCNode* child : snapshot)
        if (child->m_pParent == this) child->onExitTransitionDidStart();
}

void CCNode::onExit() {
    // The node is marked stopped and paused before its children, so its own actions and schedules
    // freeze with it.
    m_bRunning = false;
    pauseSchedulerAndActions();
    ChildSnapshot snapshot(m_pChildren);
    for (CCNode* child : snapshot)
        if (child->m_pParent == this && child->m_bRunning) child->onExit();
}

void CCNode::cleanup() {
    stopAllActions();
    unscheduleAllSelectors();
    ChildSnapshot snapshot(m_pChildren);
    // Every child in the snapshot is cleaned, running or not, with no parent check.
    for (CCNode* child : snapshot) child->cleanup();
}

// ----- Drawing ----------------------------------------------------------------------------------

void CCNode::visit() {
    if (!m_bVisible) return;
    CCTransformStack::push();
    CCTransformStack::multiply(nodeToParentTransform());
    // Keeps the full stack transform this node was drawn with.
    m_sVisitTransform = CCTransformStack::top();
    // Index loops with a bound check: a draw may (rarely) change the tree.
    std::vector<CCObject*>& list = m_pChildren->data();
    std::size_t i = 0;
    for (; i < list.size(); ++i) {
        CCNode* child = static_cast<CCNode*>(list[i]);
        // Children are sorted by z-order, so the first non-negative one ends the pass behind the
        // parent, and i resumes from there after draw.
        if (child->m_nZOrder >= 0) break;
        child->visit();
    }
    draw();
    for (; i < list.size(); ++i) static_cast<CCNode*>(list[i])->visit();
    CCTransformStack::pop();
}

// ----- Actions ----------------------------------------------------------------------------------

CCActionManager* CCNode::getActionManager() const {
    return CCDirector::sharedDirector()->getActionManager();
}

CCAction* CCNode::runAction(CCAction* action) {
    if (!action) return nullptr;
    // Actions on a node that is not running are added paused, and onEnter resumes them.
    getActionManager()->addAction(action, this, !m_bRunning);
    return action;
}

void CCNode::stopAllActions() {
    getActionManager()->removeAllActionsFromTarget(this);
}

void CCNode::stopAction(CCAction* action) {
    getActionManager()->removeAction(action);
}

void CCNode::stopActionByTag(int tag) {
    getActionManager()->removeActionByTag(tag, this);
}

CCAction* CCNode::getActionByTag(int tag) {
    return getActionManager()->getActionByTag(tag, this);
}

unsigned int CCNode::numberOfRunningActions() {
    return getActionManager()->numberOfRunningActionsInTarget(this);
}

// ----- Scheduling -------------------------------------------------------------------------------

CCScheduler* CCNode::getScheduler() const {
    return CCDirector::sharedDirector()->getScheduler();
}

void CCNode::schedule(SEL_SCHEDULE selector) {
    schedule(selector, 0.0f, kCCRepeatForever, 0.0f);
}

void CCNode::schedule(SEL_SCHEDULE selector, float interval) {
    schedule(selector, interval, kCCRepeatForever, 0.0f);
}

void CCNode::schedule(SEL_SCHEDULE selector, float interval, unsigned int repeat, float delay) {
    if (!selector) return;
    // Like actions, selectors on a node that is not running start paused until onEnter resumes
    // them.
    getScheduler()->scheduleSelector(selector, this, interval, repeat, delay, !m_bRunning);
}

void CCNode::scheduleOnce(SEL_SCHEDULE selector, float delay) {
    // Schedules with interval 0 and a repeat count of 0, after the given delay.
    schedule(selector, 0.0f, 0, delay);
}

void CCNode::unschedule(SEL_SCHEDULE selector) {
    if (selector) getScheduler()->unscheduleSelector(selector, this);
}

void CCNode::unscheduleAllSelectors() {
    getScheduler()->unscheduleAllForTarget(this);
}

void CCNode::scheduleUpdate() {
    scheduleUpdateWithPriority(0);
}

void CCNode::scheduleUpdateWithPriority(int priority) {
    getScheduler()->scheduleUpdateForTarget(this, priority, !m_bRunning);
}

void CCNode::unscheduleUpdate() {
    getScheduler()->unscheduleUpdateForTarget(this);
}

void CCNode::pauseSchedulerAndActions() {
    getScheduler()->pauseTarget(this);
    getActionManager()->pauseTarget(this);
}

void CCNode::resumeSchedulerAndActions() {
    getScheduler()->resumeTarget(this);
    getActionManager()->resumeTarget(this);
}

} // namespace cocos2d
