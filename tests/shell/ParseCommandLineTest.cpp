/*
 * Checks how ParseCommandLine turns a list of parameters into the six flags of TAppOptions by
 * running a table of cases. The table expects no parameters to give manufacturing on and every gas
 * off. It expects "/MODE:" to switch the gases on by the lower-case letters a to e, with a later
 * "/MODE:" replacing an earlier one. It expects an exact "/manufacturing" to switch manufacturing
 * off and every gas on, whatever order the parameters come in.
 */
#include "AppState.h"

#include <gtest/gtest.h>

namespace
{

// One row of the table: the parameters passed, then the expected manufacturing flag and the
// expected CH4, CO2, CO, O2 and H2S flags, in that order.
struct Case {
    QStringList parameters;
    bool manufact, ch4, co2, co, o2, h2s;
};

TEST(ParseCommandLine, FlagsFromParameters)
{
    // Parameters must match exactly, so a different case, a leading space or a bare "/MODE:"
    // leaves the defaults. Words that are not options, such as "foo", are skipped.
    const Case cases[] = {
        {{}, true, false, false, false, false, false},
        {{"/MODE:cde"}, true, false, false, true, true, true},
        {{"/MODE:abcde"}, true, true, true, true, true, true},
        {{"/MODE:"}, true, false, false, false, false, false},            // too short: ignored
        {{"/mode:abc"}, true, false, false, false, false, false},         // case-sensitive
        {{"/MODE:xyz"}, true, false, false, false, false, false},         // no flag letter
        {{"/MODE:ABCa"}, true, true, false, false, false, false},         // upper case skipped
        {{"/MODE:a", "/MODE:b"}, true, false, true, false, false, false}, // second clears CH4
        {{"/MODE:ab", "/MODE:c"}, true, false, true, true, false, false},
        {{"/manufacturing"}, false, true, true, true, true, true},
        {{"/MODE:c", "/manufacturing"}, false, true, true, true, true, true},
        {{"/manufacturing", "/MODE:c"}, false, true, true, true, true, true},
        {{"/Manufacturing"}, true, false, false, false, false, false},
        {{" /manufacturing"}, true, false, false, false, false, false},
        {{"foo", "/MODE:d", "bar"}, true, false, false, false, true, false},
    };
    for (const Case &c : cases) {
        const TAppOptions o = ParseCommandLine(c.parameters);
        // Joining the parameters with spaces gives each row a readable label, so a failure shows
        // which row broke.
        const std::string name = c.parameters.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(o.opManufact, c.manufact) << name;
        EXPECT_EQ(o.opShowCH4, c.ch4) << name;
        EXPECT_EQ(o.opShowCO2, c.co2) << name;
        EXPECT_EQ(o.opShowCO, c.co) << name;
        EXPECT_EQ(o.opShowO2, c.o2) << name;
        EXPECT_EQ(o.opShowH2S, c.h2s) << name;
    }
}

} // namespace
