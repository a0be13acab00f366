#include "services/QNPlatformServices.h"

#include <cstdio>

#include "framework/CCObject.h"
#include "platform/Window.h"
#include "platform/WindowMessages.h"

QNPlatformServices* QNPlatformServices::sharedServices() {
    static QNPlatformServices* instance = new QNPlatformServices();
    return instance;
}

void QNPlatformServices::setWindowMode(bool fullScreen) {
    if (qn::Window* window = qn::platformWindow()) window->postMessage(qn::WM_USER, fullScreen ? 1 : 0, 0);
}

void QNPlatformServices::exitGame() {
    cocos2d::CCLog("Exit");
    std::printf("Doing exit...\n");
    std::fflush(stdout);
    if (qn::Window* window = qn::platformWindow()) window->postMessage(qn::WM_CLOSE, 0, 0);
}

void QNPlatformServices::reportScore(double distance, double points, double coins) {
    cocos2d::CCLog("[QNPlatformServices] - report score: distance %.0f points %.0f coins %.0f", distance, points,
                   coins);
}

bool QNPlatformServices::confirm(const std::string& text) {
    cocos2d::CCLog("[QNPlatformServices] confirm: %s", text.c_str());
    return true;
}
