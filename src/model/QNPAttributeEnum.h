#pragma once
// An enumerated choice, held as the chosen key string (for example "kEnemyObjectType"), and the
// list of choices the editor offers for it.

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/QNPAttribute.h"

class QNPAttributeEnum : public QNPAttribute {
public:
    /// A choice's key string and its label.
    using Choice = std::pair<std::string, std::string>;
    using Choices = std::vector<Choice>;
    using ChoiceTexts = std::initializer_list<std::pair<std::string_view, std::string_view>>;

    QNPAttributeEnum();

    /// Selects `value` only when nothing is selected yet (notifies).
    void setDefault(std::string_view value);
    /// Selects `value` and notifies.
    void set(std::string_view value);
    /// The selected key; the text is shared, so it stays valid as long as the program runs.
    const std::string& selectedValue() const { return m_selected->text; }
    /// Whether the selection equals `key`.
    bool isSelected(std::string_view key) const { return m_selected->text == key; }

    /// The editor's choices, in order; not saved.
    const Choices& choices() const;
    /// Offers a fixed list of choices. Every attribute offered an equal list shares one copy of it.
    void setChoices(ChoiceTexts choices);
    /// Offers a list built from the project (its worlds, fonts or characters), held by this
    /// attribute alone.
    void setOwnChoices(Choices choices);

    void loadAttributes(const cocos2d::CCPlistView& value) override;
    void copyFrom(QNPAttribute* other) override;

protected:
    void writeAttributes(cocos2d::CCDictionary* dict) override;

private:
    const qn::SharedText* m_selected;
    std::shared_ptr<const Choices> m_choices; // null: no choices
};
