/*
 * Defines the attributes of five motion component models (motor, move, iso jump, slide and
 * rotation mapper) in their constructors and exposes typed getters over them. Helpers in the
 * anonymous namespace create attributes with defaults, build the "Event" enumerations and give
 * each swap shape an empty polygon. Other helpers look up animation and sound targets by attribute
 * name through dynamic_cast, so a missing or mismatched attribute yields nullptr. Duration readers
 * pass through seconds, which turns negative and non-finite values into 0.
 * qnmotion::affectedAssetId turns an "Affected asset" key into a numeric id.
 */
#include "objects/QNModelComponentMotion.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "framework/CCDictionary.h"
#include "framework/CCString.h"
#include "model/QNDataText.h"
#include "model/QNPAttributeBoolean.h"
#include "model/QNPAttributeEnum.h"
#include "model/QNPAttributeFloat.h"
#include "model/QNPAttributePoint.h"
#include "model/QNPAttributeReference.h"
#include "model/QNPAttributeShape.h"
#include "objects/QNModelPolygon.h"
#include "presentation/QNModelAnimation.h"

using namespace cocos2d;

namespace {

QNPAttributeFloat* addFloat(QNModel* model, const char* name, float initial) {
    // The generic attribute is cast to the float type named in the request. Its default is the
    // value read until a saved one replaces it.
    auto* attribute = static_cast<QNPAttributeFloat*>(model->addAttribute(name, QNPAttribute::kTypeFloat));
    attribute->setDefault(initial);
    return attribute;
}

QNPAttributePoint* addPoint(QNModel* model, const char* name, const CCPoint& initial) {
    auto* attribute = static_cast<QNPAttributePoint*>(model->addAttribute(name, QNPAttribute::kTypePoint));
    attribute->setDefault(initial);
    return attribute;
}

QNPAttributeBoolean* addBoolean(QNModel* model, const char* name) {
    // Unlike the other helpers this sets no default, so each boolean starts at whatever the
    // attribute type itself holds.
    return static_cast<QNPAttributeBoolean*>(model->addAttribute(name, QNPAttribute::kTypeBoolean));
}

/// An "Event" enumeration starting at "kEventNone" with the fixed entries given (control keys are
/// added by the editor from the project's controls).
QNPAttributeEnum* addEvent(QNModel* model, QNPAttributeEnum::ChoiceTexts fixed) {
    auto* attribute = static_cast<QNPAttributeEnum*>(model->addAttribute("Event", QNPAttribute::kTypeEnum));
    // Each caller in this file lists "kEventNone" first among the fixed entries, matching the
    // default set below.
    attribute->setChoices(fixed);
    attribute->setDefault("kEventNone");
    return attribute;
}

/// An empty polygon as the default of a swap shape.
QNPAttributeShape* addShape(QNModel* model) {
    auto* attribute = static_cast<QNPAttributeShape*>(model->addAttribute("Collision Shape", QNPAttribute::kTypeShape));
    // The release drops the reference that new created. From then on the polygon's lifetime rests
    // on whatever hold setShape keeps.
    auto* empty = new QNModelPolygon();
    attribute->setShape(empty);
    empty->release();
    return attribute;
}

QNModelPolygon* shapeOf(const QNPAttributeShape* attribute) {
    // A null attribute and a shape that is not a polygon both give nullptr.
    return attribute ? dynamic_cast<QNModelPolygon*>(attribute->shape()) : nullptr;
}

QNModelAnimation* animationNamed(const QNModel* model, const char* name) {
    auto* attribute = dynamic_cast<QNPAttributeAnimation*>(model->attributeNamed(name));
    return attribute ? dynamic_cast<QNModelAnimation*>(attribute->target()) : nullptr;
}

QNModel* soundNamed(const QNModel* model, const char* name) {
    auto* attribute = dynamic_cast<QNPAttributeSound*>(model->attributeNamed(name));
    return attribute ? attribute->target() : nullptr;
}

/// A non-negative, finite number of seconds (0 otherwise).
float seconds(float value) {
    // NaN fails isfinite and -2 fails the positive test, both giving 0; 1.5 stays 1.5.
    return std::isfinite(value) && value > 0.0f ? value : 0.0f;
}

} // namespace

long long qnmotion::affectedAssetId(const std::string& key) {
    // Without this check an empty key would parse as 0, because strtoll leaves end at the
    // terminating zero.
    if (key.empty()) return -1;
    // errno is cleared so that an ERANGE left by an earlier call is not read as an overflow here.
    errno = 0;
    char* end = nullptr;
    const long long id = std::strtoll(key.c_str(), &end, 10);
    // Any trailing text fails the end test: "12" gives 12, while "12a" and "None" give -1. A
    // number beyond the long long range sets errno and also gives -1. The "All" key "-1" parses to
    // -1 as well.
    if (errno != 0 || !end || *end != '\0') return -1;
    return id;
}

// ----- Motor --------------------------------------------------------------------------------------

QNModelComponentMotor::QNModelComponentMotor() : QNModelComponent("QNModelComponentMotor") {
    // The motor's velocities default to zero and its multipliers to 1,1 and 1, so a fresh motor
    // scales by nothing and drives nothing.
    m_linear = addPoint(this, "Linear Velocity", CCPoint());
    m_angular = addFloat(this, "Angular Velocity", 0.0f);
    m_event = addEvent(this, {{"kEventNone", "None"}, {"kEventButton", "Button"}, {"kEventCollision", "Collision"}});
    m_linearMultiplier = addPoint(this, "Linear Multiplier", CCPoint(1.0f, 1.0f));
    m_angularMultiplier = addFloat(this, "Angular Multiplier", 1.0f);
    // Only "None" is listed here, so until another key is loaded affectedAsset reads "None", which
    // affectedAssetId maps to -1.
    m_affected = static_cast<QNPAttributeEnum*>(addAttribute("Affected asset", QNPAttribute::kTypeEnum));
    m_affected->setChoices({{"None", "None"}});
    m_affected->setDefault("None");
}

CCPoint QNModelComponentMotor::linearVelocity() const {
    return m_linear->value();
}

float QNModelComponentMotor::angularVelocity() const {
    return m_angular->value();
}

CCPoint QNModelComponentMotor::linearMultiplier() const {
    return m_linearMultiplier->value();
}

float QNModelComponentMotor::angularMultiplier() const {
    return m_angularMultiplier->value();
}

const std::string& QNModelComponentMotor::event() const {
    return m_event->selectedValue();
}

const std::string& QNModelComponentMotor::affectedAsset() const {
    return m_affected->selectedValue();
}

// ----- Move ---------------------------------------------------------------------------------------

QNModelComponentMove::QNModelComponentMove() : QNModelComponent("QNModelComponentMove") {
    // The shape is created first, so the move always has a polygon (empty by default) for
    // collisionShape to return.
    m_shape = addShape(this);
    addAttribute("Animation", QNPAttribute::kTypeAnimation);
    addAttribute("Sound", QNPAttribute::kTypeSound);
    m_onRelease = addBoolean(this, "Activate On Release");
    m_forcedSwitch = addBoolean(this, "Forced Switch Button");
    m_linear = addPoint(this, "Linear Velocity", CCPoint());
    // Both velocity components start unset, so a move with nothing entered leaves the body's
    // linear velocity as it is.
    m_linear->setXEmpty(true);
    m_linear->setYEmpty(true);
    m_angular = addFloat(this, "Angular Velocity", 0.0f);
    // Likewise the angular velocity starts unset and is left alone unless a value is given.
    m_angular->setEmpty(true);
    m_operation = static_cast<QNPAttributeEnum*>(addAttribute("Mathematical Operation", QNPAttribute::kTypeEnum));
    m_operation->setChoices({{"kReplace", "Replace"}, {"kAdd", "Add"}, {"kMultiply", "Multiply"}});
    // Replace is the default operation, so a set velocity overwrites the current one unless add or
    // multiply is chosen.
    m_operation->setDefault("kReplace");
    m_event = addEvent(this, {{"kEventNone", "None"}, {"kEventStart", "On Start"}, {"kEventCollision", "Collision"}});
    m_affected = static_cast<QNPAttributeEnum*>(addAttribute("Affected asset", QNPAttribute::kTypeEnum));
    m_affected->setChoices({{"None", "None"}, {qnmotion::kAllAssets, "All"}});
    // Unlike the motor, a move defaults to kAllAssets ("-1"), which affectedAssetId also reads as
    // -1.
    m_affected->setDefault(qnmotion::kAllAssets);
    // A timeout of 0 is read by timeout() as no timeout.
    m_timeout = addFloat(this, "Timeout", 0.0f);
}

bool QNModelComponentMove::initWithDictionary(const CCPlistView& dict) {
    // The base read comes first so the stored "Event" is known before the older switch is applied.
    const bool read = QNModelComponent::initWithDictionary(dict);
    const CCPlistView legacy = dict.valueForKey("Activate On Start");
    // A file without the old key, or with its value at 0, leaves the event untouched. A nonzero
    // value upgrades only an empty or "kEventNone" event to "kEventStart"; an event already
    // chosen, such as "kEventCollision", is kept.
    if (qn::isPresent(legacy, "value") && qn::floatFor(legacy, "value") != 0.0f) {
        const std::string& event = m_event->selectedValue();
        if (event.empty() || event == "kEventNone") m_event->set("kEventStart");
    }
    return read;
}

QNModelPolygon* QNModelComponentMove::collisionShape() const {
    return shapeOf(m_shape);
}

QNModelAnimation* QNModelComponentMove::animation() const {
    return animationNamed(this, "Animation");
}

QNModel* QNModelComponentMove::sound() const {
    return soundNamed(this, "Sound");
}

bool QNModelComponentMove::activatesOnRelease() const {
    return m_onRelease->value();
}

bool QNModelComponentMove::forcesSwitchButtons() const {
    return m_forcedSwitch->value();
}

int QNModelComponentMove::operation() const {
    // Any key other than kAdd or kMultiply, including an empty one, maps to replace, which is 0.
    if (m_operation->isSelected("kAdd")) return kOperationAdd;
    if (m_operation->isSelected("kMultiply")) return kOperationMultiply;
    return kOperationReplace;
}

const std::string& QNModelComponentMove::event() const {
    return m_event->selectedValue();
}

const std::string& QNModelComponentMove::affectedAsset() const {
    return m_affected->selectedValue();
}

float QNModelComponentMove::timeout() const {
    // A negative or NaN "Timeout" becomes 0, which the header treats as none.
    return seconds(m_timeout->value());
}

// ----- Iso jump -----------------------------------------------------------------------------------

QNModelComponentIsoJump::QNModelComponentIsoJump() : QNModelComponent("QNModelComponentIsoJump") {
    // Defaults: velocity 0,50, gravity 0,100, speed 1, duration 0.75 s, timeout 0.25 s and one
    // jump.
    m_velocity = addPoint(this, "Jump Velocity", CCPoint(0.0f, 50.0f));
    m_gravity = addPoint(this, "Jump Gravity", CCPoint(0.0f, 100.0f));
    m_speed = addFloat(this, "Jump Speed", 1.0f);
    m_duration = addFloat(this, "Jump Duration", 0.75f);
    m_timeout = addFloat(this, "Jump Timeout", 0.25f);
    m_count = addFloat(this, "Jump Count", 1.0f);
    m_continuous = addBoolean(this, "Continuous Jump");
    m_onRelease = addBoolean(this, "Activate On Release");
    m_event = addEvent(this, {{"kEventNone", "None"}, {"kEventButton", "Button"}});
    m_sync = addBoolean(this, "Syncronize Animation");
    m_shape = addShape(this);
    addAttribute("Animation", QNPAttribute::kTypeAnimation);
    addAttribute("Ground", QNPAttribute::kTypeAnimation);
    addAttribute("Jump Sound", QNPAttribute::kTypeSound);
    addAttribute("Double Jump Sound", QNPAttribute::kTypeSound);
}

CCPoint QNModelComponentIsoJump::jumpVelocity() const {
    return m_velocity->value();
}

CCPoint QNModelComponentIsoJump::jumpGravity() const {
    return m_gravity->value();
}

float QNModelComponentIsoJump::jumpSpeed() const {
    return m_speed->value();
}

float QNModelComponentIsoJump::jumpDuration() const {
    return m_duration->value();
}

float QNModelComponentIsoJump::jumpTimeout() const {
    // Unlike the move's timeout, this value is returned raw, so a negative or NaN jump timeout
    // reaches the caller unchanged.
    return m_timeout->value();
}

int QNModelComponentIsoJump::jumpCount() const {
    const float value = m_count->value();
    if (!std::isfinite(value)) return 0;
    // NaN or infinity gives 0. Otherwise the count is clamped and truncated: 2.9 gives 2 and 1e12
    // gives 1000000000.
    return (int)std::fmax(-1e9f, std::fmin(value, 1e9f));
}

bool QNModelComponentIsoJump::continuousJump() const {
    return m_continuous->value();
}

bool QNModelComponentIsoJump::activatesOnRelease() const {
    return m_onRelease->value();
}

bool QNModelComponentIsoJump::synchronizesAnimation() const {
    return m_sync->value();
}

const std::string& QNModelComponentIsoJump::event() const {
    return m_event->selectedValue();
}

QNModelPolygon* QNModelComponentIsoJump::collisionShape() const {
    return shapeOf(m_shape);
}

QNModelAnimation* QNModelComponentIsoJump::animation() const {
    // Looks up "Animation" by name on each call, so it reflects whatever target the attribute
    // holds at that moment.
    return animationNamed(this, "Animation");
}

QNModelAnimation* QNModelComponentIsoJump::ground() const {
    // "Ground" is a second animation slot on the same lookup path, and is nullptr when unset or
    // not an animation.
    return animationNamed(this, "Ground");
}

QNModel* QNModelComponentIsoJump::jumpSound() const {
    return soundNamed(this, "Jump Sound");
}

QNModel* QNModelComponentIsoJump::doubleJumpSound() const {
    return soundNamed(this, "Double Jump Sound");
}

// ----- Slide --------------------------------------------------------------------------------------

QNModelComponentSlide::QNModelComponentSlide() : QNModelComponent("QNModelComponentSlide") {
    m_shape = addShape(this);
    addAttribute("Animation", QNPAttribute::kTypeAnimation);
    m_event = addEvent(this, {{"kEventNone", "None"}, {"kEventButton", "Button"}});
    // The slide adds no reader of its own for this sound; slideSound looks it up by name.
    addAttribute("Slide Sound", QNPAttribute::kTypeSound);
}

QNModelPolygon* QNModelComponentSlide::collisionShape() const {
    return shapeOf(m_shape);
}

QNModelAnimation* QNModelComponentSlide::animation() const {
    return animationNamed(this, "Animation");
}

const std::string& QNModelComponentSlide::event() const {
    return m_event->selectedValue();
}

QNModel* QNModelComponentSlide::slideSound() const {
    return soundNamed(this, "Slide Sound");
}

// ----- Rotation mapper ----------------------------------------------------------------------------

QNModelComponentRotationMapper::QNModelComponentRotationMapper()
    : QNModelComponent("QNModelComponentRotationMapper") {
    // The rotation mapper holds only this animation slot and has no other attributes of its own.
    addAttribute("Animation", QNPAttribute::kTypeAnimation);
}

QNModelAnimation* QNModelComponentRotationMapper::animation() const {
    return animationNamed(this, "Animation");
}
