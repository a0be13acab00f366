#include "shell/LabelSnapshotFields.h"

#include "framework/CCArray.h"
#include "framework/CCDirector.h"
#include "framework/CCLabelBMFont.h"
#include "framework/CCScene.h"
#include "model/QNModel.h"
#include "navigation/QNModelObjectButton.h"
#include "navigation/QNPObjectButtonPowerup.h"
#include "navigation/QNPObjectText.h"
#include "shell/Snapshot.h"

using namespace cocos2d;

namespace qn {
namespace {

void writeLabel(JsonWriter& json, const std::string& name, CCLabelBMFont* text) {
    if (!text || !text->isVisible()) return;
    json.beginObject();
    json.key("name").value(name);
    json.key("text").value(text->getString());
    json.endObject();
}

/// Writes the labels below `node`, in drawing order of the scene graph; hidden branches and
/// texts faded out completely are not seen. A powerup button's count and timer are named after
/// the button, "<Name> count" and "<Name> timer".
void writeLabels(JsonWriter& json, CCNode* node) {
    if (!node || !node->isVisible()) return;
    if (auto* button = dynamic_cast<QNPObjectButtonPowerup*>(node)) {
        const std::string name = button->buttonModel() ? button->buttonModel()->displayName() : std::string();
        writeLabel(json, name + " count", button->countLabel());
        writeLabel(json, name + " timer", button->timerLabel());
        return;
    }
    if (auto* label = dynamic_cast<QNPObjectText*>(node)) {
        CCLabelBMFont* text = label->textNode();
        if (text && text->isVisible() && text->getDisplayedOpacity() > 0 && label->model()) {
            json.beginObject();
            json.key("name").value(label->model()->displayName());
            json.key("text").value(text->getString());
            json.endObject();
        }
    }
    CCArray* children = node->getChildren();
    if (!children) return;
    for (CCObject* child : children->data()) writeLabels(json, static_cast<CCNode*>(child));
}

} // namespace

void registerLabelSnapshotFields() {
    Snapshot::addProvider("labels", [](JsonWriter& json) {
        json.beginArray();
        writeLabels(json, CCDirector::sharedDirector()->getRunningScene());
        json.endArray();
    });
}

} // namespace qn
