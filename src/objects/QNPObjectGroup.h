#pragma once
// The runtime of an object group: sorts the depth of its member objects on the game layer every
// frame by their position along one axis. The group draws nothing itself; its bounds are those of
// its members, so it leaves the world with them.

#include "objects/QNPObject.h"

class QNModelObjectGroup;

class QNPObjectGroup : public QNPObject {
public:
    /// A group for `model` (kind 1024), autoreleased; nullptr without a model.
    static QNPObjectGroup* create(QNModelObjectGroup* model);
    ~QNPObjectGroup() override;

    /// The QNPObject update, then the depth sort (when "Auto Depth Sorting" is set and the group has
    /// more than one member).
    void update(float dt) override;
    QNModel* model() const override;
    /// The box around the members present in the game layer; while none is there, a 100 by 100
    /// box around the group's authored position moved by its section's offset.
    cocos2d::CCRect boundingBox() override;

    /// Where the group's section was placed; the group's node itself stays where it is.
    void setSectionOffset(const cocos2d::CCPoint& offset) { m_sectionOffset = offset; }

    /// Re-orders the members on the game layer now.
    void sortDepths();

private:
    explicit QNPObjectGroup(QNModelObjectGroup* model);
    /// Whether `object`, a child of the game layer, is one of the members.
    bool isMemberObject(QNPObject* object) const;

    QNModelObjectGroup* m_groupModel = nullptr; // retained
    std::vector<QNPObject*> m_scratch;          // members found this frame
    cocos2d::CCPoint m_sectionOffset;
};
