// Choosing cradles from the command line.
#include "DeviceSelect.h"

#include <gtest/gtest.h>

using namespace ulkctl;

// Both the dotted form and the plain form must fit 0 to 65535: "065.535" is accepted and 65536 is
// refused. After the dot there must be exactly three digits, which is why "12.34" and ".345" fail.
TEST(DeviceSelect, DeviceNumberAsShownOrPlain)
{
    const struct {
        const char *text;
        int value; // -1: rejected
    } cases[] = {{"012.345", 12345}, {"12345", 12345}, {"000.007", 7}, {"7", 7},    {"0.007", 7},
                 {"065.535", 65535}, {"65536", -1},    {"12.34", -1},  {"", -1},    {"1234.567", -1},
                 {".345", -1},       {"12a", -1},      {"-1", -1},     {"1 2", -1}, {"1234567", -1}};
    for (const auto &c : cases) {
        const auto num = ParseDeviceNum(c.text);
        if (c.value < 0)
            EXPECT_FALSE(num) << c.text;
        else
            EXPECT_EQ(num.value_or(0xFFFF), c.value) << c.text;
    }
}

TEST(DeviceSelect, TakesItsOptionsAndLeavesTheRest)
{
    std::vector<std::string> args{"--json", "--device", "012.345", "file.ulk"};
    Selection sel;
    std::string error;
    // TakeSelection removes the options it understands, together with their values, and leaves the
    // rest in order for the command's own parser.
    ASSERT_TRUE(TakeSelection(args, sel, error));
    EXPECT_EQ(sel.DeviceNum, 12345);
    EXPECT_EQ(args, (std::vector<std::string>{"--json", "file.ulk"}));

    // The value may also be joined to the option with "=".
    args = {"--path=virtual:/tmp/a.sock"};
    sel = {};
    ASSERT_TRUE(TakeSelection(args, sel, error));
    EXPECT_EQ(sel.Path, "virtual:/tmp/a.sock");
    EXPECT_TRUE(args.empty());

    args = {"--all"};
    sel = {};
    ASSERT_TRUE(TakeSelection(args, sel, error));
    EXPECT_TRUE(sel.All);
    // A command without --all leaves it for its own parser to reject.
    args = {"--all"};
    sel = {};
    ASSERT_TRUE(TakeSelection(args, sel, error, /*allowAll=*/false));
    EXPECT_FALSE(sel.All);
    EXPECT_EQ(args, std::vector<std::string>{"--all"});
}

TEST(DeviceSelect, RejectsMissingBadOrConflictingChoices)
{
    // Each of these is refused with a message: a missing value, an empty value after "=", a
    // malformed number, and --device combined with --path or --all.
    const std::vector<std::vector<std::string>> bad{{"--device"},
                                                    {"--device", "12.34"},
                                                    {"--path"},
                                                    {"--path="},
                                                    {"--device", "1", "--path", "p"},
                                                    {"--all", "--device", "1"}};
    for (auto args : bad) {
        Selection sel;
        std::string error;
        EXPECT_FALSE(TakeSelection(args, sel, error)) << args.front();
        EXPECT_FALSE(error.empty());
    }
}
