#pragma once
// A path captures asset objects that come within its search radius and leads them along its
// points: each frame the body's velocity is blended towards the next point at the path's speed.
// An object leaves when it is pushed away before the path first delivers anything, when a single
// run ends, when it dies or goes, and when the path itself dies, is reset or goes, so no object
// keeps the path's weightlessness or a listener to a freed path. The path has no body.

#include <vector>

#include "objects/QNPObject.h"

class QNModelObjectAssetPath;

class QNPObjectAssetPath : public QNPObjectAsset {
public:
    /// An object this close to its target (scene units) has reached it.
    static constexpr float kArrivalDistance = 20.0f;
    /// Pushed beyond this many search radii from its target, an object escapes.
    static constexpr float kEscapeFactor = 1.1f;
    /// Turn rate towards the direction of travel, per radian of difference.
    static constexpr float kTurnRate = 10.0f;

    struct Captured {
        QNPObjectAsset* object; // not retained: its destroy listener drops the entry
        int index;              // the point to target next
        cocos2d::CCPoint target;
        int direction;          // +1 forward, -1 backward
        float gravityScale;     // the body's own, given back on release
    };

    /// Autoreleased; nullptr without a model.
    static QNPObjectAssetPath* create(QNModelObjectAssetPath* model);
    ~QNPObjectAssetPath() override;

    /// The asset update, then capture, steering, escape and arrival.
    void update(float dt) override;
    /// 4 and 5 release every captured object.
    void setState(int state) override;
    /// Releases every captured object.
    void reset() override;
    /// No body.
    void createBody(b2World* world, bool mayOmit) override { (void)world, (void)mayOmit; }
    /// 40 by 40 around the position, with 10 by 10 around every point.
    cocos2d::CCRect boundingBox() override;

    const std::vector<Captured>& captured() const { return m_captured; }
    bool isCheckingEscape() const { return m_checkEscape; }
    /// Releases every captured object.
    void releaseAll();

    /// The velocity a captured body gets: `velocity` blended with `speed` towards `target` by
    /// `attraction` (0..1). An object already on its target gets no pull (never NaN).
    static b2Vec2 steer(const b2Vec2& velocity, const cocos2d::CCPoint& from, const cocos2d::CCPoint& target,
                        float speed, float attraction);

private:
    explicit QNPObjectAssetPath(QNModelObjectAssetPath* model);
    void capture();
    bool qualifies(QNPObjectAsset* object) const;
    /// Steers, checks escape and arrival; false when the entry was released.
    bool follow(Captured& entry);
    /// Gives the object back its gravity and its freedom; does not touch the list.
    void letGo(Captured& entry, bool stop);
    void dropEntryOf(QNPObject* object);
    cocos2d::CCPoint pointAt(int index) const;

    QNModelObjectAssetPath* m_pathModel = nullptr; // held through the base's model
    std::vector<Captured> m_captured;
    bool m_checkEscape = true;
    bool m_updating = false;
};
