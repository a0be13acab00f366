#pragma once
// The powerup button model ("Action Button"): a button whose "Powerup Selection" names a powerup
// asset, spent from the inventory on a tap (or on press), with a count label, a refill timer and a
// threshold of the best distance before it shows.

#include <string>

#include "framework/CCGeometry.h"
#include "navigation/QNModelObjectButton.h"

class QNPAttributeBoolean;
class QNPAttributeEnum;

class QNModelObjectButtonPowerup : public QNModelObjectButton {
public:
    QNModelObjectButtonPowerup();

    /// The powerup asset "Powerup Selection" names (a `QNModelAssetPowerup`), or nullptr.
    QNModel* powerup() const;
    bool forceActionOnPress() const;
    /// "Layering" is "Above Character".
    bool dropsAboveCharacter() const;
    /// Percent of the best distance the run must reach before the button shows; 0 always.
    float visibilityThreshold() const;
    cocos2d::CCPoint labelOffset() const;
    float labelScale() const;
    bool unlimitedUse() const;
    int maxRefill() const;
    /// Minutes per refilled unit; 0 for none.
    int refillTimeout() const;
    bool refillAtStart() const;

    /// Hides the refill settings in the editor while "Unlimited Use" is set.
    void attributeChanged(QNPAttribute* attribute) override;

    /// Recomputes the powerup choices of every registered powerup button (the model controller's
    /// refresh after powerup assets came or went).
    static void refreshAllPowerupChoices();

protected:
    QNModel* createEmptyCopy() const override { return new QNModelObjectButtonPowerup(); }

private:
    QNPAttributeBoolean* m_unlimitedUse = nullptr;
};

namespace qn {
/// Turns the inherited "Action" enumeration of a shop button into its "Powerup Selection".
void makePowerupSelection(QNPAttributeEnum* action);
/// The powerup asset ids of the project as choices ("%d", Name), keeping the selected value.
void refreshPowerupChoices(QNPAttributeEnum* selection);
/// The `QNModelAssetPowerup` whose id `selection` holds as decimal text, or nullptr.
QNModel* selectedPowerup(const QNPAttributeEnum* selection);
/// A float attribute read as an integer (0 when absent or not finite).
int integerValue(const QNModel* model, const char* name);
} // namespace qn
