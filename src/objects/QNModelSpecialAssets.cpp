/*
 * Declares the attributes of several placed special objects (path, teleport, gatekeeper, logic,
 * screen jump) through small helpers that add an attribute to a "Properties" group and set its
 * default; the returned pointers are cached so getters read values without a name lookup. The
 * sensor-based objects own a default collision shape, a polygon or a circle, built in the
 * constructor and released in the destructor. A path also keeps its own point list, loaded from
 * and saved to a "points" array of "{x,y}" strings and carried over by copyFrom. Enum keys that
 * hold asset ids become integers through enumKeyAsInteger, with a fallback for anything that does
 * not parse.
 */
#include "objects/QNModelSpecialAssets.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "framework/CCArray.h"
#include "framework/CCDictionary.h"
#include "framework/CCString.h"
#include "model/QNDataText.h"
#include "model/QNPAttributeBoolean.h"
#include "model/QNPAttributeEnum.h"
#include "model/QNPAttributeFloat.h"
#include "model/QNPAttributeGroup.h"
#include "model/QNPAttributePoint.h"
#include "objects/QNModelPolygon.h"

using namespace cocos2d;

namespace {

// The static_cast relies on addAttribute returning an attribute of the class that matches `type`.
template <typename A> A* add(QNModel* m, const char* name, int type, QNPAttributeGroup* group) {
    return static_cast<A*>(m->addAttribute(name, type, 0, group));
}

QNPAttributeGroup* properties(QNModel* m) {
    return static_cast<QNPAttributeGroup*>(m->addAttribute("Properties", QNPAttribute::kTypeGroup));
}

QNPAttributeFloat* addFloat(QNModel* m, const char* name, QNPAttributeGroup* group, float value) {
    auto* a = add<QNPAttributeFloat>(m, name, QNPAttribute::kTypeFloat, group);
    a->setDefault(value);
    return a;
}

QNPAttributeBoolean* addBoolean(QNModel* m, const char* name, QNPAttributeGroup* group, bool value) {
    auto* a = add<QNPAttributeBoolean>(m, name, QNPAttribute::kTypeBoolean, group);
    a->setDefault(value);
    return a;
}

QNPAttributeEnum* addEnum(QNModel* m, const char* name, QNPAttributeGroup* group,
                          QNPAttributeEnum::ChoiceTexts choices) {
    auto* a = add<QNPAttributeEnum>(m, name, QNPAttribute::kTypeEnum, group);
    a->setChoices(choices);
    // The first listed choice becomes the default, so "Play Mode" starts as "kPlayModeSingle"; an
    // empty list leaves the default unset.
    if (choices.size() > 0) a->setDefault(choices.begin()->first);
    return a;
}

/// A point attribute with both components unset.
QNPAttributePoint* addUnsetPoint(QNModel* m, const char* name, QNPAttributeGroup* group) {
    auto* a = add<QNPAttributePoint>(m, name, QNPAttribute::kTypePoint, group);
    // Marking both components empty keeps an unset modifier distinct from an explicit (0,0).
    a->setXEmpty(true);
    a->setYEmpty(true);
    return a;
}

QNPAttributeFloat* addUnsetFloat(QNModel* m, const char* name, QNPAttributeGroup* group) {
    auto* a = add<QNPAttributeFloat>(m, name, QNPAttribute::kTypeFloat, group);
    a->setEmpty(true);
    return a;
}

} // namespace

int enumKeyAsInteger(const std::string& key, int fallback) {
    if (key.empty()) return fallback;
    // strtol sets errno only on failure, so it is cleared first to tell a fresh overflow from an
    // older error.
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(key.c_str(), &end, 10);
    // The whole key must be digits: "-1" gives -1, while "12abc", "abc" (nothing consumed) and
    // out-of-range values give the fallback. Leading whitespace is accepted by strtol, and
    // -2147483648 is rejected by the range test.
    if (errno != 0 || *end != '\0' || value < -2147483647L || value > 2147483647L) return fallback;
    return (int)value;
}

// ----- QNModelObjectAssetSensor -------------------------------------------------------------------

QNModelObjectAssetSensor::QNModelObjectAssetSensor(std::string_view className, std::string_view displayName,
                                                   bool circle)
    : QNModelObjectAsset(className, displayName) {
    // The shape is reference counted: created here with new and given up with release() in the
    // destructor.
    m_ownShape = circle ? new QNModelCircle() : new QNModelPolygon();
    // A kShapeSize square at offset zero: a polygon gets its four corners, and a circle gets its
    // centre at the origin with a rim point at (2 × kShapeSize) / 5.
    m_ownShape->makeDefault(CCSize(kShapeSize, kShapeSize), CCPointZero);
}

QNModelObjectAssetSensor::~QNModelObjectAssetSensor() {
    if (m_ownShape) m_ownShape->release();
}

// ----- QNModelObjectAssetPath ----------------------------------------------------------------------

QNModelObjectAssetPath::QNModelObjectAssetPath() : QNModelObjectAsset("QNModelObjectAssetPath", "Path") {
    QNPAttributeGroup* group = properties(this);
    m_searchRadius = addFloat(this, "Search Radius", group, 50.0f);
    m_speed = addFloat(this, "Speed", group, 50.0f);
    m_attraction = addFloat(this, "Attraction Force", group, 50.0f);
    m_attraction->setMaximum(100.0f);
    m_keepVelocity = addBoolean(this, "Keep Velocity", group, true);
    m_imageDirection = addBoolean(this, "Image Direction", group, false);
    m_playMode = addEnum(this, "Play Mode", group,
                         {{"kPlayModeSingle", "Single"}, {"kPlayModeLoop", "Loop"}, {"kPlayModePingPong", "Ping Pong"}});
    m_affected = addEnum(this, "Affected Asset", group,
                         {{"kAll", "All"}, {"kCharacter", "Characters"}, {"kAssets", "Assets"}});
    m_assetChoice = addEnum(this, "Asset", group, {{"-1", "All"}});
    m_transition = addEnum(this, "Image Transition", group, {{"kRotate", "Rotate"}, {"kFlip", "Flip"}});
}

bool QNModelObjectAssetPath::initWithDictionary(const CCPlistView& dict) {
    if (!QNModelObjectAsset::initWithDictionary(dict)) return false;
    // A null dictionary is still a successful load, leaving the points as they were.
    if (!dict) return true;
    const CCPlistView list = dict.valueForKey("points");
    if (list.isArray()) {
        // Points are appended, so the list is not cleared before loading.
        for (const CCPlistEntry& item : list) {
            const CCPoint p = CCPointFromString(item.value.text().data());
            // A point that is not a number would steer objects into NaN.
            m_points.push_back(std::isfinite(p.x) && std::isfinite(p.y) ? p : CCPointZero);
        }
    }
    return true;
}

CCDictionary* QNModelObjectAssetPath::attributesDictionary() {
    CCDictionary* dict = QNModelObjectAsset::attributesDictionary();
    CCArray* list = CCArray::create();
    // Saved with three decimals, so precision beyond 0.001 is lost on a save and reload.
    for (const CCPoint& p : m_points) list->addObject(CCString::createWithFormat("{%.3f,%.3f}", p.x, p.y));
    dict->setObject(list, "points");
    return dict;
}

void QNModelObjectAssetPath::copyFrom(QNModel* other) {
    QNModelObjectAsset::copyFrom(other);
    // Points are copied only from another path; other models copy only the base state.
    if (auto* path = dynamic_cast<QNModelObjectAssetPath*>(other)) m_points = path->m_points;
}

float QNModelObjectAssetPath::searchRadius() const {
    return m_searchRadius->value();
}
float QNModelObjectAssetPath::speed() const {
    return m_speed->value();
}
float QNModelObjectAssetPath::attractionForce() const {
    const float f = m_attraction->value();
    // Clamped on read as well as limited by setMaximum, so a stored value outside 0 to 100 still
    // comes back inside that range.
    return f < 0.0f ? 0.0f : f > 100.0f ? 100.0f : f;
}
bool QNModelObjectAssetPath::keepsVelocity() const {
    return m_keepVelocity->value();
}
bool QNModelObjectAssetPath::followsImageDirection() const {
    return m_imageDirection->value();
}
QNModelObjectAssetPath::PlayMode QNModelObjectAssetPath::playMode() const {
    // Any other selected key, including an empty one, means Single.
    if (m_playMode->isSelected("kPlayModeLoop")) return kPlayModeLoop;
    if (m_playMode->isSelected("kPlayModePingPong")) return kPlayModePingPong;
    return kPlayModeSingle;
}
QNModelObjectAssetPath::Filter QNModelObjectAssetPath::filter() const {
    if (m_affected->isSelected("kCharacter")) return kFilterCharacters;
    if (m_affected->isSelected("kAssets")) return kFilterAssets;
    return kFilterAll;
}
int QNModelObjectAssetPath::assetId() const {
    // The "All" choice has key "-1", so it gives -1; an empty or non-numeric selection gives
    // kAnyAsset.
    return enumKeyAsInteger(m_assetChoice->selectedValue(), kAnyAsset);
}
bool QNModelObjectAssetPath::flipsImage() const {
    return m_transition->isSelected("kFlip");
}

// ----- QNModelObjectAssetTeleport ------------------------------------------------------------------

QNModelObjectAssetTeleport::QNModelObjectAssetTeleport()
    : QNModelObjectAssetSensor("QNModelObjectAssetTeleport", "Portal", false) {
    QNPAttributeGroup* group = properties(this);
    // Stored as a float attribute, and groupId returns it as a float.
    m_group = addFloat(this, "Group ID", group, 0.0f);
    m_deleteInput = addBoolean(this, "Delete Input Object", group, true);
    m_singleUse = addBoolean(this, "Single Use", group, true);
    m_exitOnly = addBoolean(this, "Exit Only", group, false);
    m_searchRadius = addFloat(this, "Search Radius", group, 600.0f);
}

float QNModelObjectAssetTeleport::groupId() const {
    return m_group->value();
}
bool QNModelObjectAssetTeleport::deletesInputObject() const {
    return m_deleteInput->value();
}
bool QNModelObjectAssetTeleport::isSingleUse() const {
    return m_singleUse->value();
}
bool QNModelObjectAssetTeleport::isExitOnly() const {
    return m_exitOnly->value();
}
float QNModelObjectAssetTeleport::searchRadius() const {
    return m_searchRadius->value();
}

// ----- QNModelObjectAssetGatekeeper ----------------------------------------------------------------

QNModelObjectAssetGatekeeper::QNModelObjectAssetGatekeeper()
    : QNModelObjectAssetSensor("QNModelObjectAssetGatekeeper", "Gatekeeper", true) {
    m_passed = addFloat(this, "Passed Amount", properties(this), 1.0f);
}

float QNModelObjectAssetGatekeeper::passedAmount() const {
    return m_passed->value();
}

// ----- QNModelObjectAssetLogic ---------------------------------------------------------------------

QNModelObjectAssetLogic::QNModelObjectAssetLogic()
    : QNModelObjectAssetSensor("QNModelObjectAssetLogic", "Logic", false) {
    QNPAttributeGroup* group = properties(this);
    m_position = addUnsetPoint(this, "Position Modifier", group);
    m_rotationModifier = addUnsetFloat(this, "Rotation Modifier", group);
    m_scaleModifier = addUnsetPoint(this, "Scale Modifier", group);
    m_linear = addUnsetPoint(this, "Linear Velocity Modifier", group);
    m_angular = addUnsetFloat(this, "Angular Velocity Modifier", group);
    // affectedAssetId parses the selected key: "None" is "-1", and a key that is not a whole
    // number gives kNoAsset.
    m_affected = addEnum(this, "Affected asset", group, {{"-1", "None"}});
    m_operation = addEnum(this, "Affect operation", group,
                          {{"kAdd", "Add"}, {"kMultiply", "Multiply"}, {"kReplace", "Replace"}});
}

int QNModelObjectAssetLogic::affectedAssetId() const {
    return enumKeyAsInteger(m_affected->selectedValue(), kNoAsset);
}

// Returns the raw key, such as "kAdd", not a translated value.
const std::string& QNModelObjectAssetLogic::operation() const {
    return m_operation->selectedValue();
}

// ----- QNModelObjectAssetScreenJump ----------------------------------------------------------------

QNModelObjectAssetScreenJump::QNModelObjectAssetScreenJump()
    : QNModelObjectAssetSensor("QNModelObjectAssetScreenJump", "Menu Jump", false) {
    QNPAttributeGroup* group = properties(this);
    m_function = addEnum(this, "Function", group, {{"kNoAction", "Default"}, {"kStartCheckpointJump", "Start Checkpoint"}});
    m_pause = addBoolean(this, "Pause Current World", group, false);
}

bool QNModelObjectAssetScreenJump::isStartCheckpointJump() const {
    // Any selection other than "kStartCheckpointJump", including the default, gives false.
    return m_function->isSelected("kStartCheckpointJump");
}

bool QNModelObjectAssetScreenJump::pausesCurrentWorld() const {
    return m_pause->value();
}
