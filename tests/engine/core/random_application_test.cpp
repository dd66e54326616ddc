// The world's seeded random numbers and the application services.
#include <set>

#include "core_test_support.h"

namespace coretest {
namespace {

using ::testing::ElementsAre;

TEST(Random, IntegerRangeCoversTheLowerBoundAndExcludesTheUpper) {
    struct Case { int lo, hi; };
    // The last case spans 4294967295 values, a width that does not fit in an int, so Range has to
    // work out the width in a wider or unsigned type.
    for (Case c : {Case{0, 3}, Case{-2, 2}, Case{5, 6}, Case{-2147483647 - 1, 2147483647}}) {
        SCOPED_TRACE(::testing::Message() << c.lo << ".." << c.hi);
        Random r(7);
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            const int v = r.Range(c.lo, c.hi);
            // FAIL leaves the test at the first bad draw, which avoids up to 2000 repeats of the
            // same message.
            if (v < c.lo || v >= c.hi) {
                FAIL() << v;
            }
            seen.insert(v);
        }
        // The subtraction is widened first because the full-range case would overflow int.
        // Coverage is checked for the small ranges, where 2000 draws are ample: {-2, 2} must yield
        // exactly 4 distinct values.
        if (std::int64_t(c.hi) - c.lo <= 8) {
            EXPECT_EQ(seen.size(), size_t(c.hi - c.lo));
        }
    }
    Random r(1);
    EXPECT_EQ(r.Range(4, 4), 4);  // empty range: the lower bound
    EXPECT_EQ(r.Range(4, 2), 4);
}

TEST(Random, FloatRangeStaysInsideBothEnds) {
    Random r(3);
    float lo = 1, hi = 0;
    for (int i = 0; i < 5000; ++i) {
        const float v = r.Range(-1.0f, 1.0f);
        ASSERT_GE(v, -1.0f);
        ASSERT_LE(v, 1.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        const float u = r.value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
    }
    // The draws must come close to both ends, so a generator stuck in the middle of the range
    // fails even though it passes the bounds above.
    EXPECT_LT(lo, -0.99f);
    EXPECT_GT(hi, 0.99f);
    EXPECT_EQ(r.Range(2.5f, 2.5f), 2.5f);
}

TEST(Random, TheSameSeedGivesTheSameSequence) {
    // Mixes integer and float draws, so both kinds of Range must advance the generator in a
    // repeatable way.
    auto draw = [](Random& r) {
        std::vector<float> v;
        for (int i = 0; i < 8; ++i) v.push_back(float(r.Range(0, 1000)) + r.Range(0.0f, 1.0f));
        return v;
    };
    Random a(42), b(42), c(43);
    const auto first = draw(a);
    EXPECT_EQ(first, draw(b));
    EXPECT_NE(first, draw(c));
    // Reseeding has to rewind a generator that has already been drawn from, not just set up a
    // fresh one.
    a.Seed(42);
    EXPECT_EQ(draw(a), first);
    TypeRegistry types;
    World w1(types, 42), w2(types, 42);
    EXPECT_EQ(draw(w1.random()), draw(w2.random()));
}

TEST(Application, OpenURLOpensOnlyWebAddresses) {
    struct Case { const char* url; bool opens; };
    const Case cases[] = {
        {"https://x.org", true},
        {"HTTP://x.org", true},
        {"http://x.org/a?b=c#d", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"http://", false},
        {"https://", false},
        {"http:///etc/passwd", false},
        {"https://a b", false},
        {"https://x.org/\n--flag", false},
        {"ftp://x.org", false},
        {" https://x.org", false},
        {"", false},
    };
    Log log;
    // Opened addresses are logged as traces of this category, which has to be enabled before the
    // first OpenURL or nothing is recorded.
    log.EnableTrace("url");
    Application app(log);
    std::vector<std::string> handed;
    app.SetUrlOpener([&](const std::string& u) { handed.push_back(u); });
    std::vector<std::string> expected;
    for (const auto& c : cases) {
        // A refused address must leave no mark in openedUrls, the opener or the trace, which is
        // why the three lists are compared with the same expected one.
        EXPECT_EQ(app.OpenURL(c.url), c.opens) << c.url;
        if (c.opens) expected.push_back(c.url);
    }
    EXPECT_EQ(app.openedUrls(), expected);
    EXPECT_EQ(handed, expected);
    std::vector<std::string> traced;
    size_t warnings = 0;
    for (const auto& e : log.entries()) {
        if (e.level == "url") traced.push_back(e.text);
        if (e.level == "warning") ++warnings;
    }
    EXPECT_EQ(traced, expected);
    // One warning per refusal: 13 cases less 3 that open leaves 10.
    EXPECT_EQ(warnings, std::size(cases) - expected.size());
}

}  // namespace
}  // namespace coretest
