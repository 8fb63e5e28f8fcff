// Command-line values of ulkctl: production dates, number plans, name lists.
#include "CliValues.h"

#include <gtest/gtest.h>

using namespace ulkctl;

namespace
{

// Converts to whole seconds since the clock's epoch, so dates compare as plain numbers such as
// 1717113600.
long long Seconds(const ulk::LocalTime &t)
{
    return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}

} // namespace

// A date alone means midnight (2024-05-31 gives 1717113600), and "T08:00" adds 28800 s to give
// 1717142400. The upper bound 4294967295 is the largest unsigned 32-bit value, and one second past
// it is refused.
TEST(CliValues, ProductionDateIsTakenWholeAndWithinTheDetectorsField)
{
    struct Case {
        const char *text;
        long long seconds; // -1: refused
    } cases[] = {
        {"2024-05-31", 1717113600},
        {"2024-05-31T08:00", 1717142400},
        {"2024-05-31T08:00:07", 1717142407},
        {"2024-05-31 08:00:07", 1717142407},
        {"1970-01-01T00:00:00", 0},
        {"2106-02-07T06:28:15", 4294967295LL},
        {"2024-02-29", 1709164800},
        // Outside the field: refused, not wrapped.
        {"1969-12-31T23:59:59", -1},
        {"2106-02-07T06:28:16", -1},
        {"2200-01-01", -1},
        // Anything it cannot read: refused, not cut.
        {"2024-05-31T25:00:00", -1},
        {"2024-05-31T24:00:00", -1},
        {"2024-05-31T08:60", -1},
        {"2024-05-31T08:00:60", -1},
        {"2024-05-31Tgarbage", -1},
        {"2024-05-31T08:00:00Z", -1},
        {"2024-05-31T08:00:00.5", -1},
        {"2024-05-31 ", -1},
        {"2023-02-29", -1},
        {"2024-13-01", -1},
        {"24-05-31", -1},
        {"2024-5-31", -1},
        {"", -1},
    };
    for (const Case &c : cases) {
        std::string error;
        const auto t = ParseProductionDate(c.text, error);
        if (c.seconds < 0) {
            EXPECT_FALSE(t) << c.text;
            // Every refusal must quote the text it refused, so the user can see which value was
            // wrong.
            EXPECT_NE(error.find(c.text), std::string::npos) << error;
        } else {
            ASSERT_TRUE(t) << c.text << ": " << error;
            EXPECT_EQ(Seconds(*t), c.seconds) << c.text;
        }
    }
    std::string error;
    ParseProductionDate("2106-02-08", error);
    // The error message states the whole range that is accepted.
    EXPECT_NE(error.find("1970-01-01 to 2106-02-07T06:28:15"), std::string::npos) << error;
}

TEST(CliValues, NumberPlanNeverRepeatsANumber)
{
    using Plan = std::vector<std::optional<int>>;
    std::string error;
    // With no number and no --autoinc, each detector gets an empty entry, so it keeps its own
    // number.
    EXPECT_EQ(PlanDeviceNumbers(std::nullopt, false, 3, error), Plan(3)); // each keeps its own
    EXPECT_EQ(PlanDeviceNumbers(100, false, 1, error), Plan{100});
    EXPECT_EQ(PlanDeviceNumbers(100, true, 3, error), (Plan{100, 101, 102}));
    // 64998 plus two more ends exactly at 65000, which is accepted. Starting from 64999, three
    // numbers would reach 65001, so that plan is refused and the error names the range.
    EXPECT_EQ(PlanDeviceNumbers(64998, true, 3, error), (Plan{64998, 64999, 65000}));
    EXPECT_EQ(PlanDeviceNumbers(65000, true, 1, error), Plan{65000});

    // One fixed number for two detectors would repeat, so the plan is refused and the error points
    // to --autoinc.
    EXPECT_FALSE(PlanDeviceNumbers(100, false, 2, error));
    EXPECT_NE(error.find("--autoinc"), std::string::npos) << error;
    EXPECT_FALSE(PlanDeviceNumbers(64999, true, 3, error));
    EXPECT_NE(error.find("64999 to 65001"), std::string::npos) << error;
}

TEST(CliValues, NameListsTakeBlanksAndATrailingComma)
{
    using Names = std::vector<std::string>;
    // Blanks and tabs around names are trimmed and empty items are dropped, so "" and "," both
    // give no names.
    EXPECT_EQ(SplitNames("Measurement, Charge"), (Names{"Measurement", "Charge"}));
    EXPECT_EQ(SplitNames(" Measurement ,\tCharge,"), (Names{"Measurement", "Charge"}));
    EXPECT_EQ(SplitNames("a, ,b"), (Names{"a", "b"}));
    EXPECT_EQ(SplitNames(""), Names{});
    EXPECT_EQ(SplitNames(","), Names{});
}
