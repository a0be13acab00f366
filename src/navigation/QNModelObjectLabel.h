#pragma once
// The model of a label: a placed object showing a fixed text, the name of the level the world
// starts at, the loading percentage, or a score (distance, points or coins; current, best or
// total; of the running world, of a named world or of the whole game) in a bitmap font.

#include <string>

#include "objects/QNModelObject.h"

class QNPAttributeEnum;

class QNModelObjectLabel : public QNModelObject {
public:
    /// What the label shows ("Action").
    static constexpr const char* kActionUserText = "kCustomVector";
    static constexpr const char* kActionScore = "kScoreVector";
    static constexpr const char* kActionStartSceneName = "kStartSceneName";
    static constexpr const char* kActionLoadingCounter = "kLoadingCounter";
    /// Which record a score comes from ("World"), besides a world's key.
    static constexpr const char* kWorldGlobal = "kGlobal";
    static constexpr const char* kWorldCurrent = "kCurrentWorld";
    /// "Score Type" and "Amount".
    static constexpr const char* kScoreDistance = "kScoreDistance";
    static constexpr const char* kScorePoints = "kScorePoints";
    static constexpr const char* kScoreCoins = "kScoreCoins";
    static constexpr const char* kAmountBest = "kScoreBest";
    static constexpr const char* kAmountCurrent = "kScoreCurrent";
    static constexpr const char* kAmountTotal = "kScoreTotal";
    /// "Alignment".
    static constexpr const char* kAlignLeft = "kCCTextAlignmentLeft";
    static constexpr const char* kAlignCenter = "kCCTextAlignmentCenter";
    static constexpr const char* kAlignRight = "kCCTextAlignmentRight";

    QNModelObjectLabel();

    /// Also reads the measured size of a user text ("calculatedSize").
    bool initWithDictionary(const cocos2d::CCPlistView& dict) override;
    /// Also writes "calculatedSize" for a non-empty user text measured other than 100 by 100.
    cocos2d::CCDictionary* attributesDictionary() override;
    void copyFrom(QNModel* other) override;
    /// The measured size of a user text in a font that exists; 100 by 100 otherwise.
    cocos2d::CCSize contentSize() const override;

    const std::string& action() const;
    const std::string& world() const;
    const std::string& scoreType() const;
    const std::string& amount() const;
    const std::string& alignment() const;
    const std::string& text() const;
    /// The "Font" choice read as an id; -1 when it is not a number.
    long long fontId() const;
    float tracking() const;
    bool sticksToEdge() const;
    float autohide() const;
    const cocos2d::CCSize& calculatedSize() const { return m_calculatedSize; }
    void setCalculatedSize(const cocos2d::CCSize& size) { m_calculatedSize = size; }

    /// Recomputes the "World" choices (all, current, then every world of the navigation graph)
    /// and the "Font" choices (every font model); the selections stay.
    void refreshChoices();
    /// refreshChoices of every label model of the project.
    static void refreshAllLabels();

protected:
    QNModel* createEmptyCopy() const override { return new QNModelObjectLabel(); }

private:
    bool measuresUserText() const;

    QNPAttributeEnum* m_action = nullptr;
    QNPAttributeEnum* m_world = nullptr;
    QNPAttributeEnum* m_scoreType = nullptr;
    QNPAttributeEnum* m_amount = nullptr;
    QNPAttributeEnum* m_alignment = nullptr;
    QNPAttributeEnum* m_font = nullptr;
    cocos2d::CCSize m_calculatedSize{100.0f, 100.0f};
};
