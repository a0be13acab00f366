// Action wiring between models: links on both sides, reading connections by attribute name and by
// index, removal, copies and the start-link refresh.

#include "ModelTestSupport.h"
#include "model/QNDataText.h"
#include "model/QNModel.h"
#include "model/QNPAttributeAction.h"
#include "navigation/QNModelScreen.h"
#include "navigation/QNNode.h"
#include "shell/ProgramAssembly.h"

using namespace cocos2d;
using namespace modeltest;

namespace {

/// A node-like model: attribute 1 "Load" (output), 2 "Open" (input), 3 "Close" (input), 4 "Tag"
/// (a string, not an action).
class WiredModel : public QNModel {
public:
    // Attributes are numbered from 1 in the order added, which is how action() and the index cases
    // below address them.
    WiredModel() : QNModel("QNNodeUI") {
        addAttribute("Load", QNPAttribute::kTypeAction, 0, nullptr, QNPAttributeAction::kRoleOutput);
        addAttribute("Open", QNPAttribute::kTypeAction, 0, nullptr, QNPAttributeAction::kRoleInput);
        addAttribute("Close", QNPAttribute::kTypeAction, 0, nullptr, QNPAttributeAction::kRoleInput);
        addAttribute("Tag", QNPAttribute::kTypeString);
    }
    // The cast is unchecked; only indices 1 to 3 hold actions.
    QNPAttributeAction* action(int index) const {
        return static_cast<QNPAttributeAction*>(attributeAt(index));
    }
    QNPAttributeAction* load() const { return action(1); }
    QNPAttributeAction* open() const { return action(2); }
    QNPAttributeAction* close() const { return action(3); }

protected:
    // Copies are made as WiredModel, so a duplicate can be cast back and its actions reached.
    QNModel* createEmptyCopy() const override { return new WiredModel(); }
};

} // namespace

class ActionWiringTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        // Replaces the program's "QNNodeUI" factory for this fixture, so the controller builds
        // WiredModel.
        controller()->registerClass("QNNodeUI", []() -> QNModel* { return new WiredModel(); });
    }
    void TearDown() override {
        ModelTest::TearDown();
        // Runs after the base teardown and restores the program's registrations.
        qn::assembleProgram(); // the program's own "QNNodeUI" again
    }
    WiredModel* make() { return static_cast<WiredModel*>(controller()->createModel("QNNodeUI")); }

    /// A world node linked before its screen-jump existed, as while loading: the program's
    /// start-link refresh gives it the output named `name` whenever it runs.
    QNNode* nodeWithoutOutput(const std::string& name) {
        auto* world = static_cast<QNModelScreen*>(controller()->createModel("QNModelScreenScene"));
        auto* node = static_cast<QNNode*>(controller()->createModel("QNNodeScene"));
        // The node is linked before the jump is added, so it starts without that output until a
        // start-link refresh runs.
        node->setLinkedModel(world);
        QNModel* jump = controller()->createModel("QNModelObjectAssetScreenJump");
        jump->setDisplayName(name);
        world->addChild(jump);
        EXPECT_EQ(node->outputNamed(name), nullptr);
        return node;
    }
};

TEST_F(ActionWiringTest, ConnectInEitherOrderGivesTheSameLinksAndRefusesWrongPairs) {
    WiredModel* a = make();
    WiredModel* b = make();
    // Either argument order wires the same pair, and connecting it again adds no second link.
    QNPAttributeAction::connect(b->open(), a->load());
    EXPECT_EQ(a->load()->target(), b->open());
    ASSERT_EQ(b->open()->links().size(), 1u);
    EXPECT_EQ(b->open()->links()[0], a->load());
    QNPAttributeAction::connect(a->load(), b->open()); // already in place
    EXPECT_EQ(b->open()->links().size(), 1u);

    WiredModel* c = make();
    // Input to input, output to output, and an unlinkable input are all refused without changing
    // any link.
    QNPAttributeAction::connect(a->open(), c->open()); // input to input
    QNPAttributeAction::connect(c->load(), a->load()); // output to output
    EXPECT_TRUE(a->open()->links().empty());
    EXPECT_EQ(c->load()->target(), nullptr);
    c->close()->setLinkable(false);
    QNPAttributeAction::connect(c->load(), c->close());
    EXPECT_EQ(c->load()->target(), nullptr);

    // An input takes many outputs; re-pointing an output leaves its old input.
    QNPAttributeAction::connect(c->load(), b->open());
    EXPECT_EQ(b->open()->links().size(), 2u);
    // An output has one target, so re-pointing a->load removes it from b->open's links and leaves
    // c->load there alone.
    QNPAttributeAction::connect(a->load(), b->close());
    EXPECT_EQ(a->load()->target(), b->close());
    ASSERT_EQ(b->open()->links().size(), 1u);
    EXPECT_EQ(b->open()->links()[0], c->load());
    EXPECT_TRUE(QNPAttributeAction::isLinkedTo(b->close(), a->load()));

    // Dropping every link of an input clears both sides.
    QNPAttributeAction::disconnectAll(b->open());
    EXPECT_TRUE(b->open()->links().empty());
    EXPECT_EQ(c->load()->target(), nullptr);
}

TEST_F(ActionWiringTest, RemovingAModelDisconnectsItsActionsOnBothSides) {
    WiredModel* hub = make();
    WiredModel* left = make();
    WiredModel* right = make();
    QNPAttributeAction::connect(left->load(), hub->open());
    QNPAttributeAction::connect(right->load(), hub->open());
    QNPAttributeAction::connect(hub->load(), right->close());

    // Removal drops the model from the controller and clears links in both directions: outputs
    // into the hub and the hub's output into right->close.
    hub->remove();
    EXPECT_EQ(controller()->modelById(hub->id()), nullptr);
    EXPECT_EQ(left->load()->target(), nullptr);
    EXPECT_EQ(right->load()->target(), nullptr);
    EXPECT_TRUE(right->close()->links().empty());
    EXPECT_TRUE(hub->open()->links().empty());
}

TEST_F(ActionWiringTest, ConnectionsAreReadByNameOrByIndexOfAnInput) {
    WiredModel* source = make();
    WiredModel* target = make();
    // Model ids are stored as text, as a data file holds them.
    const std::string targetId = std::to_string(target->id());
    struct Case {
        const char* what;
        std::string stored;
        QNPAttributeAction* expected;
    } cases[] = {
        {"by name", kv("connectedModelId", targetId) + kv("attributeName", "Close"), target->close()},
        {"by index", kv("connectedModelId", targetId) + kv("connectedAttrIndex", "2"), target->open()},
        {"name of no action", kv("connectedModelId", targetId) + kv("attributeName", "Tag"), nullptr},
        {"index of an output", kv("connectedModelId", targetId) + kv("connectedAttrIndex", "1"), nullptr},
        {"index of a string", kv("connectedModelId", targetId) + kv("connectedAttrIndex", "4"), nullptr},
        {"index below 1", kv("connectedModelId", targetId) + kv("connectedAttrIndex", "0"), nullptr},
        {"index past the end", kv("connectedModelId", targetId) + kv("connectedAttrIndex", "99"), nullptr},
        {"missing model", kv("connectedModelId", "987654") + kv("attributeName", "Open"), nullptr},
        {"model id below 1", kv("connectedModelId", "-3") + kv("attributeName", "Open"), nullptr},
        {"nothing", "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared before each case, so a target left by an earlier case cannot satisfy this case's
        // expectation.
        QNPAttributeAction::disconnectAll(source->load());
        source->load()->loadConnections(dict(c.stored));
        EXPECT_EQ(source->load()->target(), c.expected);
    }
    // Inputs never read connections.
    target->open()->loadConnections(
        dict(kv("connectedModelId", std::to_string(source->id())) + kv("attributeName", "Load")));
    // An input given connection data stays unlinked.
    EXPECT_TRUE(target->open()->links().empty());
}

TEST_F(ActionWiringTest, WiringIsWrittenAndReadBackThroughDataFiles) {
    WiredModel* a = make();
    WiredModel* b = make();
    QNPAttributeAction::connect(a->load(), b->close());
    // The stored connections are keyed by attribute name, one dictionary for each linked output.
    CCDictionary* stored = a->connectionsDictionary();
    auto* load = dynamic_cast<CCDictionary*>(stored->objectForKey("Load"));
    ASSERT_NE(load, nullptr);
    EXPECT_EQ(qn::textFor(load, "connectedModelId"), std::to_string(b->id()));
    EXPECT_EQ(qn::textFor(load, "attributeName"), "Close");
    EXPECT_EQ(qn::textFor(load, "isAction"), "true");
    EXPECT_EQ(stored->objectForKey("Open"), nullptr) << "inputs write nothing";

    // The controller is emptied, and the models with ids 5 and 6 come only from the written files.
    controller()->clean();
    writeData("QNNodeUI.0.attributes.xml", model("QNNodeUI", 5) + model("QNNodeUI", 6));
    writeData("QNNodeUI.0.connections.xml",
              links(5, attr("Load", kv("connectedModelId", "6") + kv("attributeName", "Close") +
                                        kv("isAction", "true"))));
    // Loading resolves model 5's "Load" to model 6's "Close" and links both sides.
    loadAll();
    auto* five = static_cast<WiredModel*>(controller()->modelById(5));
    auto* six = static_cast<WiredModel*>(controller()->modelById(6));
    ASSERT_NE(five, nullptr);
    ASSERT_NE(six, nullptr);
    EXPECT_EQ(five->load()->target(), six->close());
    EXPECT_TRUE(QNPAttributeAction::isLinkedTo(six->close(), five->load()));
}

TEST_F(ActionWiringTest, DuplicateLinksTheCopyToTheSameInputAndRefreshRunsOnlyWhenEnabled) {
    QNNode* linkedEarly = nodeWithoutOutput("Exit");
    WiredModel* a = make();
    WiredModel* b = make();
    QNPAttributeAction::connect(a->load(), b->open());
    // A successful connect runs the start-link refresh, which adds the output missed by the
    // early-linked node.
    EXPECT_NE(linkedEarly->outputNamed("Exit"), nullptr) << "connecting refreshes the start links";

    auto* copy = static_cast<WiredModel*>(a->duplicate());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->id(), a->id());
    // The copy's output points at the same input, so b->open gains a second link.
    EXPECT_EQ(copy->load()->target(), b->open());
    EXPECT_EQ(b->open()->links().size(), 2u);

    // With refresh off, connecting no longer refreshes the start links.
    controller()->setRefreshEnabled(false, false);
    QNNode* linkedLate = nodeWithoutOutput("Bonus");
    QNPAttributeAction::disconnectAll(b->open());
    QNPAttributeAction::connect(a->load(), b->close());
    EXPECT_EQ(linkedLate->outputNamed("Bonus"), nullptr) << "no refresh while refresh is off";
    // Turning refresh back on with these arguments brings the missed "Bonus" output in.
    controller()->setRefreshEnabled(true, true);
    EXPECT_NE(linkedLate->outputNamed("Bonus"), nullptr);
}
