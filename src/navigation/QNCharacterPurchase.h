#pragma once
// Buying a character by a way other than coins: the store, a rewarded video or a web link. The
// character-unlock button and the character carousel ask alike; the services keep the asker alive
// until they answer, through its purchaseDidComplete(identifier) or rewardedVideoDidComplete().

#include <string>

#include "framework/CCObject.h"
#include "navigation/QNModelObjectLocks.h"
#include "services/QNAdController.h"
#include "services/QNPlatformServices.h"
#include "services/QNPurchaseService.h"

namespace qn {

/// Starts buying `character` by its purchase `method` ("kInAppPurchase", "kRewardedVideos",
/// "kWebLink") on behalf of `buyer`. True when a web link was opened: the buyer unlocks the
/// character a moment later, as nothing answers from the web.
template <typename Buyer> bool buyCharacterOutsideGame(const QNModel* character, const std::string& method, Buyer* buyer) {
    if (method == "kInAppPurchase") {
        const std::string identifier = characterString(character, "Store Identifier");
        if (identifier.empty()) return false;
        QNPurchaseService* store = QNPurchaseService::sharedService();
        store->setCompletionTarget(buyer, (QNPurchaseService::SEL_PurchaseHandler)&Buyer::purchaseDidComplete);
        store->purchase(identifier);
    } else if (method == "kRewardedVideos") {
        QNAdController* ads = QNAdController::sharedController();
        ads->setRewardTarget(buyer, callfunc_selector(Buyer::rewardedVideoDidComplete));
        ads->showRewardedVideo();
    } else if (method == "kWebLink") {
        const std::string link = characterString(character, "Web Link");
        if (!link.empty()) QNPlatformServices::sharedServices()->openUrl(link);
        return true;
    }
    return false;
}

} // namespace qn
