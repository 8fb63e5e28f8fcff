/*
 * Checks two text helpers: a device number printed as six zero-padded digits with a point after
 * the third, and the cradle state text picked from a flags byte, empty for most values.
 */
#include "DiscoveryTexts.h"

#include <gtest/gtest.h>

using namespace ulk;

TEST(DiscoveryTexts, DeviceNumberHasSixDigitsWithAPoint)
{
    EXPECT_EQ(DeviceNumText(7), "000.007");
    EXPECT_EQ(DeviceNumText(12345), "012.345");
    EXPECT_EQ(DeviceNumText(65535), "065.535");
    EXPECT_EQ(DeviceNumText(0), "000.000");
}

TEST(DiscoveryTexts, CradleStateFromFlags)
{
    const struct {
        std::uint8_t flags;
        const char *text;
    } cases[] = {
        {0x07, "Charge fail"}, {0x05, "Charge fail"}, {0x03, "Charge"}, {0x01, ""}, {0x06, ""}, {0x00, ""}};
    for (const auto &c : cases)
        EXPECT_EQ(CradleStateText(c.flags), QString::fromLatin1(c.text)) << int(c.flags);
}
