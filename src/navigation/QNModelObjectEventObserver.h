#pragma once
// An invisible widget that watches one condition every frame (game over, a score limit, the last
// level section, the number of showings of its screen) and then takes its own output in the
// navigation graph, named by its Name.

#include <string>

#include "objects/QNModelObject.h"

class QNPAttributeEnum;
class QNPAttributeFloat;

class QNModelObjectEventObserver : public QNModelObject {
public:
    QNModelObjectEventObserver();

    /// "Event Type" (kGameOver, the nine score types, kLastScene, kSecondPlay).
    const std::string& eventType() const;
    float limitNumber() const;
    /// "Plays Before Redirect" with its fraction cut off.
    int playsBeforeRedirect() const;
    /// "Function" is kStartCheckpointEvent: a world entered through the output keeps its checkpoint.
    bool keepsCheckpoint() const;
    bool pausesCurrentWorld() const;

    /// The editor shows the limit for score types and the play count for kSecondPlay only.
    void attributeChanged(QNPAttribute* attribute) override;
    bool initWithDictionary(const cocos2d::CCPlistView& dict) override;

    /// Whether `type` is one of the nine score event types.
    static bool isScoreType(const std::string& type);

protected:
    QNModel* createEmptyCopy() const override { return new QNModelObjectEventObserver(); }

private:
    void deriveVisibility(bool limitToo);

    // Read every frame by the running observer: kept rather than looked up by name.
    QNPAttributeEnum* m_eventType = nullptr;
    QNPAttributeFloat* m_limitNumber = nullptr;
};
