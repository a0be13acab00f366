// Restarts of a running world: checkpoints saved and restored (character, camera and the sections
// around them), the next checkpoint activated, score records that restarts must not count twice,
// start sections that cannot be found, and the score report at game over.

#include "WorldTestSupport.h"

#include "model/QNPAttributeReference.h"
#include "objects/QNModelCharacter.h"
#include "objects/QNModelPolygon.h"
#include "objects/QNModelPowerup.h"
#include "objects/QNPObjectAssetPowerup.h"
#include "presentation/QNModelAnimation.h"
#include "services/QNPlatformServices.h"
#include "world/QNSectionStreamer.h"

using namespace cocos2d;
using namespace worldtest;

namespace {

class Restart : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        model = worldModel("W");
        setSpeeds(model, 0, 0, 0); // a still world: nothing scrolls unless a test moves it
        start = section(model, 2000, 0, 0, 2000); // reaches past the look-ahead: nothing streams
    }
    void TearDown() override {
        QNPlatformServices::sharedServices()->setScoreReporting(false);
        WorldTest::TearDown();
    }
    template <typename T> T* make(const char* className) {
        auto* m = dynamic_cast<T*>(navtest::controller()->createModel(className));
        EXPECT_NE(m, nullptr) << className;
        return m;
    }
    /// A character on a 40 by 40 square placed in `s` at `at`.
    void character(QNModelLevelSection* s, CCPoint at) {
        auto* asset = make<QNModelAssetCharacter>("QNModelAssetCharacter");
        asset->collisionShape()->makeDefault(CCSize(40, 40), CCPointZero);
        auto* placed = make<QNModelObjectAssetCharacter>("QNModelObjectAssetCharacter");
        placed->setAsset(asset);
        placed->setPosition(at);
        s->addChild(placed);
    }
    /// A checkpoint powerup placed in `s` at `at`.
    void checkpoint(QNModelLevelSection* s, CCPoint at) {
        auto* asset = make<QNModelAssetPowerup>("QNModelAssetPowerup");
        asset->setTypeKey("kPowerupCheckpoint");
        static_cast<QNPAttributeAnimation*>(asset->attributeNamed("Idle Animation"))
            ->setTarget(make<QNModelAnimation>("QNModelAnimation"));
        asset->collisionShape()->makeDefault(CCSize(40, 40), CCPointZero);
        auto* placed = make<QNModelObjectAssetPowerup>("QNModelObjectAssetPowerup");
        placed->setAsset(asset);
        placed->setPosition(at);
        s->addChild(placed);
    }
    QNPScreenScene* play() {
        QNPScreenScene* world = enter("W");
        EXPECT_NE(world, nullptr);
        if (world) world->physicsWorld()->SetGravity(b2Vec2(0, 0));
        return world;
    }
    static QNPObject* firstCharacter(QNPScreenScene* world) {
        CCArray* characters = world->inputController()->characters();
        return characters->count() ? static_cast<QNPObject*>(characters->objectAtIndex(0)) : nullptr;
    }
    std::vector<QNPObjectAssetPowerup*> checkpointsOnLayer(QNPScreenScene* world) {
        std::vector<QNPObjectAssetPowerup*> out;
        for (CCObject* child : world->gameLayer()->getChildren()->data())
            if (auto* p = dynamic_cast<QNPObjectAssetPowerup*>(child)) out.push_back(p);
        return out;
    }

    QNModelScreenScene* model = nullptr;
    QNModelLevelSection* start = nullptr;
};

TEST_F(Restart, ACheckpointRestartPutsTheCharacterCameraAndSectionBack) {
    // The character comes from an init section, whose authored place is the start point.
    QNModelLevelSection* init = section(model, 0);
    init->setInitSection(true);
    character(init, CCPoint(300, 300));
    QNModelLevelSection* far = section(model, 800, 0, 5000); // eligible only from 5000 on
    QNPScreenScene* world = play();
    ASSERT_NE(firstCharacter(world), nullptr);

    world->saveCheckpoint(CCPoint(3300, 340), (int)far->id(), 3000.0f);
    const qn::QNCheckpointRecord& record = qn::checkpointRecord("W");
    EXPECT_FLOAT_EQ(record.distance, 3000.0f);
    // The camera goes back along the direction by how far ahead of the start the checkpoint lies.
    EXPECT_FLOAT_EQ(record.cameraX, -3000.0f);
    EXPECT_FLOAT_EQ(record.cameraY, 0.0f);

    log.clear();
    world->requestRestart();
    runFrames(1);
    EXPECT_EQ(count("Restore Camera Positon: -3000.000000 0.000000"), 1) << log;
    EXPECT_EQ(count("add level section: " + std::to_string(far->id())), 1) << "the checkpoint's section";
    EXPECT_FLOAT_EQ(far->placedStartDistance(), 3000.0f);
    EXPECT_FLOAT_EQ(world->streamer().sectionCursor(), 3800.0f);
    QNPObject* hero = firstCharacter(world);
    ASSERT_NE(hero, nullptr);
    EXPECT_NEAR(hero->getPositionX(), 3300.0f, 1.0f);
    EXPECT_NEAR(hero->getPositionY(), 340.0f, 1.0f);
    EXPECT_NEAR(world->gameLayer()->getPositionX(), -3000.0f, 1.0f);
    EXPECT_NEAR(world->gameLayer()->getPositionY(), 0.0f, 1.0f);
    EXPECT_FLOAT_EQ(world->streamer().lookAhead(), QNSectionStreamer::kInitialLookAhead + 3000.0f);

    // A checkpoint whose section names nothing: character and camera back, no extra section.
    world->saveCheckpoint(CCPoint(3300, 340), 987654, 3000.0f);
    log.clear();
    world->resetWorld();
    EXPECT_EQ(count("Restore Camera Positon"), 1);
    EXPECT_EQ(count("add level section: "), 1) << "the start section alone\n" << log;
    EXPECT_FLOAT_EQ(world->streamer().sectionCursor(), 2000.0f) << "the cursor stays after the start section";
    EXPECT_NEAR(firstCharacter(world)->getPositionX(), 3300.0f, 1.0f);

    // From scratch the checkpoint is gone: no restore, the character at its authored place.
    log.clear();
    world->restartFromScratch();
    EXPECT_EQ(count("Restore Camera Positon"), 0);
    EXPECT_NEAR(firstCharacter(world)->getPositionX(), 300.0f, 1.0f);
    EXPECT_EQ(qn::savedCheckpoint("W"), nullptr);
}

TEST_F(Restart, ReadingACheckpointRecordSavesNoCheckpoint) {
    character(start, CCPoint(300, 300));
    QNPScreenScene* world = play();
    qn::checkpointRecord("W"); // read (and so created) by a label or the store
    EXPECT_EQ(qn::savedCheckpoint("W"), nullptr);
    log.clear();
    world->resetWorld();
    EXPECT_EQ(count("Restore Camera Positon"), 0);
    EXPECT_EQ(qn::savedCheckpoint(""), nullptr) << "the empty key never has a checkpoint";
}

TEST_F(Restart, ACheckpointKeepsTheStartOfItsOwnPlacementOfARepeatedSection) {
    character(start, CCPoint(300, 300));
    QNModelLevelSection* repeated = section(model, 500, 0, 5000);
    checkpoint(repeated, CCPoint(250, 300));
    QNPScreenScene* world = play();
    world->streamer().placeSection(repeated, 1000);
    world->streamer().placeSection(repeated, 3000); // the same section again, further on
    world->streamer().buildQueued("test");
    world->streamer().buildQueued("test");
    std::vector<QNPObjectAssetPowerup*> flags = checkpointsOnLayer(world);
    ASSERT_EQ(flags.size(), 2u);
    QNPObjectAssetPowerup* first = flags[0]->getPositionX() < flags[1]->getPositionX() ? flags[0] : flags[1];
    EXPECT_FLOAT_EQ(first->getPositionX(), 1250.0f);
    first->setState(QNPObject::kStatePowerupActive); // reached: the checkpoint is taken
    ASSERT_NE(qn::savedCheckpoint("W"), nullptr);
    EXPECT_FLOAT_EQ(qn::checkpointRecord("W").distance, 1000.0f) << "not the later placement's 3000";
    EXPECT_EQ(qn::checkpointRecord("W").sectionId, (int)repeated->id());
}

TEST_F(Restart, TheNextCheckpointIsTheNearestAheadOrIsCreatedFromTheSectionsAhead) {
    character(start, CCPoint(300, 300));
    QNModelLevelSection* ahead = section(model, 600, 0, 2000);
    checkpoint(ahead, CCPoint(200, 300));
    QNPScreenScene* world = play();

    // None on the game layer: the sections ahead of the cursor are searched and one is created.
    const std::size_t children = world->gameLayer()->getChildrenCount();
    world->activateNextCheckpoint();
    EXPECT_EQ(count("Checkpoint powerup activated for object that was not creatied at distance 2000.000000"), 1)
        << log;
    EXPECT_EQ(world->gameLayer()->getChildrenCount(), children + 1);
    EXPECT_FLOAT_EQ(ahead->placedStartDistance(), 2000.0f);
    ASSERT_NE(qn::savedCheckpoint("W"), nullptr) << "activating it took the checkpoint";
    EXPECT_FLOAT_EQ(qn::checkpointRecord("W").characterX, 2200.0f);
    EXPECT_FLOAT_EQ(qn::checkpointRecord("W").distance, 2000.0f);

    // Two idle ones on the layer: the nearer one ahead goes off and nothing is created.
    world->restartFromScratch();
    world->streamer().placeSection(ahead, 4000);
    world->streamer().placeSection(ahead, 2500);
    world->streamer().buildQueued("test");
    world->streamer().buildQueued("test");
    const std::size_t before = world->gameLayer()->getChildrenCount();
    log.clear();
    world->activateNextCheckpoint();
    EXPECT_EQ(count("Checkpoint powerup activated for object that already created with distance"), 1) << log;
    EXPECT_EQ(world->gameLayer()->getChildrenCount(), before);
    for (QNPObjectAssetPowerup* flag : checkpointsOnLayer(world))
        EXPECT_EQ(flag->state() == QNPObject::kStatePowerupActive, flag->getPositionX() == 2700.0f)
            << flag->getPositionX();
    EXPECT_FLOAT_EQ(qn::checkpointRecord("W").distance, 2500.0f);
}

TEST_F(Restart, ATrackWithoutACheckpointEndsTheSearch) {
    character(start, CCPoint(300, 300));
    section(model, 600, 0, 2000); // repeats forever, no checkpoint in it
    QNPScreenScene* world = play();
    world->activateNextCheckpoint();
    EXPECT_EQ(count("Warning: checkpoint powerup NOT found"), 1);
    EXPECT_EQ(qn::savedCheckpoint("W"), nullptr);
}

// A run restarted from the beginning or with its progress discarded leaves the game-wide record
// as it was before the world's run: the world scores the distance again, and it must count once.
TEST_F(Restart, ARestartedRunCountsOnceInTheGameWideRecord) {
    character(start, CCPoint(300, 300));
    QNPScreenScene* world = play();
    const std::pair<const char*, std::function<void()>> restarts[] = {
        {"from scratch", [&] { world->restartFromScratch(); }},
        {"progress discarded", [&] { world->discardWorldProgress(false); }},
    };
    for (const auto& [name, restart] : restarts) {
        qn::scoreRecords().clear();
        qn::QNScoreRecord& global = qn::scoreRecord("");
        qn::QNScoreRecord& own = qn::scoreRecord("W");
        global.distance.current = 1000; // another world's run, kept by leaving it
        global.saveSnapshot();
        global.addDistance(300);
        own.addDistance(300);
        own.points.current = global.points.current = 40;
        world->saveCheckpoint(CCPoint(600, 300), (int)start->id());
        global.addDistance(200);
        own.addDistance(200);

        restart();
        EXPECT_DOUBLE_EQ(own.distance.current, 0) << name;
        EXPECT_DOUBLE_EQ(global.distance.current, 1000) << name;
        EXPECT_DOUBLE_EQ(global.points.current, 0) << name;
        EXPECT_DOUBLE_EQ(global.distance.best, 1500) << name << ": bests keep what the world added";
        global.addDistance(500);
        own.addDistance(500);
        EXPECT_DOUBLE_EQ(global.distance.current, 1500) << name << ": the new run counts once";
        // A later reset (a life lost) goes back to the restart's snapshot, not the checkpoint's.
        world->resetWorld();
        EXPECT_DOUBLE_EQ(global.distance.current, 1000) << name;
        EXPECT_DOUBLE_EQ(own.distance.current, 0) << name;
    }
}

TEST_F(Restart, AStartSectionThatCannotBeFoundFallsBackToTheFirstOrDoesNothing) {
    character(start, CCPoint(300, 300));
    QNModelScreenScene* other = worldModel("Other");
    QNModelLevelSection* foreign = section(other, 700);
    nav()->setStartSection((int)foreign->id()); // another world's section
    QNPScreenScene* world = play();
    EXPECT_EQ(nav()->startSection(), (int)start->id()) << "this world's first section";
    EXPECT_EQ(count("[start] updaing object creation queue"), 1);
    EXPECT_EQ(world->inputController()->characters()->count(), 1u);

    // A world without sections and a start section that names nothing: nothing is placed.
    worldModel("Empty");
    nav()->setStartSection(424242);
    log.clear();
    QNPScreenScene* empty = enter("Empty");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(count("add level section"), 0);
    EXPECT_EQ(empty->inputController()->characters()->count(), 0u);
    empty->ensureCharacter(424242); // no such section: no character, no fault
    EXPECT_EQ(empty->inputController()->characters()->count(), 0u);
    EXPECT_FALSE(empty->isGameOver());
}

TEST_F(Restart, InitSectionCharactersAreMadeBeforeTheCheckpointPutsThemBack) {
    QNModelLevelSection* init = section(model, 0);
    init->setInitSection(true);
    character(init, CCPoint(200, 300));
    QNPScreenScene* world = play();
    ASSERT_NE(firstCharacter(world), nullptr);
    EXPECT_NEAR(firstCharacter(world)->getPositionX(), 200.0f, 1.0f);
    EXPECT_FLOAT_EQ(world->speedDecay(), 0.0f);

    world->saveCheckpoint(CCPoint(900, 300), (int)start->id(), 0.0f);
    world->resetWorld();
    ASSERT_EQ(world->inputController()->characters()->count(), 1u);
    EXPECT_NEAR(firstCharacter(world)->getPositionX(), 900.0f, 1.0f);
    EXPECT_EQ(count("add level section: " + std::to_string(start->id())), 2)
        << "the start section at 0 is not placed twice by one reset\n" << log;
}

TEST_F(Restart, TheResetDropsWhatTheLastRunStillHadQueued) {
    character(start, CCPoint(300, 300));
    QNModelLevelSection* big = section(model, 500, 45, 5000);
    QNPScreenScene* world = play();
    world->streamer().placeSection(big, 1000);
    ASSERT_EQ(world->streamer().creationQueueLength(), 1u);
    world->resetWorld();
    EXPECT_EQ(world->streamer().creationQueueLength(), 0u);
    EXPECT_EQ(world->inputController()->characters()->count(), 1u);
}

TEST_F(Restart, GameOverReportsTheScoreWhenThePlatformAsks) {
    character(start, CCPoint(300, 300));
    QNPScreenScene* world = play();
    qn::scoreRecord("W").addDistance(120);
    world->setGameOver(true);
    EXPECT_EQ(count("[QNPlatformServices] - report score"), 0) << "not reporting on this platform";
    world->setGameOver(false);
    QNPlatformServices::sharedServices()->setScoreReporting(true);
    qn::scoreRecord("W").addDistance(120);
    world->setGameOver(true);
    EXPECT_TRUE(world->isGameOver());
    EXPECT_EQ(count("[QNPlatformServices] - report score: distance 120 points 0 coins 0"), 1) << log;
}

} // namespace
