#pragma once
// The models of the placed objects that carry level logic rather than scenery: paths, teleports,
// gatekeepers, logic objects and screen jumps. None refers to an asset; all but the path own the
// collision shape their sensor body is made from.

#include <string>
#include <vector>

#include "framework/CCGeometry.h"
#include "objects/QNModelAsset.h"

class QNModelPolygon;
class QNPAttributeBoolean;
class QNPAttributeEnum;
class QNPAttributeFloat;
class QNPAttributePoint;

/// An asset object whose collision shape is its own, made at construction.
class QNModelObjectAssetSensor : public QNModelObjectAsset {
public:
    /// The side of the default shape.
    static constexpr float kShapeSize = 60.0f;

    ~QNModelObjectAssetSensor() override;
    QNModelPolygon* collisionShape() const override { return m_ownShape; }
    QNPAttributeShape* collisionShapeAttribute() const override { return nullptr; }

protected:
    /// `circle`: a circle instead of a box.
    QNModelObjectAssetSensor(std::string_view className, std::string_view displayName, bool circle);

private:
    QNModelPolygon* m_ownShape = nullptr; // owned
};

class QNModelObjectAssetPath : public QNModelObjectAsset {
public:
    enum PlayMode { kPlayModeSingle = 0, kPlayModeLoop = 1, kPlayModePingPong = 2 };
    enum Filter { kFilterAll = 0, kFilterCharacters = 1, kFilterAssets = 2 };
    /// "Asset" key meaning every asset.
    static constexpr int kAnyAsset = -1;

    QNModelObjectAssetPath();

    /// Reads the attributes, then "points" ("{x,y}" strings).
    bool initWithDictionary(const cocos2d::CCPlistView& dict) override;
    /// The attributes plus "points" as "{%.3f,%.3f}".
    cocos2d::CCDictionary* attributesDictionary() override;
    void copyFrom(QNModel* other) override;

    /// Offsets from the path's position, in order.
    const std::vector<cocos2d::CCPoint>& points() const { return m_points; }
    void addPoint(const cocos2d::CCPoint& p) { m_points.push_back(p); }

    float searchRadius() const;
    float speed() const;
    /// 0..100.
    float attractionForce() const;
    bool keepsVelocity() const;
    bool followsImageDirection() const;
    PlayMode playMode() const;
    Filter filter() const;
    /// The asset id objects must have under kFilterAssets, or kAnyAsset.
    int assetId() const;
    /// "Image Transition" is kFlip.
    bool flipsImage() const;

protected:
    QNModel* createEmptyCopy() const override { return new QNModelObjectAssetPath(); }

private:
    std::vector<cocos2d::CCPoint> m_points;
    QNPAttributeFloat* m_searchRadius = nullptr;
    QNPAttributeFloat* m_speed = nullptr;
    QNPAttributeFloat* m_attraction = nullptr;
    QNPAttributeBoolean* m_keepVelocity = nullptr;
    QNPAttributeBoolean* m_imageDirection = nullptr;
    QNPAttributeEnum* m_playMode = nullptr;
    QNPAttributeEnum* m_affected = nullptr;
    QNPAttributeEnum* m_assetChoice = nullptr; // "Asset" of the properties, beside the base's reference
    QNPAttributeEnum* m_transition = nullptr;
};

class QNModelObjectAssetTeleport : public QNModelObjectAssetSensor {
public:
    QNModelObjectAssetTeleport();

    float groupId() const;
    bool deletesInputObject() const;
    bool isSingleUse() const;
    bool isExitOnly() const;
    float searchRadius() const;

protected:
    QNModel* createEmptyCopy() const override { return new QNModelObjectAssetTeleport(); }

private:
    QNPAttributeFloat* m_group = nullptr;
    QNPAttributeBoolean* m_deleteInput = nullptr;
    QNPAttributeBoolean* m_singleUse = nullptr;
    QNPAttributeBoolean* m_exitOnly = nullptr;
    QNPAttributeFloat* m_searchRadius = nullptr;
};

class QNModelObjectAssetGatekeeper : public QNModelObjectAssetSensor {
public:
    QNModelObjectAssetGatekeeper();
    float passedAmount() const;

protected:
    QNModel* createEmptyCopy() const override { return new QNModelObjectAssetGatekeeper(); }

private:
    QNPAttributeFloat* m_passed = nullptr;
};

class QNModelObjectAssetLogic : public QNModelObjectAssetSensor {
public:
    /// "Affected asset" key of no asset.
    static constexpr int kNoAsset = -1;

    QNModelObjectAssetLogic();

    /// Set components only (unset ones are left out by the callers through the attribute).
    QNPAttributePoint* positionModifier() const { return m_position; }
    QNPAttributeFloat* rotationModifier() const { return m_rotationModifier; }
    QNPAttributePoint* scaleModifier() const { return m_scaleModifier; }
    QNPAttributePoint* linearVelocityModifier() const { return m_linear; }
    QNPAttributeFloat* angularVelocityModifier() const { return m_angular; }
    /// The asset id of the units it affects, or kNoAsset.
    int affectedAssetId() const;
    /// "kAdd", "kMultiply" or "kReplace".
    const std::string& operation() const;

protected:
    QNModel* createEmptyCopy() const override { return new QNModelObjectAssetLogic(); }

private:
    QNPAttributePoint* m_position = nullptr;
    QNPAttributeFloat* m_rotationModifier = nullptr;
    QNPAttributePoint* m_scaleModifier = nullptr;
    QNPAttributePoint* m_linear = nullptr;
    QNPAttributeFloat* m_angular = nullptr;
    QNPAttributeEnum* m_affected = nullptr;
    QNPAttributeEnum* m_operation = nullptr;
};

class QNModelObjectAssetScreenJump : public QNModelObjectAssetSensor {
public:
    QNModelObjectAssetScreenJump();

    /// "Function" is kStartCheckpointJump.
    bool isStartCheckpointJump() const;
    bool pausesCurrentWorld() const;

protected:
    QNModel* createEmptyCopy() const override { return new QNModelObjectAssetScreenJump(); }

private:
    QNPAttributeEnum* m_function = nullptr;
    QNPAttributeBoolean* m_pause = nullptr;
};

/// An enumeration key read as a whole integer, or `fallback` when it is not one.
int enumKeyAsInteger(const std::string& key, int fallback);
