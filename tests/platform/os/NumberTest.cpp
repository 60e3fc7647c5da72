/*
 * Pins down number parsing, float formatting and the random sequence, which must not vary with the
 * machine or its locale. The locale test changes settings of the whole process and its fixture
 * restores them.
 */
#include "platform/os/Number.h"

#include <cfloat>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdlib>

#include "platform/os/Path.h"
#include "platform/os/Random.h"
#include "tests/support/Sandbox.h"

namespace {

TEST(NumberTest, ParsesTheLeadingDecimalNumber) {
    // Parsing stops at the first character that does not fit: "1e3" is 1 as an integer but 1000 as
    // a float, and "0x10" is 0. Values out of range clamp to the limit, so "-1e999" gives -FLT_MAX
    // and not infinity. Words such as "nan" and "infantry", which strtof would accept at least in
    // part, count as 0.
    const struct {
        const char *szText;
        int iValue;
        float fValue;
    } cases[] = {
        {"12", 12, 12.0f},
        {" \t-3.75 rest", -3, -3.75f},
        {"+.5", 0, 0.5f},
        {"1e3", 1, 1000.0f},
        {"010", 10, 10.0f},
        {"1,5", 1, 1.0f},
        {"99999999999", INT_MAX, 99999999999.0f},
        {"-1e999", -1, -FLT_MAX},
        {"0x10", 0, 0.0f},
        {"nan", 0, 0.0f},
        {"infantry", 0, 0.0f},
        {"-", 0, 0.0f},
        {"", 0, 0.0f},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(plat::ParseInt(c.szText), c.iValue) << c.szText;
        EXPECT_EQ(plat::ParseFloat(c.szText), c.fValue) << c.szText;
    }
    EXPECT_EQ(plat::TruncateToInt(-2.9), -2);
    EXPECT_EQ(plat::TruncateToInt(-1e30), INT_MIN);
    EXPECT_EQ(plat::TruncateToInt(NAN), 0);
}

class LocaleTest : public SandboxTest {
protected:
    // Runs even after a failed assertion, so later tests do not inherit the comma.
    ~LocaleTest() override {
        std::setlocale(LC_ALL, "C");
        unsetenv("LOCPATH");
    }
};

TEST_F(LocaleTest, NumbersKeepTheirPointWhereTheLocaleHasAComma) {
    // Compiled here, so the test does not depend on the locales a machine has generated.
    setenv("LOCPATH", plat::StartDirectory().c_str(), 1);
    ASSERT_EQ(std::system("localedef -i pl_PL -f ISO-8859-2 \"$LOCPATH/pl_PL\""), 0);
    ASSERT_TRUE(std::setlocale(LC_NUMERIC, "pl_PL"));
    // Proves that the locale took effect: atof now stops at the point.
    ASSERT_EQ(std::atof("0.5"), 0.0);

    EXPECT_EQ(plat::ParseFloat("0.5"), 0.5f);
    EXPECT_EQ(plat::ParseFloat("2,5"), 2.0f);
    EXPECT_EQ(plat::Format("%.2f", 1.25), "1.25");
}

TEST(RandomTest, ASeedGivesItsKnownSequence) {
    // Seeding first makes the result independent of earlier draws.
    plat::SeedRandom(1);
    for (const int iExpected : {41, 18467, 6334, 26500, 19169, 15724}) {
        EXPECT_EQ(plat::Random(), iExpected);
    }
}

} // namespace
