/*
 * Tests named locks, the semaphore, threads and clocks against real time and real lock files, with
 * short sleeps where another thread needs a chance to run.
 */
#include <cstdlib>

#include "platform/os/Clock.h"
#include "platform/os/LockFile.h"
#include "platform/os/Thread.h"
#include "tests/support/Sandbox.h"

namespace {

using plat::LockResult;

class LockFileTest : public SandboxTest {};

TEST_F(LockFileTest, ANameHasOneHolderAtATime) {
    plat::LockFile first;
    plat::LockFile second;

    ASSERT_EQ(first.Acquire("../My Game"), LockResult::Acquired);
    // The lock belongs to the object, so even a second one in the same process is turned away. The
    // name with an underscore must stay distinct from the one with a space.
    EXPECT_EQ(second.Acquire("../My Game"), LockResult::HeldElsewhere);
    EXPECT_EQ(second.Acquire("../My_Game"), LockResult::Acquired);
    first.Release();
    EXPECT_EQ(second.Acquire("../My Game"), LockResult::Acquired);
}

TEST_F(LockFileTest, AnUnusableFolderIsNotTakenForAnotherHolder) {
    setenv(plat::LOCK_DIRECTORY_VARIABLE, "no such folder", 1);
    // Reporting HeldElsewhere here would look like another running holder.
    EXPECT_EQ(plat::LockFile().Acquire("Game"), LockResult::Failed);
    EXPECT_THAT(ErrorLog(), testing::HasSubstr("Cannot lock"));
}

TEST(ThreadTest, TheSemaphoreAdmitsOneThreadHoweverOftenItIsReleased) {
    plat::Semaphore semaphore;
    // The semaphore starts free, so this release has no effect. Had it raised the count to two,
    // the thread below would enter during the sleep.
    EXPECT_FALSE(semaphore.Release());
    semaphore.Acquire();

    std::atomic<bool> bEntered = false;
    plat::Thread thread;
    ASSERT_TRUE(thread.Start([&] {
        semaphore.Acquire();
        bEntered = true;
    }));
    // Refused because the first function is still waiting in the semaphore.
    EXPECT_FALSE(thread.Start([] {}));
    plat::SleepMilliseconds(20);
    EXPECT_FALSE(bEntered);

    EXPECT_TRUE(semaphore.Release());
    thread.Join();
    EXPECT_TRUE(bEntered);
}

TEST(ClockTest, TheCounterAndTheTickCoverASleep) {
    const int64_t iCounter = plat::ReadCounter();
    const uint32_t uTick = plat::TickMilliseconds();
    plat::SleepMilliseconds(5);
    // The counter runs at 10,000 units per millisecond, so 5 ms are 50,000. Only lower bounds are
    // tested, since a sleep may last longer.
    EXPECT_GE(plat::ReadCounter() - iCounter, 50'000);
    EXPECT_GE(plat::TickMilliseconds() - uTick, 5u);
}

} // namespace
