/*
 * Turns an "Event" key into QNEventKey parts and those parts into input-controller subscriptions.
 * Each subscription registers a callback for an action id. The callback optionally checks with
 * isEventControl that the sender is the named control, then calls the subclass's eventStarted or
 * eventStopped. m_perAction counts subscriptions per action so that unsubscribeEvents calls the
 * controller often enough. m_input keeps the first controller used and holds a reference to it
 * until then.
 */
#include "objects/QNEventComponent.h"

#include <algorithm>
#include <cstdlib>

#include "framework/CCNode.h"
#include "model/QNModel.h"
#include "objects/QNObjectEnvironment.h"
#include "objects/QNPObject.h"
#include "shell/QNInputActions.h"
#include "shell/QNPInputController.h"

using namespace cocos2d;

namespace {

/// The whole of `text` as a non-negative index, or -1.
int parseIndex(const std::string& text) {
    // The limit of nine digits keeps atoi within int range (at most 999999999). An empty text
    // gives -1.
    if (text.empty() || text.size() > 9) return -1;
    for (char c : text)
        if (c < '0' || c > '9') return -1;
    return std::atoi(text.c_str());
}

QNModel* controlModel(CCObject* sender) {
    // A control arrives either as its model or as a node that carries the model as its user
    // object.
    if (auto* model = dynamic_cast<QNModel*>(sender)) return model;
    if (auto* node = dynamic_cast<CCNode*>(sender)) return dynamic_cast<QNModel*>(node->getUserObject());
    return nullptr;
}

} // namespace

// ----- QNEventKey --------------------------------------------------------------------------------

QNEventKey QNEventKey::parse(const std::string& key) {
    QNEventKey parsed;
    // Every early return and every failure returns the default key, whose kind is kNone.
    if (key.empty() || key == "kEventNone") return parsed;
    if (key == "kEventStart") {
        parsed.kind = kStart;
        return parsed;
    }
    if (key == "kEventCollision") {
        parsed.kind = kCollision;
        return parsed;
    }
    if (key == "kEventButton") {
        parsed.kind = kAnyButton;
        return parsed;
    }
    const std::size_t first = key.find('-');
    const std::size_t last = key.rfind('-');
    const std::string kind = key.substr(0, first);
    // A key with at most one "-" has no index part and is rejected. For "kSwipe-my-ctl-2", first
    // is 6 and last is 13, so the kind is "kSwipe", the name "my-ctl" and the index 2.
    const int index = first == last ? -1 : parseIndex(key.substr(last + 1));
    Kind control = kNone;
    if (kind == "kButton") control = kButton;
    else if (kind == "kSwitch") control = kSwitch;
    else if (kind == "kSwipe") control = kSwipe;
    // Swipe indices stop at 3 because the index is added to kActionSwipeLeft to pick one of four
    // swipe actions.
    if (control == kNone || index < 0 || (control == kSwipe && index > 3)) {
        CCLog("[QNEventComponent] - unknown event: %s", key.c_str());
        return parsed;
    }
    parsed.kind = control;
    // The name is everything between the first and last "-", and may be empty, as in "kButton--0".
    parsed.name = key.substr(first + 1, last - first - 1);
    parsed.index = index;
    return parsed;
}

const char* QNEventKey::controlClass() const {
    switch (kind) {
    case kButton:
        return "QNModelObjectButtonControl";
    case kSwitch:
        return "QNModelObjectButtonSwitch";
    case kSwipe:
        return "QNModelObjectSwipeControl";
    default:
        return "";
    }
}

// ----- QNEventComponent --------------------------------------------------------------------------

QNEventComponent::~QNEventComponent() {
    unsubscribeEvents();
}

bool QNEventComponent::isEventControl(CCObject* sender) const {
    QNModel* model = controlModel(sender);
    // Non-control kinds have an empty class name, so they never match any sender.
    if (!model || *m_eventKey.controlClass() == '\0') return false;
    return model->hasClassName(m_eventKey.controlClass()) && model->displayName() == m_eventKey.name;
}

void QNEventComponent::subscribeEvent(const std::string& key) {
    m_eventKey = QNEventKey::parse(key);
    switch (m_eventKey.kind) {
    case QNEventKey::kButton:
    case QNEventKey::kSwitch: {
        // Switch B (and any button index but 0) starts where switch A stops.
        const bool direct = m_eventKey.index == 0;
        subscribe(qn::kActionComponentOn, direct, true);
        subscribe(qn::kActionComponentOff, !direct, true);
        break;
    }
    case QNEventKey::kSwipe:
        // This relies on the swipe action ids being consecutive, from left on, in the order left,
        // right, up, down.
        subscribe(qn::kActionSwipeLeft + m_eventKey.index, true, true);
        break;
    default:
        break;
    }
}

void QNEventComponent::subscribeAnyControl(bool withStop) {
    subscribe(qn::kActionComponentOn, true, false);
    if (withStop) subscribe(qn::kActionComponentOff, false, false);
}

void QNEventComponent::listenForCollisions() {
    auto* owner = dynamic_cast<QNPObjectAsset*>(m_owner);
    if (!owner) return;
    owner->addListener(QNPObjectAsset::kListenerContact, this,
                       [this](QNPObject* self, QNPObject* other) { collided(self, other); });
}

void QNEventComponent::subscribe(int actionId, bool start, bool filtered) {
    // Once m_input is set, later subscriptions keep using that controller, even if the
    // environment's current one changes.
    QNPInputController* input = m_input ? m_input : QNObjectEnvironment::current()->inputController();
    if (!input) return;
    if (!m_input) {
        m_input = input;
        m_input->retain();
    }
    // This counts per action because unsubscribeEvents needs the highest count.
    ++m_perAction[actionId];
    input->subscribe(
        actionId, this,
        [start, filtered](CCObject* target, CCObject* sender) {
            // The target registered is this component, so the cast back is to the same object.
            auto* component = static_cast<QNEventComponent*>(target);
            // Unfiltered subscriptions (any control) skip the name check and fire for every
            // sender.
            if (filtered && !component->isEventControl(sender)) return;
            if (start) component->eventStarted(sender);
            else component->eventStopped(sender);
        },
        0);
}

void QNEventComponent::unsubscribeEvents() {
    if (!m_input) return;
    int calls = 0;
    // Each unsubscribe call removes one subscription per action. The largest per-action count is
    // therefore enough calls to remove them all, for example 3 calls when one action has 3 and
    // another has 1.
    for (const auto& entry : m_perAction) calls = std::max(calls, entry.second);
    for (int i = 0; i < calls; ++i) m_input->unsubscribe(this);
    m_perAction.clear();
    m_input->release();
    m_input = nullptr;
}
