/*
 * Implements the navigation graph's nodes. Each node links to one screen model and takes its
 * outputs from the navigation objects on that screen. navigationObjectNames picks and orders those
 * objects, refreshActionOutputs adds the missing outputs, and initConnections makes every output
 * exist before the base class restores links. farNodeOf and destinationOf follow an output across
 * its link to the far node and its screen.
 */
#include "navigation/QNNode.h"

#include <algorithm>

#include "framework/CCArray.h"
#include "framework/CCDictionary.h"
#include "framework/CCString.h"
#include "model/QNDataText.h"
#include "model/QNModelController.h"
#include "model/QNPAttributeAction.h"
#include "model/QNPAttributeEnum.h"
#include "model/QNPAttributePoint.h"
#include "model/QNPAttributeString.h"
#include "navigation/QNModelScreen.h"

using namespace cocos2d;

namespace {

// These actions qualify a plain button for an output; "kNoAction" is included, so a button without
// an action still gets one, while buttons with any other action get none.
bool isNavigationButtonAction(const std::string& action) {
    return action == "kStartButton" || action == "kStartCheckpointButton" || action == "kPauseButton" ||
           action == "kNoAction";
}

// Does nothing unless refreshes are enabled and a labels hook is installed.
void refreshLabels() {
    QNModelController* controller = QNModelController::sharedModelController();
    if (controller->isRefreshEnabled() && controller->refreshHooks().labels)
        controller->refreshHooks().labels();
}

} // namespace

namespace qn {

std::string buttonActionOf(const QNModel* button) {
    if (!button) return "";
    // The "Action" heading is a group; the value is the enumeration of the same name.
    for (QNPAttribute* attribute : button->attributes())
        if (attribute->type() == QNPAttribute::kTypeEnum && attribute->name() == "Action")
            return static_cast<QNPAttributeEnum*>(attribute)->selectedValue();
    return "";
}

std::string screenKeyOf(const QNModel* screen) {
    auto* model = dynamic_cast<const QNModelScreen*>(screen);
    return model ? model->key() : std::string();
}

// A node found under two class lists is refreshed twice, which is harmless because a second run
// adds no outputs.
void refreshAllNodeOutputs() {
    QNModelController* controller = QNModelController::sharedModelController();
    for (const char* cls : {"QNNode", "QNNodeScene", "QNNodeUI", "QNNodeUIStart"})
        for (QNModel* model : controller->modelsOfClass(cls))
            if (auto* node = dynamic_cast<QNNode*>(model)) node->refreshActionOutputs();
}

} // namespace qn

QNNode::QNNode() : QNNode("QNNode", "Input") {}

// The input is created before Position, and subclass outputs come after both.
QNNode::QNNode(const std::string& className, const std::string& inputName) : QNModel(className) {
    m_input = static_cast<QNPAttributeAction*>(
        addAttribute(inputName, QNPAttribute::kTypeAction, 0, nullptr, QNPAttributeAction::kRoleInput));
    m_position = static_cast<QNPAttributePoint*>(addAttribute("Position", QNPAttribute::kTypePoint));
}

QNNode::~QNNode() = default;

QNNodeScene::QNNodeScene() : QNNode("QNNodeScene", "Load") {
    m_hud = addOutput("UI");
}

QNNodeUI::QNNodeUI() : QNNode("QNNodeUI", "Load") {}

// The input, named "---", is made unlinkable.
QNNodeUIStart::QNNodeUIStart() : QNNodeUI("QNNodeUIStart", "---") {
    // Nothing may lead into the start node.
    inputAction()->setLinkable(false);
    m_load = addOutput("Load");
}

// Appends without checking names; callers that may repeat a name check attributeNamed first.
QNPAttributeAction* QNNode::addOutput(const std::string& name) {
    return static_cast<QNPAttributeAction*>(
        addAttribute(name, QNPAttribute::kTypeAction, 0, nullptr, QNPAttributeAction::kRoleOutput));
}

QNPAttributeAction* QNNode::outputNamed(const std::string& name) const {
    for (QNPAttribute* attribute : attributes()) {
        // Only output-role actions match: on a QNNodeScene, outputNamed("Load") returns nullptr
        // because "Load" is its input.
        if (attribute->type() != QNPAttribute::kTypeAction || attribute->name() != name) continue;
        auto* action = static_cast<QNPAttributeAction*>(attribute);
        if (action->isOutput()) return action;
    }
    return nullptr;
}

QNNode* QNNode::farNodeOf(const QNPAttributeAction* output) {
    // Returns nullptr for a null or input-role action, an unlinked output, or a target owned by
    // something other than a QNNode.
    if (!output || !output->isOutput()) return nullptr;
    QNPAttributeAction* input = output->target();
    return input ? dynamic_cast<QNNode*>(input->owner()) : nullptr;
}

QNModel* QNNode::destinationOf(const QNPAttributeAction* output) {
    QNNode* node = farNodeOf(output);
    return node ? node->linkedModel() : nullptr;
}

std::vector<std::string> QNNode::navigationObjectNames(QNModel* screen) {
    std::vector<QNModel*> objects;
    // A non-screen model gives no objects and so an empty list.
    if (auto* model = dynamic_cast<QNModelScreen*>(screen)) objects = model->children();
    // A world's level sections also carry objects; they join when the world models are written.
    std::vector<std::string> names;
    auto collect = [&](auto accept) {
        for (QNModel* object : objects)
            if (accept(object)) names.push_back(object->displayName());
    };
    // Three passes group the names: with children [Observer A, Button B (kStartButton), Jump C],
    // the result is [B, C, A].
    collect([](QNModel* o) {
        return (o->className() == "QNModelObjectButton" && isNavigationButtonAction(qn::buttonActionOf(o))) ||
               o->className() == "QNModelObjectLockButton";
    });
    collect([](QNModel* o) { return o->className() == "QNModelObjectAssetScreenJump"; });
    collect([](QNModel* o) { return o->className() == "QNModelObjectEventObserver"; });
    return names;
}

void QNNode::refreshActionOutputs() {
    if (!m_linkedModel) return;
    // Empty names are skipped, and any attribute with the same name blocks a new output, so two
    // objects with one display name share a single output.
    for (const std::string& name : navigationObjectNames(m_linkedModel))
        if (!name.empty() && !attributeNamed(name)) addOutput(name);
}

CCDictionary* QNNode::connectionsDictionary() {
    CCDictionary* dict = QNModel::connectionsDictionary();
    if (m_linkedModel) qn::setText(dict, "modelId", "%u", m_linkedModel->id());
    // The count covers every attribute, the input and Position included.
    qn::setText(dict, "attributesCount", "%d", attributeCount());
    return dict;
}

void QNNode::initConnections(const CCPlistView& dict) {
    // Every output must exist before the links are read: first those of the linked screen's
    // objects, then those known only from the file (objects added after the node was saved).
    if (dict) {
        const int modelId = qn::intFor(dict, "modelId");
        // An id below 1 leaves any current link unchanged.
        if (modelId >= 1) {
            QNModel* linked = QNModelController::sharedModelController()->modelById((unsigned int)modelId);
            // A node stands for a screen or a world; any other model is a damaged reference.
            if (dynamic_cast<QNModelScreen*>(linked)) {
                m_linkedModel = linked;
                refreshLabels();
            } else {
                CCLog("[QNNode] %u: model %d is not a screen; the node stays unlinked", id(), modelId);
            }
        }
    }
    // Runs even without a dictionary, so the linked screen's outputs exist.
    refreshActionOutputs();
    if (dict.isDictionary()) {
        // Outputs are added from the last key to the first.
        std::vector<CCPlistEntry> entries;
        entries.reserve(dict.count());
        for (const CCPlistEntry& entry : dict) entries.push_back(entry);
        for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
            if (attributeNamed(it->key)) continue;
            // Only dictionary entries marked "isAction" become outputs; other keys, such as
            // "modelId", are ignored.
            if (it->value.isDictionary() && qn::isPresent(it->value, "isAction")) addOutput(std::string(it->key));
        }
    }
    // The base restores links last, once every output it names exists.
    QNModel::initConnections(dict);
}

void QNNode::remove() {
    if (m_linkedModel) {
        QNModel* linked = m_linkedModel;
        // The link is cleared before the linked model is removed, so the node no longer points at
        // it during that removal.
        m_linkedModel = nullptr;
        linked->remove();
    }
    QNModel::remove();
}

void QNNode::copyFrom(QNModel* other) {
    auto* node = dynamic_cast<QNNode*>(other);
    if (!node || node == this) {
        QNModel::copyFrom(other);
        return;
    }
    // The copy links its own duplicate of the screen; if the source is unlinked, the current link
    // stays.
    if (node->m_linkedModel) m_linkedModel = node->m_linkedModel->duplicate();
    refreshActionOutputs();
    const std::vector<QNPAttribute*> theirs = node->attributes();
    // Each attribute is moved to the index its namesake has in the source: from [Input, Position,
    // Back, Play] against [Input, Position, Play, Back], Play moves to index 2.
    for (int index = 0; index < (int)theirs.size(); ++index)
        if (QNPAttribute* mine = attributeNamed(theirs[index]->name())) moveAttribute(mine, index);
    QNModel::copyFrom(other);
}

void QNNode::attributeChanged(QNPAttribute* attribute) {
    // Only a change to the attribute at index 0 refreshes the labels; all other changes are
    // ignored.
    if (attribute && attribute == attributeAt(0)) refreshLabels();
}
