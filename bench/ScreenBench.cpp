// Frame cost of a menu screen with N buttons: the screen's stage clock and widget updates run by
// the director, and one highlight move across the whole button table.

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "framework/CCDirector.h"
#include "framework/CCMenuItem.h"
#include "model/QNModelCompound.h"
#include "model/QNModelController.h"
#include "model/QNPAttributePoint.h"
#include "navigation/QNModelScreen.h"
#include "navigation/QNNode.h"
#include "navigation/QNPNavigationController.h"
#include "navigation/QNPScreenUi.h"
#include "navigation/QNScreenWidget.h"
#include "navigation/QNWidgetFactory.h"
#include "shell/ProgramAssembly.h"

using namespace cocos2d;

namespace {

// True whenever QN_BENCH_SMOKE is present in the environment, whatever its value; `sizes` then
// drops the 1000-button case.
bool smoke() {
    return std::getenv("QN_BENCH_SMOKE") != nullptr;
}

/// A button stand-in that takes part in the stages and advances its own clock.
class BenchButton : public CCMenuItem, public qn::QNScreenWidget {
public:
    // Only records the stage and draws nothing, so the frame cost measured is the director's
    // dispatch to each button rather than per-button animation work.
    void setWidgetStage(int stage) override { m_stage = stage; }
    void restartWidgetAnimation() override { m_time = 0; }
    // Accumulates the frame time, so every button does a little work on each director frame.
    void updateWidget(float dt) override { m_time += dt; }

private:
    int m_stage = 0;
    float m_time = 0;
};

/// Shows a menu of `count` buttons in a grid as the running scene.
QNPScreen* showMenu(int count) {
    // Cleans the models and resets navigation before building, so each size runs against a fresh
    // model and not the buttons left by the previous case.
    qn::assembleProgram();
    QNModelController* controller = QNModelController::sharedModelController();
    controller->clean();
    QNPNavigationController::sharedController()->reset();
    // Model class "QNModelObjectButton" gets a BenchButton; its position comes from the model's
    // "Position" attribute when that is a point attribute, otherwise it keeps its default
    // position.
    qn::registerWidgetCreator("QNModelObjectButton", [](QNModel* model, QNPScreen*) -> CCNode* {
        auto* button = new BenchButton();
        button->autorelease();
        if (auto* position = dynamic_cast<QNPAttributePoint*>(model->attributeNamed("Position")))
            button->setPosition(position->value());
        return button;
    });
    auto* menu = new QNModelScreen();
    menu->setKey("QNPScreenStart");
    // Lays the buttons out 40 per row, 25 points apart: i = 85 gives column 5 and row 2, so (125,
    // 50); 1000 buttons make 25 rows.
    for (int i = 0; i < count; ++i) {
        auto* button = new QNModelCompound("QNModelObjectButton", "Button");
        static_cast<QNPAttributePoint*>(button->addAttribute("Position", QNPAttribute::kTypePoint))
            ->set(ccp((float)(i % 40) * 25.0f, (float)(i / 40) * 25.0f));
        controller->addModel(button);
        menu->addChild(button);
    }
    // The screen model is registered after all its button children have been added to it.
    controller->addModel(menu);
    CCDirector* director = CCDirector::sharedDirector();
    director->runWithScene(QNPNavigationController::sharedController()->currentScene());
    // One frame runs before the screen is returned, so the work of the first frame stays outside
    // the timed loop.
    director->mainLoop(1.0f / 60.0f);
    return QNPScreen::runningScreen();
}

// Undoes `showMenu`: navigation is reset, the director purged and the models cleaned, leaving
// nothing behind for the next case.
void finish() {
    QNPNavigationController::sharedController()->reset();
    CCDirector::sharedDirector()->purgeDirector();
    QNModelController::sharedModelController()->clean();
}

void BM_MenuFrame(benchmark::State& state) {
    showMenu((int)state.range(0));
    for (auto _ : state) CCDirector::sharedDirector()->mainLoop(1.0f / 60.0f);
    // Items are frames times buttons, so the reported rate is per button per frame.
    state.SetItemsProcessed(state.iterations() * state.range(0));
    finish();
}

void BM_MenuHighlightMove(benchmark::State& state) {
    QNPScreen* screen = showMenu((int)state.range(0));
    int direction = 12;
    for (auto _ : state) {
        screen->moveHighlight(direction);
        // Cycles 12, 13, 14, 15, 12, … so consecutive moves never pass the same value twice in a
        // row.
        direction = direction == 15 ? 12 : direction + 1;
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    finish();
}

void sizes(benchmark::internal::Benchmark* b) {
    b->Arg(100);
    if (!smoke()) b->Arg(1000);
}

} // namespace

BENCHMARK(BM_MenuFrame)->Apply(sizes);
BENCHMARK(BM_MenuHighlightMove)->Apply(sizes);
