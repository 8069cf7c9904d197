/*
 * Checks object lifetimes by counting live instances in a static: an object from create belongs to
 * the autorelease pool until a drain, by hand or within a frame, deletes it unless somebody
 * retained it. The tests share that counter, so a test has to bring it back to zero before it
 * ends.
 */
#include <gtest/gtest.h>

#include "EngineTest.h"
#include "platform/base/AutoreleasePool.h"
#include "platform/base/RefPtr.h"
#include "platform/base/WeakRef.h"
#include "platform/nodes/Node.h"

using namespace engine;

namespace {
struct Probe : Ref {
    static int s_alive;
    Probe() { ++s_alive; }
    ~Probe() override { --s_alive; }
    bool init(bool succeed) { return succeed; }
};
int Probe::s_alive = 0;
}  // namespace

class RefTest : public EngineTest {};

TEST_F(RefTest, CreatedObjectLivesUntilThePoolDrainsUnlessRetained) {
    Probe* kept = engine::create<Probe>(true);
    engine::create<Probe>(true);
    kept->retain();
    EXPECT_EQ(Probe::s_alive, 2);
    // The drain gives back the pool's reference: kept falls from 2 to 1 and lives, the other from
    // 1 to 0 and dies.
    AutoreleasePool::getInstance()->drain();
    EXPECT_EQ(Probe::s_alive, 1);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    kept->release();
    EXPECT_EQ(Probe::s_alive, 0);
}

TEST_F(RefTest, CreateGivesNullAndDeletesWhenInitFails) {
    EXPECT_EQ(engine::create<Probe>(false), nullptr);
    EXPECT_EQ(Probe::s_alive, 0);
    EXPECT_EQ(AutoreleasePool::getInstance()->size(), 0u);
}

TEST_F(RefTest, TheDirectorDrainsThePoolEveryFrame) {
    engine::create<Probe>(true);
    frames(1);
    EXPECT_EQ(Probe::s_alive, 0);
}

TEST_F(RefTest, WeakRefForgetsADeletedObject) {
    auto* probe = engine::create<Probe>(true);
    WeakRef<Probe> weak(probe);
    RefPtr<Probe> strong(probe);
    AutoreleasePool::getInstance()->drain();
    EXPECT_EQ(weak.get(), probe);
    // strong held the last reference after the drain, so emptying it deletes the probe.
    strong = RefPtr<Probe>();
    EXPECT_EQ(weak.get(), nullptr);
}
