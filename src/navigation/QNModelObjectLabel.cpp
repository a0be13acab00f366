/*
 * Builds the label model's attributes, reads its choices and keeps the measured size of a user
 * text. The six enumerations are kept as pointers at construction; "Text", "Tracking", "Stick To
 * Edge" and "Autohide" are looked up by name. The measured size is a plain member: it is loaded
 * from and saved to the "calculatedSize" key and copied with the model. contentSize reports it
 * only for a non-empty user text in a font that exists. refreshChoices rebuilds the world and font
 * lists from the models the controller lists.
 */
#include "navigation/QNModelObjectLabel.h"

#include <cerrno>
#include <cstdlib>

#include "model/QNDataText.h"
#include "model/QNModelController.h"
#include "model/QNPAttributeBoolean.h"
#include "model/QNPAttributeEnum.h"
#include "model/QNPAttributeFloat.h"
#include "model/QNPAttributeString.h"
#include "navigation/QNModelScreen.h"
#include "navigation/QNNode.h"

using namespace cocos2d;

namespace {

const char* const kCalculatedSizeKey = "calculatedSize";
// Equal to the initial m_calculatedSize; a measured size equal to it is not saved, because loading
// without the key leaves the same size.
const CCSize kDefaultSize(100.0f, 100.0f);

QNPAttributeEnum* enumAttribute(QNModel* model, const char* name, const char* value) {
    auto* attribute = static_cast<QNPAttributeEnum*>(model->addAttribute(name, QNPAttribute::kTypeEnum));
    // A null or empty value leaves the enumeration's default unset; the font default is empty when
    // the project has no font model.
    if (value && *value) attribute->setDefault(value);
    return attribute;
}

const std::string& enumValue(const QNPAttributeEnum* attribute) {
    // Static so that the reference returned for a null attribute stays valid after the call.
    static const std::string none;
    return attribute ? attribute->selectedValue() : none;
}

// Choice keys are font ids written as decimal text, which fontId parses back; the shown text is
// the font's display name.
std::vector<std::pair<std::string, std::string>> fontChoices() {
    std::vector<std::pair<std::string, std::string>> choices;
    for (QNModel* font : QNModelController::sharedModelController()->modelListOfClass("QNModelFont"))
        choices.emplace_back(std::to_string(font->id()), font->displayName());
    return choices;
}

} // namespace

QNModelObjectLabel::QNModelObjectLabel() : QNModelObject("QNModelObjectLabel", "Untitled") {
    m_action = enumAttribute(this, "Action", kActionUserText);
    m_world = enumAttribute(this, "World", kWorldGlobal);
    m_scoreType = enumAttribute(this, "Score Type", kScoreDistance);
    m_amount = enumAttribute(this, "Amount", kAmountBest);
    m_alignment = enumAttribute(this, "Alignment", kAlignLeft);
    addAttribute("Text", QNPAttribute::kTypeString);
    const auto fonts = fontChoices();
    // The first listed font becomes the default; its key is read while the local vector still
    // lives.
    m_font = enumAttribute(this, "Font", fonts.empty() ? "" : fonts.front().first.c_str());
    addAttribute("Tracking", QNPAttribute::kTypeFloat);
    static_cast<QNPAttributeBoolean*>(addAttribute("Stick To Edge", QNPAttribute::kTypeBoolean))
        ->setDefault(false);
    addAttribute("Autohide", QNPAttribute::kTypeFloat);
}

bool QNModelObjectLabel::initWithDictionary(const CCPlistView& dict) {
    if (!QNModelObject::initWithDictionary(dict)) return false;
    // Without the key, the size keeps its current value, 100 by 100 on a fresh model.
    if (qn::isPresent(dict, kCalculatedSizeKey)) {
        const CCPoint p = qn::pointFor(dict, kCalculatedSizeKey);
        m_calculatedSize = CCSize(p.x, p.y);
    }
    return true;
}

CCDictionary* QNModelObjectLabel::attributesDictionary() {
    CCDictionary* dict = QNModelObject::attributesDictionary();
    // Written only when it matters: user text, non-empty, and not 100 by 100; for example 120.5 by
    // 40 is saved as "{120.500,40.000}".
    if (action() == kActionUserText && !text().empty() && !m_calculatedSize.equals(kDefaultSize))
        qn::setText(dict, kCalculatedSizeKey, "{%.3f,%.3f}", m_calculatedSize.width, m_calculatedSize.height);
    return dict;
}

void QNModelObjectLabel::copyFrom(QNModel* other) {
    QNModelObject::copyFrom(other);
    // The measured size is not an attribute, so it is copied here after the attributes; a source
    // of another class leaves it unchanged.
    if (auto* label = dynamic_cast<QNModelObjectLabel*>(other)) m_calculatedSize = label->m_calculatedSize;
}

bool QNModelObjectLabel::measuresUserText() const {
    if (action() != kActionUserText || text().empty()) return false;
    const long long id = fontId();
    // Ids outside 1 to 0xFFFFFFFF cannot be an unsigned model id; the -1 from fontId for a
    // non-number also stops here.
    if (id <= 0 || id > 0xFFFFFFFFLL) return false;
    return QNModelController::sharedModelController()->modelById((unsigned int)id) != nullptr;
}

CCSize QNModelObjectLabel::contentSize() const {
    // For example, a score label or an empty user text reports 100 by 100 whatever was measured.
    return measuresUserText() ? m_calculatedSize : kDefaultSize;
}

const std::string& QNModelObjectLabel::action() const {
    return enumValue(m_action);
}
const std::string& QNModelObjectLabel::world() const {
    return enumValue(m_world);
}
const std::string& QNModelObjectLabel::scoreType() const {
    return enumValue(m_scoreType);
}
const std::string& QNModelObjectLabel::amount() const {
    return enumValue(m_amount);
}
const std::string& QNModelObjectLabel::alignment() const {
    return enumValue(m_alignment);
}

const std::string& QNModelObjectLabel::text() const {
    static const std::string none;
    auto* attribute = dynamic_cast<QNPAttributeString*>(attributeNamed("Text"));
    return attribute ? attribute->value() : none;
}

// The whole text must be a decimal number: "12" gives 12, while "", "12a" and an out-of-range
// value (errno is set to ERANGE) give -1.
long long QNModelObjectLabel::fontId() const {
    const std::string& value = enumValue(m_font);
    if (value.empty()) return -1;
    char* end = nullptr;
    // errno is cleared first because strtoll sets it only on failure.
    errno = 0;
    const long long id = std::strtoll(value.c_str(), &end, 10);
    if (errno != 0 || end == value.c_str() || *end != '\0') return -1;
    return id;
}

float QNModelObjectLabel::tracking() const {
    auto* attribute = dynamic_cast<QNPAttributeFloat*>(attributeNamed("Tracking"));
    return attribute ? attribute->value() : 0.0f;
}

bool QNModelObjectLabel::sticksToEdge() const {
    auto* attribute = dynamic_cast<QNPAttributeBoolean*>(attributeNamed("Stick To Edge"));
    return attribute && attribute->value();
}

float QNModelObjectLabel::autohide() const {
    auto* attribute = dynamic_cast<QNPAttributeFloat*>(attributeNamed("Autohide"));
    return attribute ? attribute->value() : 0.0f;
}

// The list is kGlobal, kCurrentWorld, then one entry per scene node linked to a screen, keyed by
// the screen's key and shown with the node's name; scene nodes without a linked screen are
// skipped.
void QNModelObjectLabel::refreshChoices() {
    QNPAttributeEnum::Choices worlds;
    worlds.emplace_back(kWorldGlobal, "All");
    worlds.emplace_back(kWorldCurrent, "Current World");
    for (QNModel* model : QNModelController::sharedModelController()->modelListOfClass("QNNodeScene")) {
        auto* node = dynamic_cast<QNNode*>(model);
        auto* screen = node ? dynamic_cast<QNModelScreen*>(node->linkedModel()) : nullptr;
        if (screen) worlds.emplace_back(screen->key(), node->displayName());
    }
    m_world->setOwnChoices(std::move(worlds));
    m_font->setOwnChoices(fontChoices());
}

void QNModelObjectLabel::refreshAllLabels() {
    // Each label model the controller lists of this class gets fresh world and font choices.
    for (QNModel* model : QNModelController::sharedModelController()->modelListOfClass("QNModelObjectLabel"))
        if (auto* label = dynamic_cast<QNModelObjectLabel*>(model)) label->refreshChoices();
}
