/*
 * Runs the GoogleTest suite, each test in its own program context.
 */
#include <gtest/gtest.h>

void InstallFreshContextPerTest();

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    InstallFreshContextPerTest();
    return RUN_ALL_TESTS();
}
