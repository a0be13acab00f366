/*
 * Builds the attributes of the event observer model and reads them for the running observer. The
 * constructor hides the transform attributes it inherits. It adds "Event Type", the limit and the
 * play count under "Properties", and the checkpoint and pause settings under "Function". The type
 * and the limit are kept as pointers; the other settings are looked up by name. deriveVisibility
 * shows the limit and the play count only for the event types that use them, and runs after
 * loading and whenever the type changes in the editor.
 */
#include "navigation/QNModelObjectEventObserver.h"

#include <cmath>

#include "model/QNModelController.h"
#include "model/QNPAttributeBoolean.h"
#include "model/QNPAttributeEnum.h"
#include "model/QNPAttributeFloat.h"
#include "model/QNPAttributeGroup.h"

namespace {
// isScoreType compares a type against this list; the entries are the score keys offered in the
// constructor's "Event Type" choices.
const char* const kScoreTypes[] = {"kScoreSessionDistance", "kScoreSessionPoints", "kScoreSessionCoins",
                                   "kScoreTotalDistance",   "kScoreTotalPoints",   "kScoreTotalCoins",
                                   "kScoreBestDistance",    "kScoreBestPoints",    "kScoreBestCoins"};
}

QNModelObjectEventObserver::QNModelObjectEventObserver()
    : QNModelObject("QNModelObjectEventObserver", "Event Observer") {
    // An observer has no picture: its transform and opacity are neither shown nor saved.
    for (QNPAttribute* a : {(QNPAttribute*)m_rotation, (QNPAttribute*)m_scale, (QNPAttribute*)m_opacity}) {
        a->hide();
        a->setPersistent(false);
    }
    auto* properties = static_cast<QNPAttributeGroup*>(addAttribute("Properties", QNPAttribute::kTypeGroup));
    // The observer reads m_eventType and m_limitNumber without null checks, so these two must stay
    // set here.
    auto* type = static_cast<QNPAttributeEnum*>(addAttribute("Event Type", QNPAttribute::kTypeEnum, 0, properties));
    m_eventType = type;
    type->setChoices({{"kGameOver", "Game Over"},
                       {"kScoreSessionDistance", "Session Distance"},
                       {"kScoreSessionPoints", "Session Points"},
                       {"kScoreSessionCoins", "Session Coins"},
                       {"kScoreTotalDistance", "Total Distance"},
                       {"kScoreTotalPoints", "Total Points"},
                       {"kScoreTotalCoins", "Total Coins"},
                       {"kScoreBestDistance", "Best Distance"},
                       {"kScoreBestPoints", "Best Points"},
                       {"kScoreBestCoins", "Best Coins"},
                       {"kLastScene", "Last Scene"},
                       {"kSecondPlay", "Redirect"}});
    type->setDefault("kGameOver");
    auto* limit = static_cast<QNPAttributeFloat*>(addAttribute("Limit Number", QNPAttribute::kTypeFloat, 0, properties));
    limit->setDefault(1000.0f);
    m_limitNumber = limit;
    // The limit and the play count start hidden; deriveVisibility shows them only for the event
    // types that need them.
    limit->hide();
    auto* plays =
        static_cast<QNPAttributeFloat*>(addAttribute("Plays Before Redirect", QNPAttribute::kTypeFloat, 0, properties));
    plays->setDefault(1.0f);
    plays->hide();
    auto* function = static_cast<QNPAttributeGroup*>(addAttribute("Function", QNPAttribute::kTypeGroup));
    // This enumeration has the same name as its group, so keepsCheckpoint finds it by both name
    // and type instead of through attributeNamed.
    auto* action = static_cast<QNPAttributeEnum*>(addAttribute("Function", QNPAttribute::kTypeEnum, 0, function));
    action->setChoices({{"kNoAction", "Default"}, {"kStartCheckpointEvent", "Start Checkpoint"}});
    action->setDefault("kNoAction");
    static_cast<QNPAttributeBoolean*>(addAttribute("Pause Current World", QNPAttribute::kTypeBoolean, 0, function))
        ->setDefault(true);
}

bool QNModelObjectEventObserver::isScoreType(const std::string& type) {
    for (const char* score : kScoreTypes)
        if (type == score) return true;
    return false;
}

const std::string& QNModelObjectEventObserver::eventType() const {
    return m_eventType->selectedValue();
}

float QNModelObjectEventObserver::limitNumber() const {
    return m_limitNumber->value();
}

int QNModelObjectEventObserver::playsBeforeRedirect() const {
    auto* a = dynamic_cast<QNPAttributeFloat*>(attributeNamed("Plays Before Redirect"));
    const float value = a ? a->value() : 1.0f;
    // Out-of-range counts must not overflow the integer: anything huge never redirects.
    if (!std::isfinite(value) || value >= 2147483647.0f) return value < 0 ? 0 : 2147483647;
    // The cast cuts toward zero: 2.9 gives 2, -3 gives -3, -1e10 gives 0. Before this line, 1e10
    // and +infinity give 2147483647, and so does NaN, because NaN < 0 is false.
    return value <= -2147483647.0f ? 0 : (int)value;
}

bool QNModelObjectEventObserver::keepsCheckpoint() const {
    // "Function" names both the group and the enumeration in it.
    for (QNPAttribute* attribute : attributes())
        if (auto* e = dynamic_cast<QNPAttributeEnum*>(attribute))
            if (e->name() == "Function") return e->selectedValue() == "kStartCheckpointEvent";
    // Without a "Function" enumeration the world entered through the output does not keep its
    // checkpoint.
    return false;
}

bool QNModelObjectEventObserver::pausesCurrentWorld() const {
    auto* a = dynamic_cast<QNPAttributeBoolean*>(attributeNamed("Pause Current World"));
    // A missing attribute counts as pausing, which matches its default of true.
    return !a || a->value();
}

// limitToo is false after loading, so then only the play count's visibility comes from the loaded
// type; an editor change of "Event Type" sets both.
void QNModelObjectEventObserver::deriveVisibility(bool limitToo) {
    const std::string& type = eventType();
    if (limitToo)
        if (QNPAttribute* limit = attributeNamed("Limit Number")) isScoreType(type) ? limit->show() : limit->hide();
    if (QNPAttribute* plays = attributeNamed("Plays Before Redirect"))
        type == "kSecondPlay" ? plays->show() : plays->hide();
}

void QNModelObjectEventObserver::attributeChanged(QNPAttribute* attribute) {
    // The base runs first; only a change of "Event Type" alters which settings are shown.
    QNModelObject::attributeChanged(attribute);
    if (attribute && attribute->name() == "Event Type") deriveVisibility(true);
}

bool QNModelObjectEventObserver::initWithDictionary(const cocos2d::CCPlistView& dict) {
    if (!QNModelObject::initWithDictionary(dict)) return false;
    // The base load can fail, and then visibility is not derived.
    deriveVisibility(false);
    return true;
}
