#pragma once
// Platform services: sharing, reviews, game services, web links, messages, confirmation dialogs,
// the window mode and leaving the game. On this platform confirmations answer yes at once, links,
// reviews and game services do nothing, and the window mode and exit reach the game window.

#include <string>

#include "framework/CCObject.h"

class QNPlatformServices {
public:
    /// Called with the answer of a confirmation: 1 yes, 0 no.
    typedef void (cocos2d::CCObject::*SEL_ConfirmHandler)(int answer);

    /// The single instance, created on first use.
    static QNPlatformServices* sharedServices();

    /// Asks the game window for full screen (true) or a window (false): posts the window-mode
    /// request (WM_USER with 1 or 0) to it. Nothing without a window.
    void setWindowMode(bool fullScreen);
    /// Logs "Exit", prints "Doing exit..." on standard output and posts the close request to the
    /// game window.
    void exitGame();
    /// A yes/no question. The target is retained until the next question; with both target and
    /// callback set the callback runs at once with 1 (yes): this desktop shows no dialog and the
    /// message is only logged. Without either nothing happens.
    void confirm(const std::string& message, cocos2d::CCObject* target, SEL_ConfirmHandler callback);
    void openUrl(const std::string& url) { (void)url; }
    void openFacebookPage(const std::string& id, const std::string& url) {
        (void)id;
        (void)url;
    }
    void openReview() {}
    void openGameServices() {}
    /// This desktop has no message box: the text goes to the log as
    /// "[QNPlatformServices] message: <text>".
    void showMessage(const std::string& text);
    /// Reads the score the general settings' score type names from the running world's record
    /// ("Distance" rounded) and logs it; nothing is shared from this desktop. Returns the score,
    /// or -1 when no world runs.
    long long shareScore();
    /// Whether finished runs report their score to the platform's game services. Nothing on this
    /// platform turns it on; tests do.
    bool isScoreReporting() const { return m_scoreReporting; }
    void setScoreReporting(bool reporting) { m_scoreReporting = reporting; }
    /// Reports a finished run's score to the game services; on this platform only logged.
    void reportScore(double distance, double points, double coins);
    /// Whether the device is a television-style one (never on this platform).
    bool isTelevision() const { return false; }

    cocos2d::CCObject* confirmTarget() const { return m_confirmTarget; }

private:
    QNPlatformServices() = default;

    bool m_scoreReporting = false;
    cocos2d::CCObject* m_confirmTarget = nullptr;
    SEL_ConfirmHandler m_confirmCallback = nullptr;
};
