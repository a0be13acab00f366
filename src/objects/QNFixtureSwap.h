#pragma once
// Swapping an object's collision shape for a while (a move, a slide, an iso jump) and putting its
// own shape back. The new fixture keeps what the replaced one had besides its shape (density,
// friction, restitution, sensor flag and collision filter), so a swapped character still meets
// only what characters meet. Box2D cannot change fixtures while its world steps: a swap is then
// refused, and putting the shape back waits for the next retry.

#include <box2d/box2d.h>

class QNModelPolygon;
class QNPObjectAsset;

class QNFixtureSwap {
public:
    /// Replaces `owner`'s first fixture by `shape` at the owner's scale. False (and nothing changes)
    /// without a body or fixture, when the shape makes no physics shape, or while the world steps.
    bool swapIn(QNPObjectAsset* owner, const QNModelPolygon* shape);
    /// Replaces the swapped fixture by the owner's own collision shape; nothing when no swap is in
    /// place. While the world steps it is left pending for retry().
    void restore(QNPObjectAsset* owner);
    /// Finishes a restore that had to wait.
    void retry(QNPObjectAsset* owner);
    bool isSwapped() const { return m_fixture != nullptr; }
    bool isRestorePending() const { return m_restorePending; }

private:
    /// Whether the fixture this swap made is still on the owner's body.
    bool ownsLiveFixture(QNPObjectAsset* owner) const;

    b2Body* m_body = nullptr;       // the body the swap was made on
    b2Fixture* m_fixture = nullptr; // the fixture the swap made
    bool m_restorePending = false;
};

namespace qnmotion {
/// Destroys `owner`'s first fixture and creates one of `shape` at the owner's scale in its place,
/// with the replaced fixture's density, friction, restitution, sensor flag and filter and the
/// owner as user data. The new fixture, or nullptr when nothing changed (no body, no fixture, no
/// physics shape, or the world is stepping). `replaced` names the fixture to replace instead of
/// the first one.
b2Fixture* replaceFixture(QNPObjectAsset* owner, const QNModelPolygon* shape, b2Fixture* replaced = nullptr);
} // namespace qnmotion
