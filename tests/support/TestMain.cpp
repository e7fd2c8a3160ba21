#include <gtest/gtest.h>

#include "platform/backend/headless/HeadlessSupport.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Pictures decode through the backend's codec in every test program.
    platform::headless::installForTests();
    return RUN_ALL_TESTS();
}
