#include <gtest/gtest.h>

#include "platform/backend/headless/HeadlessSupport.h"
#include "platform/base/Ref.h"

namespace {

// Objects a test autoreleased go at its end, as they would at the end of a frame.
class DrainAutoreleasePool : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override { platform::AutoreleasePool::getInstance().clear(); }
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new DrainAutoreleasePool);
    // Pictures decode through the backend's codec in every test program.
    platform::headless::installForTests();
    return RUN_ALL_TESTS();
}
