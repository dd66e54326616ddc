// The debug log: levels, traces, sinks and its bound on kept entries.
#include "core_test_support.h"

namespace coretest {
namespace {

TEST(Log, KeepsAtMostItsCapacityAndSinksSeeEverything) {
    // Zero is in the list because a log that keeps nothing must still pass its entries on to the
    // sinks.
    for (size_t cap : {0u, 1u, 2u, 5u}) {
        SCOPED_TRACE(cap);
        Log log;
        log.SetCapacity(cap);
        int seen = 0;
        log.AddSink([&](const LogEntry&) { ++seen; });
        for (int i = 0; i < 20; ++i) log.Info("line " + std::to_string(i));
        EXPECT_EQ(seen, 20);
        // Just an upper bound, so the log may drop several old entries at once as long as the
        // newest survives.
        EXPECT_LE(log.entries().size(), cap);
        if (cap > 0) {
            ASSERT_FALSE(log.entries().empty());
            EXPECT_EQ(log.entries().back().text, "line 19");  // the newest is always kept
        }
    }
}

TEST(Log, TracesOnlyEnabledCategoriesAndStampsTheFrame) {
    TypeRegistry types;
    World world(types);
    // Tracing starts when the category is enabled, so this earlier line is dropped rather than
    // held back for later.
    world.log().Trace("scene", "hidden");
    world.log().EnableTrace("scene");
    world.Step(0.1f);
    world.log().Warning("careful");
    world.log().Trace("scene", "shown");
    ASSERT_EQ(world.log().entries().size(), 2u);
    EXPECT_EQ(world.log().entries()[0].level, "warning");
    EXPECT_EQ(world.log().entries()[0].frame, 1);
    EXPECT_TRUE(world.log().Contains("shown", "scene"));
    // The second argument filters by level, and a trace carries its category as its level.
    EXPECT_FALSE(world.log().Contains("shown", "warning"));
    EXPECT_FALSE(world.log().Contains("hidden"));
}

}  // namespace
}  // namespace coretest
