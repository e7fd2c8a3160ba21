#include "platform/base/Ref.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

using platform::makeRef;
using platform::Ref;
using platform::RefPtr;

struct Counted : Ref {
    static inline int alive = 0;
    explicit Counted(int v = 0) : value(v) { ++alive; }
    ~Counted() override { --alive; }
    int value;
};

struct Derived : Counted {
    using Counted::Counted;
};

class RefTest : public ::testing::Test {
protected:
    void SetUp() override { Counted::alive = 0; }
    void TearDown() override { EXPECT_EQ(Counted::alive, 0) << "an object outlived its holders"; }
};

TEST_F(RefTest, MadeObjectIsTheHoldersAloneAndDiesWithTheLastHolder) {
    RefPtr<Counted> first = makeRef<Counted>(7);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->value, 7);
    EXPECT_EQ(first->getReferenceCount(), 1u);
    {
        RefPtr<Counted> second = first;
        EXPECT_EQ(first->getReferenceCount(), 2u);
    }
    EXPECT_EQ(first->getReferenceCount(), 1u);

    RefPtr<Counted> moved = std::move(first);
    EXPECT_FALSE(first);
    EXPECT_EQ(moved->getReferenceCount(), 1u);
    EXPECT_EQ(Counted::alive, 1);
    moved = nullptr;
    EXPECT_EQ(Counted::alive, 0);
}

TEST_F(RefTest, AdoptTakesTheBirthReferenceWhereAPlainHolderRetains) {
    RefPtr<Counted> adopted = RefPtr<Counted>::adopt(new Counted());
    EXPECT_EQ(adopted->getReferenceCount(), 1u);

    // The plain constructor keeps its old meaning: it adds a reference of its own.
    auto* raw = new Counted();
    RefPtr<Counted> retained(raw);
    EXPECT_EQ(raw->getReferenceCount(), 2u);
    raw->release();

    EXPECT_FALSE(RefPtr<Counted>::adopt(nullptr));
    adopted = retained;  // the adopted object's last holder lets go
    EXPECT_EQ(Counted::alive, 1);
    EXPECT_EQ(raw->getReferenceCount(), 2u);
}

TEST_F(RefTest, DerivedHolderMovesIntoBaseHolderWithoutAnExtraReference) {
    RefPtr<Counted> base = makeRef<Derived>(3);
    EXPECT_EQ(base->getReferenceCount(), 1u);
    EXPECT_EQ(base->value, 3);

    RefPtr<Derived> derived = makeRef<Derived>();
    Derived* raw = derived.get();
    base = std::move(derived);
    EXPECT_FALSE(derived);
    EXPECT_EQ(base.get(), raw);
    EXPECT_EQ(raw->getReferenceCount(), 1u);
    EXPECT_EQ(Counted::alive, 1);
}

}  // namespace
