#include "LogDecoder.h"
#include "LogFixture.h"
#include "LogMeasurement.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

using namespace ulk::datalog;
using namespace logfixture;

namespace
{

constexpr std::uint32_t kT = 1700000000; // 14.11.23 22:13:20

struct Layout {
    const char *name;
    bool records32;
    int version;
};
constexpr Layout kLayouts[] = {{"32-byte", true, 0}, {"29-byte B", false, 3}, {"29-byte A", false, 0}};

// The reader's view of record 0 must be what the grid shows for it: the same
// date and time, an empty cell for a gas the record lacks, "---" for no
// reading, and otherwise the cell's number.
void ExpectReadAsGridShows(const TLogUserAll &store, int version, const std::string &what)
{
    SCOPED_TRACE(what);
    const TLogRow row = TLogRowDecoder(store, version).Decode(0, 1);
    const TMeasurementReader reader(store, version);
    const std::optional<TMeasurement> m = reader.Read(store.Record(0));
    ASSERT_TRUE(m);
    std::string date, time;
    AppendDate(date, m->Time);
    AppendTime(time, m->Time);
    EXPECT_EQ(date, row.Cells[1]);
    EXPECT_EQ(time, row.Cells[2]);
    for (int g = 0; g < kGasCount; ++g) {
        SCOPED_TRACE("gas " + std::to_string(g));
        const std::string &cell = row.Cells[static_cast<std::size_t>(4 + g)];
        EXPECT_EQ(reader.Has(static_cast<TGas>(g)), !cell.empty());
        EXPECT_EQ(m->Valid[g], !cell.empty() && cell != "---");
        if (m->Valid[g])
            EXPECT_EQ(m->Gas[g], std::stod(cell)); // the cells carry every decimal of the scale
        else
            EXPECT_EQ(m->Gas[g], 0.0);
    }
}

TLogUserAll StoreOf(bool records32, const Rec &r)
{
    TLogUserAll store;
    store.H2SFlag = records32 ? 1 : 0;
    const Bytes b = r.Sealed();
    store.Append(b.data());
    return store;
}

} // namespace

TEST(MeasurementReader, ReadsWhatTheGridShows)
{
    // Gas fields per layout: CH4 u16 at 5, CO2 u16 at 7, CO at 9 (u8 in A),
    // O2 (u16 at 11 in 32-byte records, u8 at 11 in B, u8 at 10 in A), H2S
    // u16 at 13 in 32-byte records only.
    struct Case {
        const char *what;
        Layout layout;
        std::uint16_t ch4, co2, co, o2, h2s;
    };
    const Case cases[] = {
        {"32 at limits", kLayouts[0], 10000, 10000, 2000, 300, 2000},
        {"32 over limits", kLayouts[0], 10001, 10001, 2001, 301, 2001},
        {"32 mixed", kLayouts[0], 1, 250, 17, 209, 35},
        {"B typical", kLayouts[1], 1, 0, 300, 209, 0},
        {"B over", kLayouts[1], 10001, 12000, 2001, 255, 0},
        {"A typical", kLayouts[2], 125, 40, 255, 209, 0},
        {"A over", kLayouts[2], 10001, 10001, 0, 250, 0},
    };
    for (const Case &c : cases) {
        const Layout &l = c.layout;
        Rec r(l.records32 ? kRecordSize32 : kRecordSize29, kTypeMeasurement, kT);
        r.U16(5, c.ch4).U16(7, c.co2);
        if (l.records32)
            r.U16(9, c.co).U16(11, c.o2).U16(13, c.h2s);
        else if (l.version != 0)
            r.U16(9, c.co).U8(11, static_cast<std::uint8_t>(c.o2));
        else
            r.U8(9, static_cast<std::uint8_t>(c.co)).U8(10, static_cast<std::uint8_t>(c.o2));
        ExpectReadAsGridShows(StoreOf(l.records32, r), l.version, c.what);
    }
}

TEST(MeasurementReader, AgreesWithTheGridOnRandomRecords)
{
    std::mt19937 rng(7);
    for (const Layout &l : kLayouts) {
        for (int i = 0; i < 300; ++i) {
            Rec r(l.records32 ? kRecordSize32 : kRecordSize29, kTypeMeasurement,
                  static_cast<std::uint32_t>(rng()));
            for (std::size_t at = 5; at < r.b.size() - 2; ++at) // keep small values likely
                r.U8(at, static_cast<std::uint8_t>(rng() % 4 == 0 ? rng() : rng() % 8));
            ExpectReadAsGridShows(StoreOf(l.records32, r), l.version,
                                  std::string(l.name) + " #" + std::to_string(i));
        }
    }
}

TEST(MeasurementReader, OtherRecordTypesAreNoMeasurement)
{
    for (const Layout &l : kLayouts) {
        for (std::uint8_t type : {std::uint8_t(1), kTypeSetTime, std::uint8_t(33), std::uint8_t(0xFF)}) {
            const TLogUserAll store = StoreOf(l.records32, Rec(l.records32 ? 32 : 29, type, kT));
            EXPECT_FALSE(TMeasurementReader(store, l.version).Read(store.Record(0)))
                << l.name << " " << int(type);
        }
    }
}
