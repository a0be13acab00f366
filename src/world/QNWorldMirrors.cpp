// The world's mirror passes: after the world is drawn, each mirror captures it once more into its
// own picture, without the overlay (HUD, menus) and without itself.

#include <algorithm>

#include "navigation/QNPScreenUi.h"
#include "presentation/QNPObjectAssetMirror.h"
#include "world/QNPScreenScene.h"

using namespace cocos2d;

void QNPScreenScene::visit() {
    QNPScreen::visit();
    if (!isVisible() || m_mirrors.empty()) return;
    // A capture draws the scene again, which changes no object; the list stays as it is.
    for (std::size_t i = 0; i < m_mirrors.size(); ++i) {
        auto* mirror = dynamic_cast<QNPObjectAssetMirror*>(m_mirrors[i]);
        if (!mirror) continue;
        const bool overlayVisible = m_overlay && m_overlay->isVisible();
        if (m_overlay) m_overlay->setVisible(false);
        if (mirror->beginCapture()) {
            QNPScreen::visit();
            mirror->endCapture();
        }
        if (m_overlay) m_overlay->setVisible(overlayVisible);
    }
}

void QNPScreenScene::mirrorDestroyed(QNPObject* mirror) {
    m_mirrors.erase(std::remove(m_mirrors.begin(), m_mirrors.end(), mirror), m_mirrors.end());
}
