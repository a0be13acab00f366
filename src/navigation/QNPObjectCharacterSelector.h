#pragma once
// The character carousel: every character side by side, "Spread" apart, dragged or flicked
// horizontally and settling with the current one centred. An unlocked character becomes the
// selected one as it is shown; a locked one shows its coin price and an unlock button, and an
// affordable locked character may be suggested with a pulsing button.

#include <string>
#include <vector>

#include "framework/CCNode.h"
#include "framework/CCTouchDispatcher.h"
#include "navigation/QNScreenWidget.h"

namespace cocos2d {
class CCLabelBMFont;
class CCMenu;
class CCMenuItemSprite;
} // namespace cocos2d

class QNModelObjectCharacterSelector;
class QNModel;
class QNPAnimationObject;

class QNPObjectCharacterSelector : public cocos2d::CCNode,
                                   public cocos2d::CCTouchDelegate,
                                   public qn::QNScreenWidget {
public:
    /// Frames between opening a web link and the unlock that follows it.
    static constexpr int kWebLinkUnlockFrames = 10;

    /// A selector of `model`; autoreleased, nullptr without a model.
    static QNPObjectCharacterSelector* create(QNModelObjectCharacterSelector* model);
    ~QNPObjectCharacterSelector() override;

    void onEnter() override;
    void onExit() override;
    bool ccTouchBegan(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchMoved(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchEnded(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchCancelled(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void update(float dt) override;

    void setWidgetStage(int stage) override;
    void restartWidgetAnimation() override {}
    void updateWidget(float dt) override { update(dt); }

    int currentIndex() const { return m_current; }
    int suggestion() const { return m_suggestion; }
    float offset() const { return m_offset; }
    float velocity() const { return m_velocity; }
    /// Makes `index` current (when it is within the list) and shows its information.
    void showCharacter(int index);
    /// The unlock attempt for `index`, by the character's purchase method.
    void attemptUnlock(int index);
    /// Taps of the unlock-current and suggestion buttons.
    void unlockCurrentTapped(cocos2d::CCObject* sender);
    void suggestionTapped(cocos2d::CCObject* sender);
    /// The purchase service's answer: every character sold as `identifier` is unlocked.
    void purchaseDidComplete(const std::string& identifier);
    /// The ad controller's reward: the current character is unlocked.
    void rewardedVideoDidComplete();
    cocos2d::CCLabelBMFont* priceLabel() const { return m_priceLabel; }
    cocos2d::CCNode* unlockCurrentButton() const { return m_unlockButton; }
    cocos2d::CCNode* suggestionButton() const { return m_suggestionButton; }

private:
    struct Looks {
        QNPAnimationObject* regular = nullptr;
        QNPAnimationObject* selected = nullptr;
        QNPAnimationObject* locked = nullptr;
    };

    QNPObjectCharacterSelector() = default;
    void build();
    /// A menu item from the first child of `animation` when it has a picture, in a swallowing menu.
    cocos2d::CCMenuItemSprite* menuButton(QNModel* animation, cocos2d::SEL_MenuHandler handler);
    void refreshLooks();
    void unlockAndSelect(int index);
    bool isUnlocked(int index) const;
    bool inZone(const cocos2d::CCPoint& location);

    QNModelObjectCharacterSelector* m_model = nullptr; // retained
    std::vector<Looks> m_looks;
    int m_current = 0;
    int m_rememberedSelection = -1;
    int m_suggestion = -1;
    float m_offset = 0.0f, m_target = 0.0f, m_velocity = 0.0f;
    bool m_dragging = false;
    float m_time = 0.0f;
    int m_stage = 0;
    float m_pulse = 0.0f;
    cocos2d::CCLabelBMFont* m_priceLabel = nullptr;
    cocos2d::CCLabelBMFont* m_nameLabel = nullptr;
    cocos2d::CCNode* m_unlockButton = nullptr;
    QNPAnimationObject* m_unlockAnimation = nullptr;
    cocos2d::CCNode* m_suggestionButton = nullptr;
    float m_suggestionScale = 1.0f;
    bool m_pendingUnlock = false;
    int m_countdown = 0;
};
