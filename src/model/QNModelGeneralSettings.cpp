/*
 * Holds the project-wide game settings as one model: the constructor adds a fixed set of typed
 * attributes with defaults and keeps a pointer to each, and the accessors read their current
 * values. initWithDictionary lets the base model load the attributes, then reads the plain fields
 * kept outside them and lets older top-level keys override attribute values; attributesDictionary
 * writes those plain fields back beside the attributes. The most recently constructed live
 * instance is reachable through generalSettings, and an optional hook runs after each read.
 */
#include "model/QNModelGeneralSettings.h"

#include <sstream>

#include "framework/CCDictionary.h"
#include "model/QNDataText.h"
#include "model/QNPAttributeBoolean.h"
#include "model/QNPAttributeFloat.h"
#include "model/QNPAttributeKey.h"
#include "model/QNPAttributePoint.h"
#include "model/QNPAttributeReference.h"
#include "model/QNPAttributeString.h"

using namespace cocos2d;

namespace {
// Set by every constructor and cleared only by the destructor of that same instance, so it names
// the newest live settings model or nullptr; destroying a newer one does not bring back an older
// one.
QNModelGeneralSettings* g_latest = nullptr;

// A function-local static, so the hook exists before any settings model is read, whatever the
// order of static initialization.
std::function<void(const QNModelGeneralSettings&)>& settingsReadHook() {
    static std::function<void(const QNModelGeneralSettings&)> hook;
    return hook;
}

// Editor key codes of the special keys.
constexpr int kKeyLeft = 0x01000012;
constexpr int kKeyUp = 0x01000013;
constexpr int kKeyRight = 0x01000014;
constexpr int kKeyDown = 0x01000015;

// Written as the orientation value; reading compares against the landscape text only.
const char* const kLandscape = "QNPScreenOrientationLandscape";
const char* const kPortrait = "QNPScreenOrientationPortrait";
const char* const kDefaultResetText = "PLEASE NOTE:  You are about to reset all your game progress and start "
                                      "completely over.  Are you sure you want to do that?";
} // namespace

QNModelGeneralSettings::QNModelGeneralSettings() : QNModel("QNModelGeneralSettings", "") {
    // Each helper creates a typed attribute and sets its default, returning it so the value can be
    // read later without a lookup by name.
    m_versionNumber = addString("Version Number", "1.0");
    m_applicationName = addString("Application Name", "Untitled");
    m_comments = addString("Comments", "add comments here");
    m_resetText = addString("Reset text", kDefaultResetText);
    m_buildDate = addString("Build Date", "");
    // The build date is kept and saved like the others but hidden.
    m_buildDate->hide();
    m_gameSpeedMin = addFloat("Game Speed Min", 3.0f);
    m_gameSpeedMax = addFloat("Game Speed Max", 10.0f);
    m_gameSpeedIncrease = addFloat("Game Speed Increase", 0.1f);
    m_gameSpeedCurrent = addFloat("Game Speed Current", 3.0f);
    // The icon is added directly, since no helper exists for a sprite attribute.
    m_icon = static_cast<QNPAttributeSprite*>(addAttribute("Icon", QNPAttribute::kTypeSprite));
    m_icon->setContainerFlag(true);
    m_gameAngleDirection = addFloat("Game Angle Direction", 0.0f);
    m_gamePreset = static_cast<QNPAttributeString*>(addAttribute("Game Preset", QNPAttribute::kTypeString));
    // The preset uses set rather than setDefault, unlike the attributes made by the helpers.
    m_gamePreset->set("Default");
    m_fixedPosition = addBoolean("Fixed Position", false);
    m_fixedRotation = addBoolean("Fixed Rotation", false);
    m_forcedMovement = addBoolean("Forced Movement", true);
    m_moveSpeed = addPoint("Move Speed", 0.0f, 0.0f);
    m_jump = addPoint("Jump", 0.0f, 5.0f);
    m_jumpTimeout = addFloat("Jump Timeout", 0.25f);
    m_jumpCounter = addFloat("Jump Counter", 0.0f);
    m_jumpGroundThreshold = addFloat("Jump Ground Threshold", 0.01f);
    m_jumpFromGround = addBoolean("Jump From Ground", false);
    m_leftLeanForce = addFloat("Left Lean Force", 0.0f);
    m_rightLeanForce = addFloat("Right Lean Force", 0.0f);
    m_simulationTimeScale = addFloat("Simulation Time Scale", 1.0f);
    m_friction = addFloat("Friction", 0.0f);
    m_characterFriction = addPoint("Character Friction", 0.8f, 1.0f);
    m_velocityScale = addFloat("Velocity Scale", 1.0f);
    m_rotationScale = addFloat("Rotation Scale", 1.0f);
    m_gravity = addPoint("Gravity", 0.0f, -50.0f);
    m_autoImageDirection = addBoolean("Auto Image Direction", false);
    m_restitution = addFloat("Restitution", 0.0f);
    m_scoreMultiplier = addFloat("Score Multiplier", 1.0f);
    m_platformFriction = addFloat("Platform Friction", 0.0f);
    m_bounceForce = addPoint("Bounce Force", 0.0f, 0.0f);
    m_backDeletionThreshold = addFloat("Back Deletion Threshold", 300.0f);
    m_sidesDeletionThreshold = addFloat("Sides Deletion Threshold", 550.0f);
    // The arrow keys use the editor key codes above; the others use character codes, e.g. 'J' is
    // 74.
    m_moveUpKey = addKey("Move Up Key", kKeyUp);
    m_moveDownKey = addKey("Move Down Key", kKeyDown);
    m_moveLeftKey = addKey("Move Left Key", kKeyLeft);
    m_moveRightKey = addKey("Move Right Key", kKeyRight);
    m_motorCWKey = addKey("Motor CW Key", 'X');
    m_motorCCWKey = addKey("Motor CCW Key", 'Z');
    m_rotateLeftKey = addKey("Rotate Left Key", ',');
    m_rotateRightKey = addKey("Rotate Right Key", '.');
    m_shootKey = addKey("Shoot Key", ' ');
    m_jumpKey = addKey("Jump Key", 'J');

    // Starts with an empty dictionary, so m_platformSpecificValues holds one from construction on.
    setPlatformSpecificValues(CCDictionary::create());
    // Becomes the latest instance at construction, before any data is read.
    g_latest = this;
}

QNModelGeneralSettings::~QNModelGeneralSettings() {
    // Drops the reference taken by setPlatformSpecificValues.
    CC_SAFE_RELEASE(m_platformSpecificValues);
    // The accessor must never hand out a destroyed model.
    if (g_latest == this) g_latest = nullptr;
}

QNModelGeneralSettings* QNModelGeneralSettings::generalSettings() {
    return g_latest;
}

void QNModelGeneralSettings::setSettingsReadHook(std::function<void(const QNModelGeneralSettings&)> hook) {
    // Replacing the hook affects later reads only; an empty function turns it off, since the read
    // tests it before calling.
    settingsReadHook() = std::move(hook);
}

QNPAttributeString* QNModelGeneralSettings::addString(const char* name, const char* value) {
    // The cast relies on addAttribute returning the class that matches the type code passed.
    auto* attribute = static_cast<QNPAttributeString*>(addAttribute(name, QNPAttribute::kTypeString));
    attribute->setDefault(value);
    return attribute;
}

QNPAttributeFloat* QNModelGeneralSettings::addFloat(const char* name, float value) {
    auto* attribute = static_cast<QNPAttributeFloat*>(addAttribute(name, QNPAttribute::kTypeFloat));
    attribute->setDefault(value);
    return attribute;
}

QNPAttributeBoolean* QNModelGeneralSettings::addBoolean(const char* name, bool value) {
    auto* attribute = static_cast<QNPAttributeBoolean*>(addAttribute(name, QNPAttribute::kTypeBoolean));
    attribute->setDefault(value);
    return attribute;
}

QNPAttributePoint* QNModelGeneralSettings::addPoint(const char* name, float x, float y) {
    auto* attribute = static_cast<QNPAttributePoint*>(addAttribute(name, QNPAttribute::kTypePoint));
    attribute->setDefault(CCPoint(x, y));
    return attribute;
}

QNPAttributeKey* QNModelGeneralSettings::addKey(const char* name, int keyCode) {
    auto* attribute = static_cast<QNPAttributeKey*>(addAttribute(name, QNPAttribute::kTypeKey));
    attribute->setDefault(keyCode);
    return attribute;
}

void QNModelGeneralSettings::setPortrait(bool portrait) {
    m_portrait = portrait;
    // Swaps width and height: portrait is 640 by 1136, landscape 1136 by 640.
    m_designSize = portrait ? CCSize(640.0f, 1136.0f) : CCSize(1136.0f, 640.0f);
}

void QNModelGeneralSettings::setPlatformSpecificValues(CCDictionary* values) {
    // Retains the new dictionary before releasing the old, so passing the current one again does
    // not free it in between.
    CC_SAFE_RETAIN(values);
    CC_SAFE_RELEASE(m_platformSpecificValues);
    m_platformSpecificValues = values;
}

bool QNModelGeneralSettings::initWithDictionary(const CCPlistView& dict) {
    // The base reads the attributes first; the top-level keys below may then override them.
    if (!QNModel::initWithDictionary(dict)) return false;
    auto text = [&dict](const char* key) { return std::string(qn::textFor(dict, key)); };
    auto present = [&dict](const char* key) { return qn::isPresent(dict, key); };
    auto toInt = [&dict](const char* key) { return qn::intFor(dict, key); };
    auto toFloat = [&dict](const char* key) { return qn::floatFor(dict, key); };

    m_lastIdNumber = qn::uintFor(dict, "lastIdNumber");
    m_yrVersion = text("_yrVersion");
    m_scoreType = text("scoreType");
    m_shareScreen = text("shareScreen");
    const CCPlistView platform = dict.valueForKey("platformSpecificValues");
    if (platform.isDictionary()) {
        // The reference newObject returns is released right after the setter retains it, leaving
        // the model as its owner.
        CCObject* values = platform.newObject();
        setPlatformSpecificValues(static_cast<CCDictionary*>(values));
        values->release();
    } else {
        // Without the key, values kept from an earlier read are replaced by an empty dictionary.
        setPlatformSpecificValues(CCDictionary::create());
    }

    // Older projects stored these as top-level keys; they win over the attributes.
    if (present("gameSpeedMin")) m_gameSpeedMin->set(toFloat("gameSpeedMin"));
    if (present("gameSpeedMax")) m_gameSpeedMax->set(toFloat("gameSpeedMax"));
    if (present("gameSpeedIncrease")) m_gameSpeedIncrease->set(toFloat("gameSpeedIncrease"));
    if (present("versionNumber")) m_versionNumber->set(text("versionNumber"));
    if (present("applicationName")) m_applicationName->set(text("applicationName"));
    if (present("comments")) m_comments->set(text("comments"));
    if (present("resetText")) m_resetText->set(text("resetText"));

    // Reads objectFrameEdgeState_0 through objectFrameEdgeState_3 into the four slots.
    for (int i = 0; i < 4; ++i) {
        const std::string key = "objectFrameEdgeState_" + std::to_string(i);
        m_objectFrameEdgeStates[i] = toInt(key.c_str());
    }
    // Parses the form attributesDictionary writes, e.g. {{0.0000,0.0000},{10.0000,20.0000}}.
    m_objectFrameRect = CCRectFromString(qn::textFor(dict, "objectFrameRect").data());
    // Anything other than the landscape text, a missing key included, gives portrait and the
    // portrait design size.
    setPortrait(text("orientation") != kLandscape);
    m_screenAdjustment = toInt("screenAdjustment");

    // This older key is named differently from its attribute: gameplayAngleDirection feeds Game
    // Angle Direction.
    if (present("gameplayAngleDirection")) m_gameAngleDirection->set(toFloat("gameplayAngleDirection"));
    const std::pair<const char*, QNPAttributeKey*> olderKeys[] = {
        {"moveUpKey", m_moveUpKey},         {"moveDownKey", m_moveDownKey},
        {"moveLeftKey", m_moveLeftKey},     {"moveRightKey", m_moveRightKey},
        {"motorCWKey", m_motorCWKey},       {"motorCCWKey", m_motorCCWKey},
        {"rotateLeftKey", m_rotateLeftKey}, {"rotateRightKey", m_rotateRightKey},
        {"shootKey", m_shootKey},           {"jumpKey", m_jumpKey},
    };
    // Each older key present overrides its key attribute; absent ones leave the attribute as the
    // base loaded it.
    for (const auto& older : olderKeys)
        if (present(older.first)) older.second->set(toInt(older.first));

    // Runs last, after every field and override, so the hook sees the settings as finally loaded.
    if (settingsReadHook()) settingsReadHook()(*this);
    return true;
}

CCDictionary* QNModelGeneralSettings::attributesDictionary() {
    // Adds the plain fields beside the base dictionary of attributes, under the keys
    // initWithDictionary reads back.
    CCDictionary* dict = QNModel::attributesDictionary();
    qn::setText(dict, "lastIdNumber", "%u", m_lastIdNumber);
    dict->setObject(m_platformSpecificValues, "platformSpecificValues");
    dict->setObject(CCString::create(m_scoreType), "scoreType");
    dict->setObject(CCString::create(m_shareScreen), "shareScreen");
    for (int i = 0; i < 4; ++i) {
        const std::string key = "objectFrameEdgeState_" + std::to_string(i);
        qn::setText(dict, key.c_str(), "%d", m_objectFrameEdgeStates[i]);
    }
    // Four decimals per number, in the {{x,y},{w,h}} form that CCRectFromString reads.
    qn::setText(dict, "objectFrameRect", "{{%.4f,%.4f},{%.4f,%.4f}}", m_objectFrameRect.origin.x,
                m_objectFrameRect.origin.y, m_objectFrameRect.size.width, m_objectFrameRect.size.height);
    dict->setObject(CCString::create(m_yrVersion), "_yrVersion");
    // One of the two texts is always written; on reading, only the landscape text means landscape.
    dict->setObject(CCString::create(m_portrait ? kPortrait : kLandscape), "orientation");
    qn::setText(dict, "screenAdjustment", "%d", m_screenAdjustment);
    return dict;
}

void QNModelGeneralSettings::parseVersionText(const std::string& text, int& major, int& minor, int& patch) {
    // Reads up to three integers with one character skipped after each, e.g. "2.3.1" gives 2, 3,
    // 1; "2.3" sets major and minor and leaves patch as the caller set it.
    std::istringstream in(text);
    int value = 0;
    // Stops at the first part that does not parse, so earlier parts keep their new values and
    // later ones keep the caller's.
    if (!(in >> value)) return;
    major = value;
    // ignore(1) drops exactly one character of any kind, so "2-3" also gives minor 3, while two
    // separators in a row stop the parse.
    in.ignore(1);
    if (!(in >> value)) return;
    minor = value;
    in.ignore(1);
    if (in >> value) patch = value;
}

int QNModelGeneralSettings::objectFrameEdgeState(int index) const {
    // An index outside 0..3 gives 0 rather than reading past the array.
    return index >= 0 && index < 4 ? m_objectFrameEdgeStates[index] : 0;
}

// Each accessor reads its attribute's current value, which after a read may come from the
// attributes or from an older top-level key.
const std::string& QNModelGeneralSettings::versionNumber() const {
    return m_versionNumber->value();
}
const std::string& QNModelGeneralSettings::applicationName() const {
    return m_applicationName->value();
}
const std::string& QNModelGeneralSettings::comments() const {
    return m_comments->value();
}
const std::string& QNModelGeneralSettings::resetText() const {
    return m_resetText->value();
}
const std::string& QNModelGeneralSettings::buildDate() const {
    return m_buildDate->value();
}
const std::string& QNModelGeneralSettings::gamePreset() const {
    return m_gamePreset->value();
}
float QNModelGeneralSettings::gameSpeedMin() const {
    return m_gameSpeedMin->value();
}
float QNModelGeneralSettings::gameSpeedMax() const {
    return m_gameSpeedMax->value();
}
float QNModelGeneralSettings::gameSpeedIncrease() const {
    return m_gameSpeedIncrease->value();
}
float QNModelGeneralSettings::gameSpeedCurrent() const {
    return m_gameSpeedCurrent->value();
}
float QNModelGeneralSettings::gameAngleDirection() const {
    return m_gameAngleDirection->value();
}
bool QNModelGeneralSettings::fixedPosition() const {
    return m_fixedPosition->value();
}
bool QNModelGeneralSettings::fixedRotation() const {
    return m_fixedRotation->value();
}
bool QNModelGeneralSettings::forcedMovement() const {
    return m_forcedMovement->value();
}
CCPoint QNModelGeneralSettings::moveSpeed() const {
    return m_moveSpeed->value();
}
CCPoint QNModelGeneralSettings::jump() const {
    return m_jump->value();
}
float QNModelGeneralSettings::jumpTimeout() const {
    return m_jumpTimeout->value();
}
float QNModelGeneralSettings::jumpCounter() const {
    return m_jumpCounter->value();
}
float QNModelGeneralSettings::jumpGroundThreshold() const {
    return m_jumpGroundThreshold->value();
}
bool QNModelGeneralSettings::jumpFromGround() const {
    return m_jumpFromGround->value();
}
float QNModelGeneralSettings::leftLeanForce() const {
    return m_leftLeanForce->value();
}
float QNModelGeneralSettings::rightLeanForce() const {
    return m_rightLeanForce->value();
}
float QNModelGeneralSettings::simulationTimeScale() const {
    return m_simulationTimeScale->value();
}
float QNModelGeneralSettings::friction() const {
    return m_friction->value();
}
CCPoint QNModelGeneralSettings::characterFriction() const {
    return m_characterFriction->value();
}
float QNModelGeneralSettings::velocityScale() const {
    return m_velocityScale->value();
}
float QNModelGeneralSettings::rotationScale() const {
    return m_rotationScale->value();
}
CCPoint QNModelGeneralSettings::gravity() const {
    return m_gravity->value();
}
bool QNModelGeneralSettings::autoImageDirection() const {
    return m_autoImageDirection->value();
}
float QNModelGeneralSettings::restitution() const {
    return m_restitution->value();
}
float QNModelGeneralSettings::scoreMultiplier() const {
    return m_scoreMultiplier->value();
}
float QNModelGeneralSettings::platformFriction() const {
    return m_platformFriction->value();
}
CCPoint QNModelGeneralSettings::bounceForce() const {
    return m_bounceForce->value();
}
float QNModelGeneralSettings::backDeletionThreshold() const {
    return m_backDeletionThreshold->value();
}
float QNModelGeneralSettings::sidesDeletionThreshold() const {
    return m_sidesDeletionThreshold->value();
}
// The key accessors return the stored key code, the editor code for arrows or a character code for
// the rest.
int QNModelGeneralSettings::moveUpKey() const {
    return m_moveUpKey->keyCode();
}
int QNModelGeneralSettings::moveDownKey() const {
    return m_moveDownKey->keyCode();
}
int QNModelGeneralSettings::moveLeftKey() const {
    return m_moveLeftKey->keyCode();
}
int QNModelGeneralSettings::moveRightKey() const {
    return m_moveRightKey->keyCode();
}
int QNModelGeneralSettings::motorCWKey() const {
    return m_motorCWKey->keyCode();
}
int QNModelGeneralSettings::motorCCWKey() const {
    return m_motorCCWKey->keyCode();
}
int QNModelGeneralSettings::rotateLeftKey() const {
    return m_rotateLeftKey->keyCode();
}
int QNModelGeneralSettings::rotateRightKey() const {
    return m_rotateRightKey->keyCode();
}
int QNModelGeneralSettings::shootKey() const {
    return m_shootKey->keyCode();
}
int QNModelGeneralSettings::jumpKey() const {
    return m_jumpKey->keyCode();
}
