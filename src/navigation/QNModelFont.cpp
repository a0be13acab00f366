/*
 * Declares the editor's font settings as model attributes and turns a font model into a
 * bitmap-font label. The player reads none of those settings: it builds the path of the generated
 * .fnt file from the model id and loads that file. createLabelForId resolves an id through the
 * shared model controller and passes the model to createLabel, which checks its class before
 * loading.
 */
#include "navigation/QNModelFont.h"

#include <cstdio>

#include "framework/CCLabelBMFont.h"
#include "model/QNModelController.h"
#include "model/QNPAttributeBoolean.h"
#include "model/QNPAttributeColor.h"
#include "model/QNPAttributeFloat.h"
#include "model/QNPAttributePoint.h"
#include "model/QNPAttributeString.h"
#include "platform/DebugLog.h"

using namespace cocos2d;

namespace {

QNColor rgba(int r, int g, int b, int a) {
    // Maps 0–255 channels onto 0–1, so the shadow alpha of 125 becomes about 0.49.
    return QNColor{r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

} // namespace

QNModelFont::QNModelFont() : QNModel("QNModelFont", "Default Font") {
    static_cast<QNPAttributeString*>(addAttribute("Font name", QNPAttribute::kTypeString))
        ->setDefault("Arial");
    auto* size = static_cast<QNPAttributeFloat*>(addAttribute("Font size", QNPAttribute::kTypeFloat));
    // Default 60, with 1 and 300 set as its bounds below.
    size->setDefault(60.0f);
    size->setMinimum(1.0f);
    size->setMaximum(300.0f);
    static_cast<QNPAttributePoint*>(addAttribute("Shadow Offset", QNPAttribute::kTypePoint))
        ->setDefault(CCPoint(3.0f, -3.0f));
    static_cast<QNPAttributePoint*>(addAttribute("Canvas size", QNPAttribute::kTypePoint))
        ->setDefault(CCPoint(512.0f, 512.0f));
    static_cast<QNPAttributeFloat*>(addAttribute("Padding", QNPAttribute::kTypeFloat))->setDefault(4.0f);
    static_cast<QNPAttributeFloat*>(addAttribute("Stroke Width", QNPAttribute::kTypeFloat))->setDefault(1.0f);
    const struct {
        const char* name;
        QNColor color;
    } colors[] = {
        {"Main Color", rgba(200, 200, 200, 255)},
        {"Gradient Color", rgba(100, 100, 100, 255)},
        {"Stroke Color", rgba(255, 255, 255, 255)},
        {"Shadow Color", rgba(0, 0, 0, 125)},
    };
    for (const auto& c : colors)
        static_cast<QNPAttributeColor*>(addAttribute(c.name, QNPAttribute::kTypeColor))
            ->setColorSilently(c.color);
    static_cast<QNPAttributeBoolean*>(addAttribute("Draw Shadow", QNPAttribute::kTypeBoolean))
        ->setDefault(false);
    static_cast<QNPAttributeBoolean*>(addAttribute("Draw Stroke", QNPAttribute::kTypeBoolean))
        ->setDefault(false);
    static_cast<QNPAttributeBoolean*>(addAttribute("Draw Gradient", QNPAttribute::kTypeBoolean))
        ->setDefault(true);
}

std::string QNModelFont::fontFilePath(unsigned int id) {
    char path[64];
    // The longest result, with a ten-digit id, is 39 characters, well inside the 64-byte buffer.
    std::snprintf(path, sizeof path, "data/fonts/QNModelFont_ID%u.fnt", id);
    return path;
}

CCLabelBMFont* QNModelFont::createLabel(QNModel* fontModel) {
    if (!fontModel) {
        qn::logLine("[QNModelFont] - no font model: no text");
        return nullptr;
    }
    // Models are told apart by class name, so this check runs before the id is turned into a file
    // path.
    if (!fontModel->hasClassName("QNModelFont")) {
        qn::logLine("[QNModelFont] - model %u is a %s, not a font: no text", fontModel->id(),
                    fontModel->className().c_str());
        return nullptr;
    }
    const std::string path = fontFilePath(fontModel->id());
    CCLabelBMFont* label =
        CCLabelBMFont::create("0", path.c_str(), kCCLabelAutomaticWidth, kCCTextAlignmentLeft, CCPointZero);
    if (!label) {
        qn::logLine("[QNModelFont] - font %u: cannot read %s: no text", fontModel->id(), path.c_str());
        return nullptr;
    }
    label->setAlignment(kCCTextAlignmentLeft);
    // Anchor (0, 0.5) places the label's left edge, vertically centred, at the node's position.
    label->setAnchorPoint(CCPoint(0.0f, 0.5f));
    return label;
}

CCLabelBMFont* QNModelFont::createLabelForId(long long fontId) {
    QNModel* model = nullptr;
    // Ids outside 1 to 4294967295 are rejected before the cast, so a value like 4294967296 cannot
    // wrap to 0 and reach the controller; such ids log and give nullptr.
    if (fontId > 0 && fontId <= 0xFFFFFFFFLL)
        model = QNModelController::sharedModelController()->modelById((unsigned int)fontId);
    if (!model) {
        qn::logLine("[QNModelFont] - no font model with id %lld: no text", fontId);
        return nullptr;
    }
    return createLabel(model);
}

QNModelFont* QNModelFont::firstFont() {
    const auto& fonts = QNModelController::sharedModelController()->modelListOfClass("QNModelFont");
    // Only the front of the class list is cast, so nullptr also comes back when that entry is not
    // a QNModelFont.
    return fonts.empty() ? nullptr : dynamic_cast<QNModelFont*>(fonts.front());
}
