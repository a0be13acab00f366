#pragma once
// A font model: how the editor rendered a bitmap font (face, size, colours, stroke, shadow,
// gradient). The player reads only the bitmap font the editor generated from it,
// "data/fonts/QNModelFont_ID<id>.fnt", and makes text nodes of it for labels and counters.

#include <string>

#include "model/QNModel.h"

namespace cocos2d {
class CCLabelBMFont;
}

class QNModelFont : public QNModel {
public:
    QNModelFont();

    /// "data/fonts/QNModelFont_ID<id>.fnt".
    static std::string fontFilePath(unsigned int id);

    /// The text node for `fontModel`: a bitmap-font label showing "0", automatic width, left
    /// aligned, anchor (0, 0.5); autoreleased. nullptr, with a log line, when `fontModel` is none,
    /// is not a font model, or its generated font cannot be read.
    static cocos2d::CCLabelBMFont* createLabel(QNModel* fontModel);
    /// The same for the font whose id is `fontId`.
    static cocos2d::CCLabelBMFont* createLabelForId(long long fontId);
    /// The project's first font model, or nullptr.
    static QNModelFont* firstFont();

protected:
    QNModel* createEmptyCopy() const override { return new QNModelFont(); }
};
