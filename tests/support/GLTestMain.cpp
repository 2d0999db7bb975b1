#include <gtest/gtest.h>

#include "GLTestEnvironment.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests needs no window.
    if (!GTEST_FLAG_GET(list_tests)) {
        const std::string failure = TestSupport::GLTestEnvironment::start();
        if (!failure.empty()) {
            std::fprintf(stderr, "No OpenGL test can run here: %s.\n", failure.c_str());
            glfwTerminate();
            return 1;
        }
    }
    // GoogleTest takes ownership of the environment and deletes it at exit.
    ::testing::AddGlobalTestEnvironment(new TestSupport::GLTestEnvironment);
    return RUN_ALL_TESTS();
}
