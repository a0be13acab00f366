// The window shell on the headless back-end: window modes, the message hook and relayouts.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "TestSupport.h"
#include "framework/CCEGLView.h"
#include "model/QNModelController.h"
#include "platform/Window.h"
#include "shell/DesignResolution.h"
#include "shell/WindowShell.h"

using namespace cocos2d;
using namespace qn;

namespace {

// With a null orientation the orientation key is left out of the settings entirely.
std::string settingsFile(const char* orientation) {
    std::string extra = orientation ? std::string("<key>orientation</key><string>") + orientation + "</string>" : "";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>ROOT</key><array><dict>"
           "<key>className</key><string>QNModelGeneralSettings</string><key>id</key><string>1</string>"
           "<key>Name</key><dict><key>value</key><string>Settings</string></dict>" +
           extra + "</dict></array></dict></plist>\n";
}

// Each test starts with freshly loaded general settings and a headless window at (100, 50), sized
// 1920 x 1080, attached to the shared view. `shellWindowProc` is installed as the view's message
// hook.
class WindowShellTest : public ::testing::Test {
protected:
    void SetUp() override { start(nullptr); }

    // Tests call `start` again to reload with an orientation. The controller is cleaned first so
    // the earlier settings do not linger. The temporary folder is deleted when `start` returns, so
    // `loadData` must have finished reading it by then.
    void start(const char* orientation) {
        QNModelController::sharedModelController()->clean();
        qntest::TempDir dir;
        std::string path = dir.write("data/QNModelGeneralSettings.0.attributes.xml", settingsFile(orientation));
        QNModelController::sharedModelController()->loadData(path, false);
        // Shell state is reset before the new window is registered as `shellWindow`, so nothing
        // from a previous test carries over.
        resetShellState();
        window = createHeadlessWindow(WindowRect::fromSize(100, 50, 1920, 1080));
        CCEGLView::sharedOpenGLView()->attachWindow(window.get());
        CCEGLView::sharedOpenGLView()->setWndProc(shellWindowProc);
        shellState().shellWindow = window.get();
    }

    // The hook is cleared and the view detached before the fixture's `window` member is destroyed.
    // This leaves the shared view with no pointer to a freed window.
    void TearDown() override {
        CCEGLView::sharedOpenGLView()->setWndProc(nullptr);
        CCEGLView::sharedOpenGLView()->attachWindow(nullptr);
        resetShellState();
        QNModelController::sharedModelController()->clean();
    }

    CCSize frame() const { return CCEGLView::sharedOpenGLView()->getFrameSize(); }

    // The fixture owns the window; the view and the shell state only hold its raw pointer.
    std::unique_ptr<Window> window;
};

// Full screen keeps the window at the monitor's exact rect. The view's frame matches it.
TEST_F(WindowShellTest, FullScreenCoversTheMonitorExactly) {
    applyWindowMode(true, true);
    EXPECT_EQ(window->style(), 0x90000000u);
    EXPECT_EQ(window->windowRect(), WindowRect::fromSize(100, 50, 1920, 1080));
    EXPECT_EQ(frame(), CCSize(1920, 1080));
}

TEST_F(WindowShellTest, WindowedIsSixTenthsOfTheMonitorCentredOnIt) {
    applyWindowMode(false, true);
    EXPECT_EQ(window->style(), 0x10CF0000u);
    // 1920 x 0.6 = 1152, 1080 x 0.6 = 648; centred: 100 + 960 - 576, 50 + 540 - 324.
    EXPECT_EQ(window->windowRect(), WindowRect::fromSize(484, 266, 1152, 648));
    EXPECT_EQ(frame(), CCSize(1152, 648));
}

// `WM_USER` with wParam 0 asks for windowed mode while the window is already windowed. The hook
// must neither arm move suppression nor move the window.
TEST_F(WindowShellTest, RepeatedRequestChangesNothing) {
    applyWindowMode(false, true);
    window->postMessage(WM_USER, 0, 0);
    window->pumpMessages();
    EXPECT_EQ(shellState().moveSuppressCount, 0);
    EXPECT_EQ(window->windowRect(), WindowRect::fromSize(484, 266, 1152, 648));
}

TEST_F(WindowShellTest, TheTwoMovesAfterAToggleKeepTheWindowInPlace) {
    applyWindowMode(false, true);
    // Counts the position changes whose move the hook stripped, the view's own re-centring included.
    static int stripped = 0;
    stripped = 0;
    // The wrapper checks the position change before and after `shellWindowProc` runs. A move that
    // the hook suppressed shows up as `SWP_NOMOVE` being set afterwards.
    CCEGLView::sharedOpenGLView()->setWndProc([](unsigned m, uintptr_t w, intptr_t l, bool* p) -> long {
        const WindowPos* pos = m == WM_WINDOWPOSCHANGING ? reinterpret_cast<const WindowPos*>(l) : nullptr;
        const bool wouldMove = pos && !(pos->flags & SWP_NOMOVE);
        long r = shellWindowProc(m, w, l, p);
        if (wouldMove && (pos->flags & SWP_NOMOVE)) ++stripped;
        return r;
    });
    // wParam 1 asks for full screen, toggling the window out of windowed mode.
    window->postMessage(WM_USER, 1, 0);
    window->pumpMessages();
    EXPECT_TRUE(shellState().currentFullScreen);
    const WindowRect placed = window->windowRect();
    EXPECT_EQ(placed, WindowRect::fromSize(100, 50, 1920, 1080));
    ASSERT_GT(shellState().moveSuppressCount, 0) << "the toggle did not arm the move suppression";
    // Whatever of the two suppressions the toggle's own resize did not use is used by the next moves.
    int moves = 0;
    // The cap of 3 ends the loop even if the suppression count never drops.
    while (shellState().moveSuppressCount > 0 && moves < 3) {
        window->setWindowPos(7, 9, placed.width(), placed.height(), 0);
        EXPECT_EQ(window->windowRect(), placed);
        ++moves;
    }
    EXPECT_GE(moves, 1);
    // Exactly two moves are stripped in all: those from the toggle's own resize plus those from
    // this loop.
    EXPECT_EQ(stripped, 2);
    // Once the count is spent, a move goes through unchanged.
    window->setWindowPos(7, 9, placed.width(), placed.height(), 0);
    EXPECT_EQ(window->windowRect().left, 7);
}

// After a border drag to 800 x 600, switching to full screen and back must give the same rects and
// frames as the tests that start from a fresh window.
TEST_F(WindowShellTest, ModeChangesAfterABorderDragLandWhereAFreshWindowWould) {
    // The drag's relayout arms a suppression that the view's re-centring leaves partly unused.
    applyWindowMode(false, true);
    window->simulateWindowManagerAction(WindowAction::Resize, 800, 600);
    ASSERT_EQ(frame(), CCSize(800, 600));
    window->postMessage(WM_USER, 1, 0);
    window->pumpMessages();
    EXPECT_EQ(window->windowRect(), WindowRect::fromSize(100, 50, 1920, 1080));
    EXPECT_EQ(frame(), CCSize(1920, 1080));
    window->postMessage(WM_USER, 0, 0);
    window->pumpMessages();
    EXPECT_EQ(window->windowRect(), WindowRect::fromSize(484, 266, 1152, 648));
    EXPECT_EQ(frame(), CCSize(1152, 648));
}

// Restoring a window minimised while maximised brings it back maximised. The view's frame follows
// the client rect, here the full 1920 x 1080.
TEST_F(WindowShellTest, MinimisingAMaximisedWindowRestoresItMaximised) {
    applyWindowMode(false, true);
    window->simulateWindowManagerAction(WindowAction::Maximize);
    ASSERT_EQ(window->showState(), SW_SHOWMAXIMIZED);
    window->simulateWindowManagerAction(WindowAction::Minimize);
    EXPECT_EQ(window->showState(), SW_SHOWMINIMIZED);
    window->simulateWindowManagerAction(WindowAction::Restore);
    EXPECT_EQ(window->showState(), SW_SHOWMAXIMIZED);
    WindowRect client = window->clientRect();
    EXPECT_EQ(frame(), CCSize((float)client.width(), (float)client.height()));
    EXPECT_EQ(frame(), CCSize(1920, 1080));
}

TEST_F(WindowShellTest, BorderDragRelayoutsOnceWhenItEnds) {
    applyWindowMode(false, true);
    applyProjectDesignResolution();
    struct Seen {
        unsigned message;
        CCSize frame;
    };
    // A lambda without captures cannot reach `log` directly, so the log is reached through a
    // static pointer. The pointer is cleared right after the drag so that no later message writes
    // to `log` once it is gone.
    static std::vector<Seen>* seen = nullptr;
    std::vector<Seen> log;
    seen = &log;
    CCEGLView::sharedOpenGLView()->setWndProc([](unsigned m, uintptr_t w, intptr_t l, bool* p) -> long {
        long r = shellWindowProc(m, w, l, p);
        seen->push_back({m, CCEGLView::sharedOpenGLView()->getFrameSize()});
        return r;
    });
    window->simulateWindowManagerAction(WindowAction::Resize, 800, 600);
    seen = nullptr;
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().message, WM_EXITSIZEMOVE);
    int sizeSteps = 0;
    // The last entry is skipped. Every `WM_SIZE` before `WM_EXITSIZEMOVE` must still show the
    // pre-drag frame of 1152 x 648, so the relayout happens only once the drag ends.
    for (size_t i = 0; i + 1 < log.size(); ++i) {
        if (log[i].message != WM_SIZE) continue;
        ++sizeSteps;
        EXPECT_EQ(log[i].frame, CCSize(1152, 648)) << "relayout during the drag, step " << sizeSteps;
    }
    EXPECT_GE(sizeSteps, 1);
    EXPECT_EQ(frame(), CCSize(800, 600));
}

// A portrait project toggled to full screen must keep its 640 x 1136 design size and the no-border
// policy.
TEST_F(WindowShellTest, RuntimeToggleKeepsAPortraitProjectPortrait) {
    start("QNPScreenOrientationPortrait");
    applyWindowMode(false, true);
    applyProjectDesignResolution();
    window->postMessage(WM_USER, 1, 0);
    window->pumpMessages();
    EXPECT_EQ(CCEGLView::sharedOpenGLView()->getDesignResolutionSize(), CCSize(640, 1136));
    EXPECT_EQ(CCEGLView::sharedOpenGLView()->getResolutionPolicy(), kResolutionNoBorder);
}

// A landscape project uses the 1136 x 640 design size after a resize.
TEST_F(WindowShellTest, LandscapeProjectsUseTheLandscapeDesignSize) {
    start("QNPScreenOrientationLandscape");
    applyWindowMode(false, true);
    applyProjectDesignResolution();
    window->simulateWindowManagerAction(WindowAction::Resize, 900, 500);
    EXPECT_EQ(CCEGLView::sharedOpenGLView()->getDesignResolutionSize(), CCSize(1136, 640));
}

} // namespace
