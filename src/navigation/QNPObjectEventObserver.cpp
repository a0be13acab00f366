/*
 * Each frame, update reads the model's event type and tests one condition: game over in the world
 * layer, enough plays of the top screen, a start at the last level section of its world, or a
 * score from the table below reaching the model's limit. When the condition holds, fire passes the
 * model's display name and flags to the top UI screen's navigateTo. The "kSecondPlay" and
 * "kLastScene" tests disarm the observer before testing, so each tests only once for this
 * observer. The game-over and score tests have no such guard and test on every frame.
 */
#include "navigation/QNPObjectEventObserver.h"

#include "model/QNModelController.h"
#include "navigation/QNModelObjectEventObserver.h"
#include "navigation/QNModelScreen.h"
#include "navigation/QNPNavigationController.h"
#include "navigation/QNPScreenUi.h"
#include "navigation/QNSceneBuildHooks.h"
#include "services/QNPSettingsController.h"
#include "world/QNPScreenScene.h"
#include "world/QNScoreRecords.h"

using namespace cocos2d;

namespace {

// One score event type: the event-type string it matches, the text it logs, the saveScores flag
// passed to fire, and the accessor that picks the compared value from a world's score record.
struct ScoreEvent {
    const char* type;
    const char* line;
    bool saveScores;
    double (*value)(const qn::QNScoreRecord&);
};

// update searches these rows in order. A type that matches no row and none of the three named
// types does nothing. Total points is the only row that passes false for saveScores.
const ScoreEvent kScoreEvents[] = {
    {"kScoreSessionDistance", "session distance", true, [](const qn::QNScoreRecord& r) { return r.distance.current; }},
    {"kScoreSessionPoints", "session points", true, [](const qn::QNScoreRecord& r) { return r.points.current; }},
    {"kScoreSessionCoins", "session coins", true, [](const qn::QNScoreRecord& r) { return r.coins.current; }},
    {"kScoreTotalDistance", "total distance", true, [](const qn::QNScoreRecord& r) { return r.distance.total; }},
    {"kScoreTotalPoints", "total points", false, [](const qn::QNScoreRecord& r) { return r.points.total; }},
    {"kScoreTotalCoins", "total coins", true, [](const qn::QNScoreRecord& r) { return r.coins.total; }},
    {"kScoreBestDistance", "best distance", true, [](const qn::QNScoreRecord& r) { return r.distance.best; }},
    {"kScoreBestPoints", "best points", true, [](const qn::QNScoreRecord& r) { return r.points.best; }},
    {"kScoreBestCoins", "best coins", true, [](const qn::QNScoreRecord& r) { return r.coins.best; }},
};

} // namespace

QNPObjectEventObserver* QNPObjectEventObserver::create(QNModelObjectEventObserver* model) {
    if (!model) return nullptr;
    auto* observer = new QNPObjectEventObserver();
    observer->autorelease();
    observer->setModel(model);
    // The z-order comes from the model's depth; setModel only stores the pointer.
    observer->setZOrder(model->depth());
    return observer;
}

void QNPObjectEventObserver::update(float dt) {
    (void)dt;
    QNPNavigationController* nav = QNPNavigationController::sharedController();
    QNPScreen* top = nav->topScreenLayer();
    // With no model or no top screen layer nothing is tested, so an armed observer stays armed.
    if (!m_model || !top) return;
    const std::string& type = m_model->eventType();
    // Fires with saveScores false on each frame the world layer reports game over; without a world
    // layer nothing happens.
    if (type == "kGameOver") {
        QNPScreenScene* world = nav->worldLayer();
        if (world && world->isGameOver()) {
            CCLog("[QNPObjectEventObserver] Got Game OVER in observer");
            fire(false);
        }
        return;
    }
    if (type == "kSecondPlay") {
        if (!m_armed) return;
        m_armed = false;
        const std::string key = top->key();
        QNPSettingsController* settings = QNPSettingsController::sharedSettings();
        // Below the model's play count, this showing is counted under the screen's key and nothing
        // fires. With playsBeforeRedirect 2, counts 0 and 1 are marked and become 1 and 2, and the
        // showing at count 2 fires.
        if (settings->screenPlayedCount(key) < m_model->playsBeforeRedirect()) {
            settings->markScreenPlayed(key);
            return;
        }
        fire(true);
        return;
    }
    if (type == "kLastScene") {
        if (!m_armed) return;
        m_armed = false;
        // The observer is disarmed even when the start was not at the last section, so a later
        // frame never fires it.
        if (!startedAtLastSection()) return;
        CCLog("[QNPObjectEventObserver] Got \"Last Scene\" event in observer");
        fire(true);
        return;
    }
    for (const ScoreEvent& event : kScoreEvents) {
        if (type != event.type) continue;
        // The record is the current world key's. For example, with limit 500, session coins of 499
        // fire nothing this frame, while 500 fires.
        if (event.value(qn::scoreRecord(nav->worldKey())) < m_model->limitNumber()) return;
        CCLog("[QNPObjectEventObserver] an event observer got %s limit", event.line);
        fire(event.saveScores);
        return;
    }
}

// Looks up the start section by id and takes its parent world. It then walks every level section
// in the model controller's list order; once the start has been found, any later section of the
// same world means the start was not the last. A section id below 1, or a model that is not a
// level section, gives false.
bool QNPObjectEventObserver::startedAtLastSection() {
    const int section = QNPNavigationController::sharedController()->startSection();
    if (section < 1) return false;
    QNModelController* controller = QNModelController::sharedModelController();
    QNModel* start = controller->modelById((unsigned)section);
    if (!start || !start->hasClassName("QNModelLevelSection")) return false;
    const int world = qn::sectionParentId(start);
    bool found = false;
    for (QNModel* model : controller->modelListOfClass("QNModelLevelSection")) {
        if (qn::sectionParentId(model) != world) continue;
        if (model->id() == (unsigned)section)
            found = true;
        else if (found)
            return false;
    }
    return found;
}

void QNPObjectEventObserver::fire(bool saveScores) {
    // Only a top layer that is a QNPScreenUi can navigate; otherwise firing does nothing.
    auto* top = dynamic_cast<QNPScreenUi*>(QNPNavigationController::sharedController()->topScreenLayer());
    if (!top) return;
    // The step may rebuild the overlay or replace the scene that holds this observer.
    retain();
    top->retain();
    top->navigateTo(m_model->displayName(), 0, !m_model->keepsCheckpoint(), m_model->pausesCurrentWorld() ? 0 : 1,
                    saveScores);
    top->release();
    release();
}
