/*
 * Builds and runs menu-item buttons from button models. create picks the runtime class from the
 * model's class name, and every built button then gets the same set-up: the model goes into the
 * playback, then come the pose, depth, user object (which registers its keyboard key) and
 * autohide. On each frame, update steps the playback and turns the touch-emulation curve into
 * press and release transitions, and the release also fires the tap. Sound playing, switch action
 * sending and the per-model switch states live in function-local statics that all buttons share.
 */
#include "navigation/QNPObjectButton.h"

#include <string>

#include "framework/CCSprite.h"
#include "model/QNModelController.h"
#include "navigation/QNButtonPictures.h"
#include "navigation/QNKeyBoundButtons.h"
#include "navigation/QNModelObjectButton.h"
#include "navigation/QNPScreen.h"
#include "services/QNPlatformServices.h"

using namespace cocos2d;

namespace {

// A function-local static is set up on first use, so it is ready whichever file calls first;
// nullptr means nothing has been installed.
QNPObjectButton::EffectPlayer& effectPlayer() {
    static QNPObjectButton::EffectPlayer player = nullptr;
    return player;
}

QNPObjectButtonSwitch::ActionSender& actionSender() {
    static QNPObjectButtonSwitch::ActionSender sender = nullptr;
    return sender;
}

// Keyed by model, so every switch button of one model shares one state; a missing key counts as
// on.
std::map<const QNModel*, bool>& switchStates() {
    static std::map<const QNModel*, bool> states;
    return states;
}

} // namespace

void QNPObjectButton::setEffectPlayer(EffectPlayer player) {
    effectPlayer() = player;
}

void QNPObjectButton::playEffect(QNModel* sound) {
    if (sound && effectPlayer()) effectPlayer()(sound);
}

template <typename T> T* QNPObjectButton::build(QNModelObjectButton* model) {
    T* button = new T();
    // The button is autoreleased before init, so after a failed init the pool releases it instead
    // of leaking it.
    button->autorelease();
    if (!button->initImages(model)) return nullptr;
    return button;
}

bool QNPObjectButton::initImages(QNModelObjectButton* model) {
    if (!model) return false;
    const qn::ButtonPictures pictures = qn::buttonPictures(model->displayAnimation(), model->selectedImage());
    // Without a normal picture there is no button, even when the other pictures exist.
    return pictures.normal &&
           initWithNormalSprite(pictures.normal, pictures.selected, pictures.disabled, nullptr, nullptr);
}

QNPObjectButton* QNPObjectButton::create(QNModelObjectButton* model, QNPScreen* screen) {
    (void)screen;
    if (!model) return nullptr;
    const std::string& cls = model->className();
    QNPObjectButton* button = nullptr;
    // Only these exact class names build a button; any other name returns nullptr.
    if (cls == "QNModelObjectButtonUrl")
        button = build<QNPObjectButtonUrl>(model);
    else if (cls == "QNModelObjectButtonFacebook")
        button = build<QNPObjectButtonFacebook>(model);
    else if (cls == "QNModelObjectButtonSwitch")
        button = build<QNPObjectButtonSwitch>(model);
    else if (cls == "QNModelObjectButton" || cls == "QNModelObjectButtonControl" ||
             cls == "QNModelObjectButtonSoundControl")
        button = build<QNPObjectButton>(model);
    if (!button) return nullptr;
    button->setUpFromModel(model);
    return button;
}

void QNPObjectButton::setUpFromModel(QNModelObjectButton* model) {
    setModel(model);
    m_playback.applyTransform(this);
    setZOrder(model->depth());
    setUserObject(model);
    setAutohide(model->autohide());
}

// Sets only the model, depth and user object; unlike setUpFromModel it applies no stage pose and
// no autohide.
QNPObjectButton* QNPObjectButton::createWithImages(QNModelObjectButton* model, CCNode* normal,
                                                   CCNode* selected, CCNode* disabled) {
    if (!model || !normal) return nullptr;
    auto* button = new QNPObjectButton();
    button->autorelease();
    if (!button->initWithNormalSprite(normal, selected, disabled, nullptr, nullptr)) return nullptr;
    button->setModel(model);
    button->setZOrder(model->depth());
    button->setUserObject(model);
    return button;
}

QNPObjectButton::~QNPObjectButton() {
    qn::unregisterKeyButton(this);
}

void QNPObjectButton::setModel(QNModelObjectButton* model) {
    m_model = model;
    m_playback.setModel(model);
    m_playback.setStickToEdge(model && model->sticksToEdge());
}

void QNPObjectButton::resetTime() {
    m_playback.reset();
}

void QNPObjectButton::setAutohide(float seconds) {
    m_playback.setAutohide(seconds);
}

void QNPObjectButton::setStage(int stage) {
    m_playback.setStage(stage);
}

// update(0) applies the new stage at once without advancing the playback time.
void QNPObjectButton::setWidgetStage(int stage) {
    setStage(stage);
    update(0.0f);
}

// The picture changes even while the button is disabled; the handler and the sound need it
// enabled.
void QNPObjectButton::selected() {
    selectPicture();
    if (!isEnabled()) return;
    if (m_press) m_press(getTarget(), this);
    if (m_model) playEffect(m_model->clickSound());
}

void QNPObjectButton::unselected() {
    unselectPicture();
    if (!isEnabled()) return;
    if (m_release) m_release(getTarget(), this);
    if (m_model) playEffect(m_model->releaseSound());
}

void QNPObjectButton::update(float dt) {
    if (!m_model) return;
    m_playback.step(this, dt);
    // This reacts to edges only: with a curve going 0.2, 0.7, 0.7, 0.4 the button selects once at
    // 0.7, then at 0.4 unselects and activates, which makes one full tap.
    const bool pressed = m_model->touchEmulation(m_playback.time(), m_playback.stage()) >= 0.5f;
    if (pressed == m_touchPressed) return;
    m_touchPressed = pressed;
    retain(); // the release may navigate away from the screen holding this button
    if (pressed) {
        selected();
    } else {
        unselected();
        activate();
    }
    release();
}

void QNPObjectButton::setUserObject(CCObject* object) {
    CCMenuItemSprite::setUserObject(object);
    // The previous key is dropped first, which keeps at most one registration; -1 means none.
    if (m_registeredKey != -1) qn::unregisterKeyButton(this);
    m_registeredKey = -1;
    auto* model = dynamic_cast<QNModelObjectButton*>(object);
    const int key = model ? model->keyboardKey() : -1;
    if (key == -1) return;
    qn::registerKeyButton(key, this);
    m_registeredKey = key;
}

void QNPObjectButton::setTarget(CCObject* target, SEL_MenuHandler selector) {
    CCMenuItemSprite::setTarget(target, selector);
    // A plain target and selector must not also fire handlers that setInputHandlers stored
    // earlier.
    m_press = nullptr;
    m_release = nullptr;
}

void QNPObjectButton::setInputHandlers(CCObject* controller, Handler press, Handler release) {
    // Calls the base directly, because this class's own setTarget override would clear the
    // handlers about to be stored.
    CCMenuItemSprite::setTarget(controller, nullptr);
    m_press = std::move(press);
    m_release = std::move(release);
}

QNPScreen* QNPObjectButton::owningScreen() const {
    for (CCNode* node = getParent(); node; node = node->getParent())
        if (auto* screen = dynamic_cast<QNPScreen*>(node)) return screen;
    return nullptr;
}

// ----- URL and Facebook buttons -----

void QNPObjectButtonUrl::activate() {
    const std::string url = m_model ? m_model->stringValue("URL") : std::string();
    // With no model, or no URL set, the value reads as empty and the button only logs.
    if (url.empty()) {
        CCLog("Button URL is empty");
        return;
    }
    QNPlatformServices::sharedServices()->openUrl(url);
}

void QNPObjectButtonFacebook::activate() {
    const std::string id = m_model ? m_model->stringValue("Facebook ID") : std::string();
    const std::string url = m_model ? m_model->stringValue("Facebook URL") : std::string();
    // Both values are required; if either is empty the button only logs.
    if (id.empty() || url.empty()) {
        CCLog("Facebook button URL and ID is empty");
        return;
    }
    QNPlatformServices::sharedServices()->openFacebookPage(id, url);
}

// ----- Switch buttons -----

void QNPObjectButtonSwitch::setActionSender(ActionSender sender) {
    actionSender() = sender;
}

void QNPObjectButtonSwitch::clearSwitchStates() {
    switchStates().clear();
}

void QNPObjectButtonSwitch::toggleAllSwitchStates() {
    // A missing state counts as on, so the first toggle stores off for each switch model.
    for (QNModel* model : QNModelController::sharedModelController()->modelListOfClass("QNModelObjectButtonSwitch"))
        switchStates()[model] = !storedState(model);
}

bool QNPObjectButtonSwitch::storedState(const QNModel* model) {
    auto it = switchStates().find(model);
    return it == switchStates().end() ? true : it->second;
}

void QNPObjectButtonSwitch::setModel(QNModelObjectButton* model) {
    QNPObjectButton::setModel(model);
    // A new switch shows the state stored by earlier buttons of the same model.
    m_on = storedState(model);
}

void QNPObjectButtonSwitch::selected() {
    selectPicture();
    // The state is read again so that a change made by toggleAllSwitchStates or by another button
    // of this model is honoured. Example: with nothing stored it reads on, the flip gives off,
    // action 12 is sent and off is stored.
    m_on = storedState(m_model);
    if (isEnabled() && m_model) playEffect(m_model->clickSound());
    m_on = !m_on;
    if (actionSender()) actionSender()(m_on ? 11 : 12, this);
    switchStates()[m_model] = m_on;
}

void QNPObjectButtonSwitch::unselected() {
    unselectPicture();
    if (isEnabled() && m_model) playEffect(m_model->releaseSound());
}
