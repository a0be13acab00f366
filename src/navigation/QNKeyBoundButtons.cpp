/*
 * Keeps a static map from key code to bound buttons, so key events can press, release or unselect
 * the buttons of the shown screen. Buttons are stored without being retained, so each must be
 * unregistered before it is freed. Code 0 is never stored and never matches.
 */
#include "navigation/QNKeyBoundButtons.h"

#include <algorithm>
#include <map>
#include <vector>

#include "navigation/QNPObjectButton.h"

namespace qn {
namespace {

std::map<int, std::vector<QNPObjectButton*>>& table() {
    // A function-local static, made on first use.
    static std::map<int, std::vector<QNPObjectButton*>> buttons;
    return buttons;
}

/// The buttons under `code` shown on `screen`, retained for the caller: pressing one may
/// navigate and destroy the others.
std::vector<QNPObjectButton*> buttonsOn(int code, QNPScreen* screen) {
    std::vector<QNPObjectButton*> found;
    auto it = table().find(code);
    if (code == 0 || !screen || it == table().end()) return found;
    for (QNPObjectButton* button : it->second)
        if (button->owningScreen() == screen) {
            button->retain();
            found.push_back(button);
        }
    return found;
}

} // namespace

void registerKeyButton(int code, QNPObjectButton* button) {
    // Duplicates are kept: registering the same pair twice stores it twice, so a press selects it
    // twice, and one unregister call removes both, as std::remove drops every match.
    if (button && code != 0) table()[code].push_back(button);
}

void unregisterKeyButton(int code, QNPObjectButton* button) {
    auto it = table().find(code);
    if (it == table().end()) return;
    it->second.erase(std::remove(it->second.begin(), it->second.end(), button), it->second.end());
    // Empty lists are dropped, so the map holds only codes that have buttons.
    if (it->second.empty()) table().erase(it);
}

void unregisterKeyButton(QNPObjectButton* button) {
    for (auto it = table().begin(); it != table().end();) {
        auto& list = it->second;
        list.erase(std::remove(list.begin(), list.end(), button), list.end());
        // erase hands back the next iterator, so the loop never steps from an erased one.
        it = list.empty() ? table().erase(it) : std::next(it);
    }
}

bool hasKeyButtons(int code, QNPScreen* screen) {
    auto it = table().find(code);
    if (code == 0 || !screen || it == table().end()) return false;
    for (QNPObjectButton* button : it->second)
        if (button->owningScreen() == screen) return true;
    return false;
}

bool pressKeyButtons(int code, QNPScreen* screen) {
    std::vector<QNPObjectButton*> buttons = buttonsOn(code, screen);
    // The retained list keeps every matched button alive even if selecting one destroys another.
    for (QNPObjectButton* button : buttons) button->selected();
    for (QNPObjectButton* button : buttons) button->release();
    // True when at least one button on that screen matched, so the caller can tell the key was
    // used.
    return !buttons.empty();
}

bool releaseKeyButtons(int code, QNPScreen* screen) {
    std::vector<QNPObjectButton*> buttons = buttonsOn(code, screen);
    for (QNPObjectButton* button : buttons) {
        button->unselected();
        // Each button is unselected before it acts, as activating may navigate away.
        button->activate();
    }
    for (QNPObjectButton* button : buttons) button->release();
    return !buttons.empty();
}

bool unselectKeyButtons(int code, QNPScreen* screen) {
    std::vector<QNPObjectButton*> buttons = buttonsOn(code, screen);
    for (QNPObjectButton* button : buttons) button->unselected();
    for (QNPObjectButton* button : buttons) button->release();
    return !buttons.empty();
}

} // namespace qn
