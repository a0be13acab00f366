// The main of every test binary. The program is assembled before the first test, as the player's
// start-up does it, so tests create models, widgets and refreshes through what the program installs.

#include <gtest/gtest.h>

#include "shell/ProgramAssembly.h"

namespace {

class AssembledProgram : public ::testing::Environment {
public:
    void SetUp() override { qn::assembleProgram(); }
};

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new AssembledProgram());
    return RUN_ALL_TESTS();
}
