// Coefficient rows: texts of a record and the record of edited texts.
#include "CoefRows.h"
#include "ConversionError.h"

#include <cstring>
#include <gtest/gtest.h>

namespace
{

// Turns literals into the string cells that the conversion functions take.
std::vector<std::string> Texts(std::initializer_list<const char *> t)
{
    return {t.begin(), t.end()};
}

// The table puts TarOfs first and InitOfs third, though the record stores InitOfs first.
TEST(CoefRows, CellTextsFollowTheTableOrderNotTheRecordOrder)
{
    ulk::TAICoefCO c{};
    c.InitOfs = 1.5f;
    c.TarOfs = 0;
    c.dT = 4.4f;
    c.CoefB[2] = 4.09585009037983e-5f;
    const auto t = ulk::CoefCellTexts(c);
    ASSERT_EQ(t.size(), ulk::kCoefCellLabels.size());
    EXPECT_EQ(t[0], "0");   // TarOfs
    EXPECT_EQ(t[2], "1.5"); // InitOfs
    // A float printed with 15 significant digits shows its stored value, so 4.4f reads
    // 4.40000009536743.
    EXPECT_EQ(t[4], "4.40000009536743");
    // The second argument sets the decimal separator.
    EXPECT_EQ(ulk::CoefCellTexts(c, ',')[4], "4,40000009536743");
    // Small values such as CoefB[2] come out in exponent form.
    EXPECT_EQ(t[13].substr(t[13].size() - 3), "E-5");
}

TEST(CoefRows, CellRecordFromTextsIsPlacedByName)
{
    const auto c = ulk::CoefCellFromTexts(
        Texts({"8", "9", "1,5", "2", "3", "4", "5", "6", "7", "10", "11", "12", "13", "14"}));
    // 56 bytes are 14 floats. Raw offsets show TarOfs at byte 8 and InitOfs at byte 0, wherever
    // they sit in the table.
    std::uint8_t bytes[56];
    std::memcpy(bytes, &c, sizeof bytes);
    float tarOfs, initOfs;
    std::memcpy(&tarOfs, bytes + 8, 4);
    std::memcpy(&initOfs, bytes + 0, 4);
    EXPECT_EQ(tarOfs, 8.0f);
    EXPECT_EQ(initOfs, 1.5f);
    EXPECT_EQ(c.CoefB[2], 14.0f);
}

TEST(CoefRows, O2PressureRowsRoundTripWholeNumbers)
{
    // Defaults of "Set default O2 Press. Coef." with the other rows zero.
    std::vector<std::string> t(19, "0");
    for (std::size_t i = 0; i < ulk::kCoefO2PressDefaults.size(); ++i)
        t[ulk::kCoefO2PressFirstRow + i] = std::string(ulk::kCoefO2PressDefaults[i]);
    // Row 18 is the last row, CoefP[4].
    t[18] = "2.5";
    const auto c = ulk::CoefO2FromTexts(t);
    EXPECT_EQ(c.dPRS, 14u);
    EXPECT_EQ(c.CoefP[0], float(180 + 0.1));
    EXPECT_EQ(c.CoefP[1], float(4 + 0.1));
    EXPECT_EQ(c.CoefP[2], float(3 + 0.1));
    EXPECT_EQ(c.CoefP[3], 1.6f);
    EXPECT_EQ(c.CoefP[4], 2.5f);
    const auto back = ulk::CoefO2Texts(c);
    EXPECT_EQ(back[13], "14");
    // Whole-number rows drop the fraction, so 180.1f is shown as "180".
    EXPECT_EQ(back[14], "180");
    EXPECT_EQ(back[16], "3");
    EXPECT_EQ(back[17], "1.60000002384186");

    ulk::TAICoefO2 p{};
    // 179.99 becomes "179": the fraction is cut off, not rounded.
    p.CoefP[0] = 179.99f;
    EXPECT_EQ(ulk::CoefO2Texts(p)[14], "179");
}

TEST(CoefRows, DprsRoundsHalvesToEven)
{
    // Halves go to the even neighbour, so 14.5 gives 14 and 15.5 gives 16; "14,4" also takes the
    // comma.
    for (auto [text, expected] : {std::pair{"14.5", 14u}, {"15.5", 16u}, {"14,4", 14u}}) {
        std::vector<std::string> t(19, "0");
        t[13] = text;
        EXPECT_EQ(ulk::CoefO2FromTexts(t).dPRS, expected) << text;
    }
}

TEST(CoefRows, TextThatIsNotANumberStopsTheWrite)
{
    // Letters, an empty cell and two separators are all rejected.
    for (const char *bad : {"abc", "", "1,5,0"}) {
        auto t = Texts({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14"});
        t[5] = bad;
        EXPECT_THROW(ulk::CoefCellFromTexts(t), ulk::ConversionError) << bad;
    }
    std::vector<std::string> o2(19, "1");
    o2[13] = "1e30"; // no whole number of 32 bits near it
    EXPECT_THROW(ulk::CoefO2FromTexts(o2), ulk::ConversionError);
    // A table with no rows is rejected.
    EXPECT_THROW(ulk::CoefO2FromTexts({}), ulk::ConversionError); // empty table before a read-out
}

} // namespace
