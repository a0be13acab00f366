// What assembling the program installs: every model class of a project under its own name, in the
// loader's order, and the same again when it is assembled a second time.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "model/QNModel.h"
#include "model/QNModelController.h"
#include "model/QNPAttribute.h"
#include "navigation/QNModelScreen.h"
#include "navigation/QNNode.h"
#include "shell/ProgramAssembly.h"

namespace {

QNModelController* controller() {
    return QNModelController::sharedModelController();
}

class ProgramAssembly : public ::testing::Test {
protected:
    void SetUp() override { controller()->clean(); }
    void TearDown() override {
        controller()->clean();
        qn::assembleProgram();
    }
};

TEST_F(ProgramAssembly, EveryClassOfAProjectIsCreatedUnderItsOwnName) {
    // The display names a new model starts with, where it has one.
    const std::map<std::string, std::string> named = {
        {"QNModelLevelSection", "Untitled"},   {"QNModelScreen", "Untitled"},
        {"QNModelScreenScene", "Untitled"},    {"QNModelAssetCharacter", "Untitled"},
        {"QNModelAssetObstacle", "Obstacle"},  {"QNModelAssetPowerup", "Powerup"},
        {"QNModelObject", "Untitled"},         {"QNModelObjectAsset", "Untitled"},
        {"QNModelObjectBackground", "Untitled"},
    };
    const std::vector<std::string> names = controller()->classNames();
    ASSERT_EQ(names.size(), 68u);
    EXPECT_EQ(names.front(), "QNModelGeneralSettings") << "the loader starts every phase with them";
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        QNModel* model = controller()->createModel(name);
        ASSERT_NE(model, nullptr);
        // Files still name the plain object "QNModelObjectAsset".
        EXPECT_EQ(model->className(), name == "QNModelObjectAsset" ? "QNModelObject" : name);
        ASSERT_GT(model->attributeCount(), 0);
        EXPECT_EQ(model->attributeAt(0)->name(), "Name");
        auto expected = named.find(name);
        if (expected != named.end()) {
            EXPECT_EQ(model->displayName(), expected->second);
        }
    }
}

TEST_F(ProgramAssembly, AssemblingAgainPutsBackWhatACallerReplaced) {
    const std::vector<std::string> before = controller()->classNames();
    controller()->registerClass("QNModelFont", []() -> QNModel* { return new QNModel("QNModelReplaced"); });
    controller()->refreshHooks() = QNModelRefreshHooks();
    qn::assembleProgram();
    EXPECT_EQ(controller()->classNames(), before) << "same classes, same order";
    EXPECT_EQ(controller()->createModel("QNModelFont")->className(), "QNModelFont");

    // The start-link refresh is back: a full refresh gives a node the output of a button added
    // after the node was linked.
    auto* menu = static_cast<QNModelScreen*>(controller()->createModel("QNModelScreen"));
    auto* node = static_cast<QNNode*>(controller()->createModel("QNNodeUI"));
    node->setLinkedModel(menu);
    QNModel* play = controller()->createModel("QNModelObjectButton");
    play->setDisplayName("Play");
    menu->addChild(play);
    controller()->setRefreshEnabled(false, true);
    controller()->setRefreshEnabled(true, true);
    EXPECT_NE(node->outputNamed("Play"), nullptr);
}

} // namespace
