// Spawning units listening to an action through the input controller: spawning runs while the
// action is held, and a unit that stopped listening is told nothing.

#include <gtest/gtest.h>

#include "../objects/ObjectTestSupport.h"
#include "objects/QNPObjectAssetUnit.h"
#include "shell/QNInputActions.h"
#include "shell/QNPInputController.h"

using namespace objecttest;

namespace {

class InputListeners : public ObjectTest {};

TEST_F(InputListeners, ListenersSpawnWhileTheirActionIsHeld) {
    QNPObjectAssetUnit* gun = keep(QNPObjectAssetUnit::create(unit(obstacle())));
    QNPObjectAssetUnit* other = keep(QNPObjectAssetUnit::create(unit(obstacle())));
    ASSERT_TRUE(gun && other);
    QNPInputController* input = keep(QNPInputController::create());
    input->addActionListener(qn::kActionShoot, gun);
    input->addActionListener(qn::kActionJump, other);

    input->actionPressed(qn::kActionShoot, nullptr);
    EXPECT_TRUE(gun->isSpawnActive());
    EXPECT_FALSE(other->isSpawnActive()) << "another action's listener";
    input->actionReleased(qn::kActionShoot, nullptr);
    EXPECT_FALSE(gun->isSpawnActive());

    input->removeActionListener(gun);
    input->actionPressed(qn::kActionShoot, nullptr);
    EXPECT_FALSE(gun->isSpawnActive());
    input->actionPressed(qn::kActionJump, nullptr);
    EXPECT_TRUE(other->isSpawnActive());
    input->detachAll();
}

} // namespace
