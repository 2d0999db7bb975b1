#include <gtest/gtest.h>

#include "GLTestEnvironment.h"

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // GoogleTest takes ownership of the environment and deletes it at exit.
    ::testing::AddGlobalTestEnvironment(new TestSupport::GLTestEnvironment);
    return RUN_ALL_TESTS();
}
