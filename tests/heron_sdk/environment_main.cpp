// Runs the environment cases in a working directory that holds the module, without resetting
// the module to the test defaults.
#include "module_test.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new heron_test::ModuleEnvironment);
    return RUN_ALL_TESTS();
}
