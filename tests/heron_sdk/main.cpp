// Runs the module's tests in a working directory that holds the module.
#include "module_test.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new heron_test::ModuleEnvironment);
    return RUN_ALL_TESTS();
}
