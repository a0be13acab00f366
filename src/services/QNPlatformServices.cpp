/*
 * Desktop handling of platform calls: window mode and exit go as messages to the platform window,
 * and scores and messages are only logged. Confirmations are answered yes at once through the
 * stored target and handler, and shareScore works out the current world's score by the project's
 * score type and returns it.
 */
#include "services/QNPlatformServices.h"

#include <cmath>
#include <cstdio>

#include "model/QNModelGeneralSettings.h"
#include "navigation/QNPNavigationController.h"
#include "platform/Window.h"
#include "platform/WindowMessages.h"
#include "world/QNScoreRecords.h"

using namespace cocos2d;

namespace {
/// The answer this desktop gives every confirmation.
constexpr int kAnswerYes = 1;
} // namespace

QNPlatformServices* QNPlatformServices::sharedServices() {
    // Created on the first call and never freed.
    static QNPlatformServices* instance = new QNPlatformServices();
    return instance;
}

void QNPlatformServices::setWindowMode(bool fullScreen) {
    // WM_USER carries 1 for full screen and 0 for windowed; without a window nothing happens.
    if (qn::Window* window = qn::platformWindow()) window->postMessage(qn::WM_USER, fullScreen ? 1 : 0, 0);
}

void QNPlatformServices::exitGame() {
    cocos2d::CCLog("Exit");
    std::printf("Doing exit...\n");
    std::fflush(stdout);
    // The close is posted, so the exit happens when the window handles the message.
    if (qn::Window* window = qn::platformWindow()) window->postMessage(qn::WM_CLOSE, 0, 0);
}

void QNPlatformServices::reportScore(double distance, double points, double coins) {
    cocos2d::CCLog("[QNPlatformServices] - report score: distance %.0f points %.0f coins %.0f", distance, points,
                   coins);
}

void QNPlatformServices::confirm(const std::string& message, CCObject* target, SEL_ConfirmHandler callback) {
    // Retaining the new target before releasing the old one keeps a target passed twice alive.
    CC_SAFE_RETAIN(target);
    CC_SAFE_RELEASE(m_confirmTarget);
    m_confirmTarget = target;
    m_confirmCallback = callback;
    if (!m_confirmTarget || !m_confirmCallback) return;
    CCLog("[QNPlatformServices] confirm: %s", message.c_str());
    CCObject* answered = m_confirmTarget;
    // The extra retain keeps the target alive if the handler calls confirm again and releases the
    // stored target.
    answered->retain();
    (answered->*m_confirmCallback)(kAnswerYes);
    answered->release();
}

void QNPlatformServices::showMessage(const std::string& text) {
    CCLog("[QNPlatformServices] message: %s", text.c_str());
}

long long QNPlatformServices::shareScore() {
    QNPNavigationController* nav = QNPNavigationController::sharedController();
    if (!nav->worldLayer()) return -1;
    const qn::QNScoreRecord& record = qn::scoreRecord(nav->worldKey());
    QNModelGeneralSettings* general = QNModelGeneralSettings::generalSettings();
    const std::string type = general ? general->scoreType() : std::string("Distance");
    // Distance is rounded; coins and points are taken as stored, for example "Coins Collected"
    // gives coins.current.
    double score = std::round(record.distance.current);
    if (type == "Coins Collected")
        score = record.coins.current;
    else if (type == "Points Collected")
        score = record.points.current;
    // A NaN or infinite score is shared as 0.
    const long long value = std::isfinite(score) ? (long long)score : 0;
    CCLog("[QNPlatformServices] share score: %lld (%s); nothing to share with on this desktop", value,
          type.c_str());
    return value;
}
