#pragma once
// The model base: authored data with a class name, an id and an ordered list of typed attributes
// whose first is the string "Name". Reading and writing a model walks its attributes and hands
// each the sub-dictionary stored under its name.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "framework/CCObject.h"
#include "framework/CCPlistView.h"
#include "model/QNSharedText.h"

namespace cocos2d {
class CCPlistView;
class CCDictionary;
}

class QNModelComponent;
class QNPAttribute;
class QNPAttributeGroup;
class QNPAttributeString;

class QNModel : public cocos2d::CCObject {
public:
    /// A model of `className` whose "Name" is `displayName`. Its id is the controller's next model
    /// number; the constructor does not register it. The creator owns the returned reference.
    explicit QNModel(std::string_view className, std::string_view displayName = {});
    ~QNModel() override;

    /// Forwards the frame step to every attribute.
    void update(float dt) override;
    /// Reads "id" and every attribute present in `dict` (nullptr reads nothing).
    virtual bool initWithDictionary(const cocos2d::CCPlistView& dict);
    /// "id", "className" and every non-empty attribute dictionary; autoreleased.
    virtual cocos2d::CCDictionary* attributesDictionary();
    /// "id" and every attribute's connections; autoreleased.
    virtual cocos2d::CCDictionary* connectionsDictionary();
    /// Reads every attribute's connections present in `dict`.
    virtual void initConnections(const cocos2d::CCPlistView& dict);
    virtual void setExcluded(bool excluded);
    /// Unregisters the model from the controller and detaches every attribute. The controller still
    /// keeps the model alive until it is cleaned.
    virtual void remove();
    /// A copy of this model with a fresh id, registered with the controller (which owns it), or for
    /// collision shapes, unregistered and autoreleased. The caller does not own the result.
    virtual QNModel* duplicate();
    /// Copies each attribute from the other model's attribute of the same index and type; missing
    /// counterparts are skipped.
    virtual void copyFrom(QNModel* other);
    /// Called when a reference attribute is re-pointed; nothing by default.
    virtual void attributeChanged(QNPAttribute* attribute);
    /// First notification hook (QNPAttribute::notifyOwner); nothing by default.
    virtual void attributeNotice(QNPAttribute* attribute);
    /// Second notification hook (QNPAttribute::notifyOwnerAgain); nothing by default.
    virtual void attributeNoticeAgain(QNPAttribute* attribute);
    /// Sprite containers apply the standalone-texture flag a sprite attribute passes them; nothing
    /// for other models.
    virtual void setStandalone(bool standalone);
    /// Animation models answer their "looped" flag; true for other models.
    virtual bool isLooped() const;
    /// This model as a component, or nullptr (cheaper than a dynamic_cast on every loaded link).
    virtual QNModelComponent* asComponent() { return nullptr; }

    /// Creates an attribute of `type` owned by this model, appended to the list (and to `group`'s
    /// children when given). Returns it (the model's list owns it), or nullptr for a type without a
    /// class.
    QNPAttribute* addAttribute(std::string_view name, int type, int flags = 0,
                               QNPAttributeGroup* group = nullptr, int role = 0);
    /// The attribute at `index`, or nullptr outside the list.
    QNPAttribute* attributeAt(int index) const;
    /// The first attribute called `name`, or nullptr.
    QNPAttribute* attributeNamed(std::string_view name) const;
    int attributeCount() const { return (int)m_attributes.size(); }
    /// Position of `attribute` in the list, or -1.
    int indexOfAttribute(const QNPAttribute* attribute) const;
    /// Moves `attribute` (of this model) to `index` (clamped to the list).
    void moveAttribute(QNPAttribute* attribute, int index);
    const std::vector<QNPAttribute*>& attributes() const { return m_attributes; }

    const std::string& className() const { return m_className->text; }
    bool hasClassName(std::string_view name) const { return m_className->text == name; }
    unsigned int id() const { return m_id; }
    /// Changes the id; a registered model is re-keyed in the controller.
    void setId(unsigned int id);
    std::string displayName() const;
    void setDisplayName(const std::string& text);
    float animationTime() const { return m_animationTime; }
    void setAnimationTime(float t) { m_animationTime = t; }
    bool isExcluded() const { return m_excluded; }

    /// Called by an attribute of this model whose name changed.
    void attributeRenamed(const QNPAttribute* attribute);

protected:
    /// A new, empty model of this model's own class and class name, with no display name; the
    /// caller owns it. Subclasses construct their own class here.
    virtual QNModel* createEmptyCopy() const;

private:
    friend class QNModelController; // re-keys ids without calling back

    QNPAttributeString* m_nameAttribute = nullptr;
    const qn::SharedText* m_className; // shared by every model of the class
    // The attribute names models of this class were given, by position: models of a class add the
    // same attributes in the same order, so a name is usually found here without a search.
    std::vector<const qn::SharedText*>* m_classAttributeNames;
    std::vector<QNPAttribute*> m_attributes;
    // The name key of each attribute, in the same order: reading a file compares these, not the
    // attributes' names, which spares touching every attribute of every model.
    std::vector<std::uint32_t> m_attributeKeys;
    unsigned int m_id = 0;
    float m_animationTime = 0.0f;
    bool m_excluded = false;
    // Registered with the controller under m_id (a changed id then re-keys it there).
    bool m_registered = false;
    // Set while remove() or duplicate() runs, so models that refer to each other in a cycle
    // through owned sub-models do not recurse without end.
    bool m_removing = false;
    bool m_duplicating = false;
};
