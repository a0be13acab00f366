/*
 * Implements the screen model. The constructor builds the ad, music and background attributes,
 * while initWithDictionary and attributesDictionary read and write the key and the three animation
 * lengths as decimal text. connectionsDictionary and initConnections save and restore the ordered
 * widget list as model ids, resolved through the shared model controller. Each child is retained
 * once by addChild and released by removeChild or the destructor. Keys are looked up across both
 * screen classes: modelForKey finds one, freshKey picks an unused one, and copyFrom gives every
 * copy a fresh key.
 */
#include "navigation/QNModelScreen.h"

#include <algorithm>
#include <unordered_set>

#include "framework/CCArray.h"
#include "framework/CCDictionary.h"
#include "framework/CCString.h"
#include "model/QNDataText.h"
#include "model/QNModelController.h"
#include "model/QNPAttributeBoolean.h"
#include "model/QNPAttributeEnum.h"
#include "model/QNPAttributeFloat.h"
#include "model/QNPAttributeReference.h"

using namespace cocos2d;

namespace {

// The start screen's key; files that carry the legacy key below are read back with this one, and
// attributesDictionary then writes this one.
const char* const kStartKey = "QNPScreenStart";
const char* const kLegacyStartKey = "QNPScreenLoading";

// The default must be one of the choice keys, such as "kNoAds", not a label.
QNPAttributeEnum* addEnum(QNModel* model, const char* name,
                          QNPAttributeEnum::ChoiceTexts choices, const char* initial) {
    auto* attribute = static_cast<QNPAttributeEnum*>(model->addAttribute(name, QNPAttribute::kTypeEnum));
    attribute->setChoices(choices);
    attribute->setDefault(initial);
    return attribute;
}

/// Reads a whole number stored as text; false when the text is absent or empty.
bool readFrames(const CCPlistView& dict, const char* key, int& out) {
    // When the key is absent, `out` is left untouched, so the member keeps its earlier value.
    if (!qn::isPresent(dict, key)) return false;
    out = qn::intFor(dict, key);
    return true;
}

} // namespace

// Attributes appear in the order they are added here; both frequencies start at 1.0, and the
// background enumeration starts with "None" as its only choice.
QNModelScreen::QNModelScreen(std::string_view className) : QNModelCompound(className, "Untitled") {
    m_adInterstitial = addEnum(this, "Ad Interstitial",
                               {{"kNoAds", "None"},
                                {"kCustom", "Custom"},
                                {"kAdMob", "AdMob"},
                                {"kAppLovin", "AppLovin"},
                                {"kChartboost", "Chartboost"},
                                {"kFacebook", "Facebook"},
                                {"kHeyzap", "HeyZap"},
                                {"kLeadBolt", "LeadBolt"},
                                {"kRevMob", "RevMob"},
                                {"kVungle", "Vungle"}},
                               "kNoAds");
    m_adBanner = addEnum(this, "Ad Banner",
                         {{"kNoAds", "None"},
                          {"kAdMob", "AdMob"},
                          {"kFacebook", "Facebook"},
                          {"kHeyzap", "HeyZap"},
                          {"kRevMob", "RevMob"}},
                         "kNoAds");
    m_adInterstitialsFreq =
        static_cast<QNPAttributeFloat*>(addAttribute("Ad Interstitials Freq.", QNPAttribute::kTypeFloat));
    m_adInterstitialsFreq->setDefault(1.0f);
    m_adBannerFreq =
        static_cast<QNPAttributeFloat*>(addAttribute("Ad Banner Freq.", QNPAttribute::kTypeFloat));
    m_adBannerFreq->setDefault(1.0f);
    m_music = static_cast<QNPAttributeSound*>(addAttribute("Music", QNPAttribute::kTypeSound));
    m_loopMusic = static_cast<QNPAttributeBoolean*>(addAttribute("Loop Music", QNPAttribute::kTypeBoolean));
    m_loopMusic->setDefault(true);
    m_background = addEnum(this, "Background Scene", {{"kNoBackground", "None"}}, "kNoBackground");
}

// Each child was retained exactly once by addChild, so one release per entry balances it.
QNModelScreen::~QNModelScreen() {
    for (QNModel* child : m_children) child->release();
}

bool QNModelScreen::initWithDictionary(const CCPlistView& dict) {
    if (!QNModelCompound::initWithDictionary(dict)) return false;
    // Without a "key" entry, m_key keeps its current value (empty on a new model).
    if (qn::isPresent(dict, "key")) {
        m_key = qn::textFor(dict, "key");
        if (m_key == kLegacyStartKey) m_key = kStartKey;
    }
    // Absent counts keep the defaults: open 40, idle 40, close 0.
    readFrames(dict, "openFrames", m_openFrames);
    readFrames(dict, "idleFrames", m_idleFrames);
    readFrames(dict, "closeFrames", m_closeFrames);
    // Any non-empty text switches looping on, "0" included: that is how the files have it.
    if (qn::isPresent(dict, "loopIdleAnimation")) m_loopIdleAnimation = true;
    return true;
}

CCDictionary* QNModelScreen::attributesDictionary() {
    CCDictionary* dict = QNModelCompound::attributesDictionary();
    // The key is always written, even when empty; loopIdleAnimation is written only when true,
    // because any present value reads back as true.
    dict->setObject(CCString::create(m_key), "key");
    qn::setText(dict, "openFrames", "%d", m_openFrames);
    qn::setText(dict, "idleFrames", "%d", m_idleFrames);
    qn::setText(dict, "closeFrames", "%d", m_closeFrames);
    if (m_loopIdleAnimation) qn::setText(dict, "loopIdleAnimation", "%s", "1");
    return dict;
}

CCDictionary* QNModelScreen::connectionsDictionary() {
    CCDictionary* dict = QNModelCompound::connectionsDictionary();
    // The ids keep the child order: children with ids 7 and 12 give ["7", "12"], and
    // initConnections re-adds them in that order.
    CCArray* ids = CCArray::createWithCapacity((unsigned int)m_children.size());
    for (QNModel* child : m_children) ids->addObject(CCString::createWithFormat("%u", child->id()));
    dict->setObject(ids, "children");
    return dict;
}

void QNModelScreen::initConnections(const CCPlistView& dict) {
    QNModelCompound::initConnections(dict);
    const CCPlistView ids = dict.valueForKey("children");
    // A missing or non-array list only logs; the current children stay as they are.
    if (!ids.isArray()) {
        CCLog("[QNModelScreen] warning no children for restore connection");
        return;
    }
    QNModelController* controller = QNModelController::sharedModelController();
    // Ids unknown to the controller are skipped, and addChild drops repeats, so ["7", "7"] yields
    // one child.
    qn::forEachId(ids, [&](unsigned int id) {
        QNModel* child = controller->modelById(id);
        // A screen never lists itself or another screen as a widget.
        if (child && !dynamic_cast<QNModelScreen*>(child)) addChild(child);
    });
}

void QNModelScreen::copyFrom(QNModel* other) {
    QNModelCompound::copyFrom(other);
    auto* screen = dynamic_cast<QNModelScreen*>(other);
    // For a non-screen or for itself, only the base copy happens.
    if (!screen || screen == this) return;
    m_openFrames = screen->m_openFrames;
    m_idleFrames = screen->m_idleFrames;
    m_closeFrames = screen->m_closeFrames;
    m_loopIdleAnimation = screen->m_loopIdleAnimation;
    // The duplicates are appended after any children this screen already holds; they are not a
    // replacement list.
    for (QNModel* child : screen->m_children)
        if (QNModel* copy = child->duplicate()) addChild(copy);
    // The key is replaced last, so the copy does not take any key already held by a registered
    // screen, including the source's key.
    m_key = freshKey();
}

// Plain screens are searched before world screens, so if both share a key, the plain screen wins.
QNModelScreen* QNModelScreen::modelForKey(const std::string& key) {
    QNModelController* controller = QNModelController::sharedModelController();
    for (const char* cls : {"QNModelScreen", "QNModelScreenScene"}) {
        for (QNModel* model : controller->modelListOfClass(cls)) {
            auto* screen = dynamic_cast<QNModelScreen*>(model);
            if (screen && screen->key() == key) return screen;
        }
    }
    return nullptr;
}

std::string QNModelScreen::freshKey() {
    std::unordered_set<std::string> taken;
    QNModelController* controller = QNModelController::sharedModelController();
    for (const char* cls : {"QNModelScreen", "QNModelScreenScene"})
        for (QNModel* model : controller->modelListOfClass(cls))
            if (auto* screen = dynamic_cast<QNModelScreen*>(model)) taken.insert(screen->key());
    // With "QNPScreenUi 1" and "QNPScreenUi 3" taken, n=1 fails and n=2 returns "QNPScreenUi 2";
    // the loop ends because the taken set is finite.
    for (int n = 1;; ++n) {
        std::string key = "QNPScreenUi " + std::to_string(n);
        if (!taken.count(key)) return key;
    }
}

void QNModelScreen::addChild(QNModel* child) {
    // A linear search keeps the list free of repeats, so each child is retained only once.
    if (!child || std::find(m_children.begin(), m_children.end(), child) != m_children.end()) return;
    child->retain();
    m_children.push_back(child);
}

void QNModelScreen::removeChild(QNModel* child) {
    auto it = std::find(m_children.begin(), m_children.end(), child);
    // Removing a child that is not held does nothing and releases nothing.
    if (it == m_children.end()) return;
    m_children.erase(it);
    child->release();
}

const std::string& QNModelScreen::adInterstitial() const {
    return m_adInterstitial->selectedValue();
}
const std::string& QNModelScreen::adBanner() const {
    return m_adBanner->selectedValue();
}
float QNModelScreen::adInterstitialsFreq() const {
    return m_adInterstitialsFreq->value();
}
float QNModelScreen::adBannerFreq() const {
    return m_adBannerFreq->value();
}
QNModel* QNModelScreen::music() const {
    return m_music->target();
}
bool QNModelScreen::loopMusic() const {
    return m_loopMusic->value();
}
