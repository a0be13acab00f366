// Paying with coins and the event observer's model values, without a running player.

#include <gtest/gtest.h>

#include "model/QNPAttributeEnum.h"
#include "model/QNPAttributeFloat.h"
#include "navigation/QNModelObjectEventObserver.h"
#include "navigation/QNUnlocks.h"
#include "world/QNScoreRecords.h"

namespace {

// Each case sets the global coin record: 50 from a total of 120 leaves 70 and caps a current 100
// to 70 while a current 30 stays; 50.9 takes 50; 120 empties the total; 120.5 is refused and
// leaves both counts as they were.
TEST(Coins, PayingTakesWholeCoinsFromTheTotalAndKeepsTheCurrentCountBelowIt) {
    struct Case {
        double total, current;
        float price;
        bool paid;
        double totalAfter, currentAfter;
    } cases[] = {
        {120, 100, 50.0f, true, 70, 70},
        {120, 30, 50.0f, true, 70, 30},
        {120, 100, 50.9f, true, 70, 70},
        {120, 100, 120.0f, true, 0, 0},
        {120, 100, 120.5f, false, 120, 100},
    };
    for (const Case& c : cases) {
        qn::QNScoreItem& coins = qn::scoreRecord("").coins;
        coins.total = c.total;
        coins.current = c.current;
        EXPECT_EQ(qn::payCoins(c.price), c.paid) << c.price;
        EXPECT_EQ(coins.total, c.totalAfter) << c.price;
        EXPECT_EQ(coins.current, c.currentAfter) << c.price;
    }
}

// The float is cut toward zero: 2.9 gives 2, 0.5 gives 0 and -3 stays -3; a huge value stops at
// the int maximum, and a huge negative one gives 0.
TEST(EventObserverModel, PlaysBeforeRedirectIsCutToAWholeNumberThatNeverOverflows) {
    QNModelObjectEventObserver observer;
    auto* plays = static_cast<QNPAttributeFloat*>(observer.attributeNamed("Plays Before Redirect"));
    struct Case {
        float value;
        int expected;
    } cases[] = {{1.0f, 1}, {2.9f, 2}, {0.5f, 0}, {-3.0f, -3}, {1e20f, 2147483647}, {-1e20f, 0}};
    for (const Case& c : cases) {
        // The true argument is passed with each set; its meaning is not checked here.
        plays->set(c.value, true);
        EXPECT_EQ(observer.playsBeforeRedirect(), c.expected) << c.value;
    }
}

// A new observer is named Event Observer and watches kGameOver; the limit shows for a score event
// and the play count for a redirect event.
TEST(EventObserverModel, TheEditorShowsTheLimitForScoresAndTheCountForRedirects) {
    QNModelObjectEventObserver observer;
    EXPECT_EQ(observer.displayName(), "Event Observer");
    EXPECT_EQ(observer.eventType(), "kGameOver");
    auto* type = static_cast<QNPAttributeEnum*>(observer.attributeNamed("Event Type"));
    QNPAttribute* limit = observer.attributeNamed("Limit Number");
    QNPAttribute* plays = observer.attributeNamed("Plays Before Redirect");
    // The editor reports each change of a value to its model.
    type->set("kScoreBestCoins");
    // Visibility changes only when attributeChanged is called after the set.
    observer.attributeChanged(type);
    EXPECT_TRUE(limit->isVisible());
    EXPECT_FALSE(plays->isVisible());
    type->set("kSecondPlay");
    observer.attributeChanged(type);
    EXPECT_FALSE(limit->isVisible());
    EXPECT_TRUE(plays->isVisible());
}

} // namespace
