// The discovery entry list against ulk-sim cradles: numbers and charge states
// from the links' events, unplug and plug while events keep coming.
#include "CradleList.h"
#include "CoreApp.h"
#include "EventRecorder.h"
#include "SimProcess.h"
#include "WaitFor.h"
#include "ZMlinkUSB.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace
{

using ulktest::WaitFor;

// The Qt core application is made once per suite; each test has its own simulator, which lives
// until the test ends.
class CradleListTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ulktest::EnsureCoreApp(); }

    // True only with exactly count entries that are all Established; it is polled inside WaitFor,
    // since both arrive by events after Enumerate.
    static bool AllEstablished(const TCradleList &list, std::size_t count)
    {
        if (list.Entries().size() != count)
            return false;
        for (const TConnectInfo *e : list.Entries())
            if (!e->Established)
                return false;
        return true;
    }

    ulktest::SimProcess sim;
};

} // namespace

TEST_F(CradleListTest, TwoCradlesGetNumbersAndStatesAndRepeatedScansAddNothing)
{
    // The second cradle's number follows the first: 7 and then 8, as checked below.
    ASSERT_TRUE(sim.Start({"--count", "2", "--device-num", "7", "--cradle-period-ms", "200"}));
    TCradleList list;
    list.Enumerate();
    // Enumerate adds the entries at once, before any link has answered; numbers and Established
    // come later, hence the waits.
    ASSERT_EQ(list.Entries().size(), 2u);
    ASSERT_TRUE(WaitFor([&] { return AllEstablished(list, 2); }));
    EXPECT_EQ(list.Entries()[0]->UID.toStdString(), sim.Path("cradle1"));
    EXPECT_EQ(list.Entries()[0]->DeviceNum, 7);
    EXPECT_EQ(list.Entries()[1]->DeviceNum, 8);
    EXPECT_TRUE(list.Entries()[0]->Open);
    ASSERT_TRUE(WaitFor([&] { return list.Entries()[1]->CradleState == 0x03; }));

    int added = 0;
    // Connected only after the first scan, so only the repeated Enumerate can count; it must add
    // nothing for cradles already listed.
    QObject::connect(&list, &TCradleList::EntriesAdded, [&] { ++added; });
    list.Enumerate();
    EXPECT_EQ(list.Entries().size(), 2u);
    EXPECT_EQ(added, 0);
}

TEST_F(CradleListTest, UnplugOfTheFirstLeavesTheSecondReceivingItsEvents)
{
    ASSERT_TRUE(sim.Start({"--count", "2", "--device-num", "7", "--cradle-period-ms", "100"}));
    ulktest::EventRecorder events;
    TCradleList list;
    list.Enumerate();
    ASSERT_TRUE(WaitFor([&] { return AllEstablished(list, 2); }));
    // Raw pointers kept across the unplug: the second entry must stay the same object once the
    // first is removed.
    TConnectInfo *first = list.Entries()[0];
    TConnectInfo *second = list.Entries()[1];
    int firstRemoved = 0, removed = 0;
    QObject::connect(first, &TConnectInfo::Removed, [&] { ++firstRemoved; });
    QObject::connect(&list, &TCradleList::EntriesRemoved, [&] { ++removed; });

    // The arrivals and the read-outs are published with the detector's identity.
    EXPECT_TRUE(events.Has("arrived " + sim.Path("cradle1")));
    EXPECT_TRUE(events.Has("arrived " + sim.Path("cradle2")));
    // At least one settings read-out per cradle; each is checked against its own Info, and its
    // byte count depends on Extended.
    ASSERT_GE(events.Settings().size(), 2u);
    for (const ulk::TSettingsReadEvent &e : events.Settings()) {
        EXPECT_EQ(e.Detector.CpuId.size(), 24u);
        EXPECT_EQ(e.Detector.DeviceNum, std::uint16_t(e.Info.DeviceNum));
        EXPECT_EQ(e.Bytes.size(), e.Extended ? 411u : 201u);
        EXPECT_EQ(e.Bytes[0], 18);
    }
    EXPECT_EQ(first->CpuId.size(), 24);

    sim.Control("unplug cradle1");
    // The unplug is noticed asynchronously, so the test waits for the list to shrink before
    // checking that each signal came once.
    ASSERT_TRUE(WaitFor([&] { return list.Entries().size() == 1; }));
    EXPECT_TRUE(events.Has("left " + sim.Path("cradle1")));
    EXPECT_EQ(firstRemoved, 1);
    EXPECT_EQ(removed, 1);
    ASSERT_EQ(list.Entries()[0], second);
    EXPECT_EQ(second->DeviceNum, 8);

    // Later events of the second link land on its entry, now the first row.
    std::vector<TConnectInfo *> states, numbers;
    QObject::connect(&list, &TCradleList::CradleStateReceived, [&](TConnectInfo *e) { states.push_back(e); });
    QObject::connect(&list, &TCradleList::DeviceNumReceived, [&](TConnectInfo *e) { numbers.push_back(e); });
    sim.Control("charge cradle2 fail");
    ASSERT_TRUE(WaitFor([&] { return second->CradleState == 0x07; }));
    EXPECT_EQ(states.back(), second);
    // Clearing Established by hand and calling Refresh makes the list ask again; the answer must
    // be reported for the second entry, now at index 0, and set Established back.
    second->Established = false;
    list.Refresh();
    ASSERT_TRUE(WaitFor([&] { return !numbers.empty(); }));
    EXPECT_EQ(numbers.front(), second);
    EXPECT_TRUE(second->Established);

    // Plugged in again: a new entry behind the remaining one, with its own link.
    sim.Control("plug cradle1");
    // The cradle plugged in again becomes a new entry appended after the survivor, which keeps
    // index 0.
    ASSERT_TRUE(WaitFor([&] { return AllEstablished(list, 2); }));
    EXPECT_EQ(list.Entries()[0], second);
    EXPECT_EQ(list.Entries()[1]->DeviceNum, 7);
}

TEST_F(CradleListTest, RefreshAsksAgainWhenTheFirstAnswerWasLost)
{
    // The detector's second packet (after the acknowledgement) is dropped:
    // the answer to the settings request on connect never arrives.
    ASSERT_TRUE(sim.Start({"--count", "1", "--device-num", "12345", "--fault", "drop:2"}));
    TCradleList list;
    list.Enumerate();
    ASSERT_EQ(list.Entries().size(), 1u);
    TConnectInfo *entry = list.Entries()[0];
    // Lets the request made on connect go out before the wait starts.
    QCoreApplication::processEvents();
    // Only 500 ms, and the wait is expected to fail, because the answer was dropped.
    EXPECT_FALSE(WaitFor([&] { return bool(entry->Established); }, 500));
    // Refresh sends the request again, and this time the answer arrives.
    list.Refresh();
    ASSERT_TRUE(WaitFor([&] { return bool(entry->Established); }));
    EXPECT_EQ(entry->DeviceNum, 12345);
}

TEST_F(CradleListTest, FreeingTheListEndsEveryLinkAndTellsTheWindows)
{
    ASSERT_TRUE(sim.Start({"--count", "2"}));
    // Held in a unique_ptr so that the list can be freed in the middle of the test.
    auto list = std::make_unique<TCradleList>();
    list->Enumerate();
    ASSERT_TRUE(WaitFor([&] { return AllEstablished(*list, 2); }));
    int removed = 0;
    for (TConnectInfo *e : list->Entries())
        QObject::connect(e, &TConnectInfo::Removed, [&] { ++removed; });
    // Freeing the list emits Removed for each entry inside reset, so the count is 2 right after
    // it.
    list.reset();
    EXPECT_EQ(removed, 2);
}
