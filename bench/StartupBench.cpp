// Start-up of the bundled sample, headless and in this process: from the entry point's start-up
// sequence (general settings, store, window mode, run loop, the delegate's launch and the loading
// screen) to the first frame that draws the sample's first menu (the frame after navigation left
// the loading screen). Reports the wall time, this thread's CPU time and the frame count of that
// stretch; the simulated clock and a fixed seed make the frame count the same on every run.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>

#include "framework/CCApplication.h"
#include "framework/CCDirector.h"
#include "framework/CCEGLView.h"
#include "framework/CCRenderer.h"
#include "navigation/QNPNavigationController.h"
#include "platform/Clock.h"
#include "platform/DebugLog.h"
#include "platform/Window.h"
#include "shell/QNPAppDelegate.h"
#include "shell/Startup.h"

using namespace cocos2d;

namespace {

constexpr const char* kStartScreenKey = "QNPScreenStart";
/// A run that has not reached a menu by then is a failure, not a slow start.
constexpr std::int64_t kFrameLimit = 3000;

double cpuNow() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

std::string makeTempDir() {
    char pattern[] = "/tmp/qnbench-startup-XXXXXX";
    return mkdtemp(pattern) ? std::string(pattern) : std::string("/tmp");
}

void BM_StartupToMainMenu(benchmark::State& state) {
    const std::string project = std::string(QN_SOURCE_DIR) + "/samples/runner";
    const std::string scratch = makeTempDir();
    char previousDir[4096];
    if (!getcwd(previousDir, sizeof previousDir)) previousDir[0] = '\0';
    QNPAppDelegate delegate;
    double wallTotal = 0.0, cpuTotal = 0.0;
    std::int64_t menuFrame = 0;
    for (auto _ : state) {
        if (chdir(project.c_str()) != 0) {
            state.SkipWithError("the sample's folder cannot be entered");
            break;
        }
        qn::RunOptions options;
        options.headless = true;
        options.hasSeed = true;
        options.seed = 1;
        options.frameLimit = kFrameLimit;
        options.projectDir = project;
        options.storeFile = scratch + "/store.xml";
        std::remove(options.storeFile.c_str());
        qn::setLogFile(scratch + "/log.txt");
        std::srand(options.seed);
        qn::useSimulatedClock(options.clockStart);
        CCApplication::setRunOptions(options);
        auto window = qn::createHeadlessWindow(qn::WindowRect::fromSize(0, 0, 1920, 1080));
        CCEGLView::sharedOpenGLView()->attachWindow(window.get());
        CCRenderer::sharedRenderer()->attachToDirector();

        menuFrame = 0;
        std::int64_t switchFrame = 0;
        const auto wallStart = std::chrono::steady_clock::now();
        const double cpuStart = cpuNow();
        double wall = 0.0, cpu = 0.0;
        CCApplication::setAfterFrameHook([&](std::int64_t frame) {
            if (menuFrame) return;
            if (!switchFrame) {
                const std::string key = QNPNavigationController::sharedController()->currentScreenKey();
                if (!key.empty() && key != kStartScreenKey) switchFrame = frame;
                return;
            }
            // Navigation replaces the scene during a frame; the menu is drawn from the next one.
            menuFrame = frame;
            cpu = cpuNow() - cpuStart;
            wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
            CCDirector::sharedDirector()->end();
        });
        qn::runPlayer(window.get(), nullptr);

        CCApplication::setAfterFrameHook(nullptr);
        CCDirector::sharedDirector()->purgeDirector();
        QNPNavigationController::sharedController()->reset();
        CCEGLView::sharedOpenGLView()->attachWindow(nullptr);
        qn::setLogFile("");
        if (!menuFrame) {
            state.SkipWithError("no menu within the frame limit");
            break;
        }
        state.SetIterationTime(wall);
        wallTotal += wall;
        cpuTotal += cpu;
    }
    if (previousDir[0] && chdir(previousDir) != 0) state.SkipWithError("cannot return to the start folder");
    const double n = (double)state.iterations();
    state.counters["menu_frame"] = (double)menuFrame;
    state.counters["wall_ms"] = n > 0 ? wallTotal / n * 1e3 : 0.0;
    state.counters["cpu_ms"] = n > 0 ? cpuTotal / n * 1e3 : 0.0;
}
BENCHMARK(BM_StartupToMainMenu)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
