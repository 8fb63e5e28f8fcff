/*
 * Tests a notifier that scans virtual cradles (listening sockets in the temporary folder named by
 * ULK_VIRTUAL_HID_DIR) and reports arrivals and removals through two callbacks. The fixture builds
 * the notifier with the virtual backend as its scanner and a 0483:5754 filter. Each callback call
 * is recorded as one entry in arrivals or removals, so list sizes count events, not devices. Tests
 * either call Enumerate directly or plug and unplug peers with no further Enumerate calls, polling
 * with WaitFor until the notifier has reacted.
 */
#include "HIDNotify.h"
#include "CoreApp.h"
#include "VirtualCradlePeer.h"
#include "WaitFor.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

using ulktest::Idle;
using ulktest::TempDir;
using ulktest::VirtualCradlePeer;
using ulktest::WaitFor;

namespace
{

// Keeps the callback's order, so tests can compare whole lists.
QStringList UIDs(const QList<TQXHIDNotifyInfo> &list)
{
    QStringList out;
    for (const auto &i : list)
        out << i.UID;
    return out;
}

// Virtual cradles only, so that hardware on the test machine does not count.
class HIDNotifyTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ulktest::EnsureCoreApp(); }

    // The variable is set before the notifier is built; FolderMadeLaterIsWatched likewise rebuilds
    // the notifier after changing it.
    void SetUp() override
    {
        ::setenv("ULK_VIRTUAL_HID_DIR", dir.Path().c_str(), 1);
        notify = std::make_unique<TQXHIDNotify>();
        notify->Scanner = [] { return ulk::VirtualHidBackend().Scan(); };
        // With both IDs required, the 0483:1234 and 1234:5754 peers in the tests are filtered out.
        notify->Filter.UseVendorID = true;
        notify->Filter.VendorID = 0x0483;
        notify->Filter.UseProductID = true;
        notify->Filter.ProductID = 0x5754;
        notify->OnDeviceArrival = [this](TQXHIDNotify *, const QList<TQXHIDNotifyInfo> &l) {
            arrivals.append(UIDs(l));
        };
        notify->OnDeviceRemove = [this](TQXHIDNotify *, const QList<TQXHIDNotifyInfo> &l) {
            removals.append(UIDs(l));
        };
    }
    // The TempDir member, and the sockets in it, outlive this call.
    void TearDown() override { ::unsetenv("ULK_VIRTUAL_HID_DIR"); }

    TempDir dir;
    std::unique_ptr<TQXHIDNotify> notify;
    QList<QStringList> arrivals;
    QList<QStringList> removals;
};

} // namespace

// Enumerate reports the full matching set on every call, not just changes.
TEST_F(HIDNotifyTest, EnumerateReportsEverythingEachTime)
{
    // An empty scan produces no arrival event at all, not an empty one.
    notify->Enumerate(); // nothing present: no event
    EXPECT_TRUE(arrivals.isEmpty());

    VirtualCradlePeer a(dir.Path(), "a");
    VirtualCradlePeer b(dir.Path(), "b");
    VirtualCradlePeer other(dir.Path(), "other", 0x0483, 0x1234);
    // A leftover socket file with no listener is not a cradle.
    std::ofstream(dir.Path() + "/0483_5754_0100_stale.sock") << "";

    notify->Enumerate();
    notify->Enumerate();
    const QStringList both{QString::fromStdString(a.Path()), QString::fromStdString(b.Path())};
    // Two calls, two events, each naming a and b; the stale file and the 0x1234 product are absent
    // from both.
    ASSERT_EQ(arrivals.size(), 2);
    EXPECT_EQ(arrivals[0], both);
    EXPECT_EQ(arrivals[1], both);
    EXPECT_EQ(UIDs(notify->HIDs()), both);
    EXPECT_TRUE(removals.isEmpty());
}

// Only the first Enumerate is explicit; every later event comes from the notifier's own hot-plug
// handling.
TEST_F(HIDNotifyTest, HotPlugArrivalAndRemoval)
{
    notify->Enumerate();
    VirtualCradlePeer one(dir.Path(), "one");
    ASSERT_TRUE(WaitFor([&] { return arrivals.size() == 1; }));
    EXPECT_EQ(arrivals[0], QStringList{QString::fromStdString(one.Path())});

    auto two = std::make_unique<VirtualCradlePeer>(dir.Path(), "two");
    auto three = std::make_unique<VirtualCradlePeer>(dir.Path(), "three");
    // Two and three may arrive in one event or two, so this waits on the device count instead.
    ASSERT_TRUE(WaitFor([&] { return notify->HIDs().size() == 3; }));
    // Order here does not matter: both sides are sorted before they are compared.
    const QStringList gone{QString::fromStdString(three->Path()), QString::fromStdString(two->Path())};

    // A cradle plugged as a marker: once its arrival is reported, whatever
    // happened before it has been reported too.
    auto plugMarker = [&](const char *label) {
        // An exact count of +1 proves nothing else, such as the foreign interface, was reported
        // meanwhile.
        const qsizetype count = arrivals.size();
        auto marker = std::make_unique<VirtualCradlePeer>(dir.Path(), label);
        EXPECT_TRUE(WaitFor([&] { return arrivals.size() > count; }));
        EXPECT_EQ(arrivals.size(), count + 1);
        EXPECT_EQ(arrivals.back(), QStringList{QString::fromStdString(marker->Path())});
        return marker;
    };

    // A non-matching interface comes and goes: rescans, no events.
    const qsizetype before = arrivals.size();
    {
        VirtualCradlePeer foreign(dir.Path(), "foreign", 0x1234, 0x5754);
        // The 100 ms gives a rescan time to see the foreign peer before it closes.
        Idle(100); // seen by a scan while it is there
    }
    auto marker = plugMarker("marker1");
    EXPECT_EQ(arrivals.size(), before + 1);
    EXPECT_TRUE(removals.isEmpty());
    marker->Unplug();
    ASSERT_TRUE(WaitFor([&] { return !removals.isEmpty(); }));
    // Cleared so the next check starts counting removal events from zero.
    removals.clear();

    // Two unplugged together: one removal event naming both.
    two->Unplug();
    three->Unplug();
    ASSERT_TRUE(WaitFor([&] { return !removals.isEmpty(); }));
    // Once marker2's arrival is in, any split second removal event would be too, so size 1 proves
    // one event named both.
    marker = plugMarker("marker2");
    ASSERT_EQ(removals.size(), 1);
    QStringList got = removals[0];
    got.sort();
    QStringList want = gone;
    want.sort();
    EXPECT_EQ(got, want);
    marker->Unplug();
    // Two events: the pair's, then marker2's.
    ASSERT_TRUE(WaitFor([&] { return removals.size() == 2; }));
    EXPECT_EQ(UIDs(notify->HIDs()), QStringList{QString::fromStdString(one.Path())});

    // The delayed rescans after the arrivals find nothing new.
    Idle(TQXHIDNotify::kFirstRescanMs);
    // before + 2 means only marker1 and marker2 arrived during the delayed rescans.
    EXPECT_EQ(arrivals.size(), before + 2);
}

TEST_F(HIDNotifyTest, EnumerateReportsWhatWentMissing)
{
    VirtualCradlePeer keep(dir.Path(), "keep");
    auto lost = std::make_unique<VirtualCradlePeer>(dir.Path(), "lost");
    notify->Enumerate();
    const QString lostUid = QString::fromStdString(lost->Path());
    lost->Unplug();
    // Enumerate alone must detect the loss, since it runs right after Unplug.
    notify->Enumerate(); // before any hot-plug trigger was handled
    ASSERT_EQ(removals.size(), 1);
    EXPECT_EQ(removals[0], QStringList{lostUid});
    EXPECT_EQ(UIDs(notify->HIDs()), QStringList{QString::fromStdString(keep.Path())});
}

TEST_F(HIDNotifyTest, UnopenableInterfacesAreExposed)
{
    int changes = 0;
    QObject::connect(notify.get(), &TQXHIDNotify::UnopenableChanged, [&] { ++changes; });
    // Both entries are unopenable; only the first passes the 0483:5754 filter.
    notify->Scanner = [] {
        return std::vector<ulk::HidScanEntry>{
            {"/dev/hidraw3", 0x0483, 0x5754, 0x0100, false, "Permission denied"},
            {"/dev/hidraw4", 0x046d, 0xc077, 0x0100, false, "Permission denied"}};
    };
    notify->Enumerate();
    notify->Enumerate();
    EXPECT_TRUE(arrivals.isEmpty());
    ASSERT_EQ(notify->Unopenable().size(), 1);
    EXPECT_EQ(notify->Unopenable()[0].Info.UID, "/dev/hidraw3");
    EXPECT_EQ(notify->Unopenable()[0].Reason, "Permission denied");
    // The second Enumerate finds the same set, so the signal fires only once.
    EXPECT_EQ(changes, 1);
}

// The cradle folder may be made after the tool started, and made again
// after it was removed: cradles in it still arrive without a manual scan.
TEST_F(HIDNotifyTest, FolderMadeLaterIsWatched)
{
    // Neither run nor run/cradles exists yet.
    const std::string later = dir.Path() + "/run/cradles";
    ::setenv("ULK_VIRTUAL_HID_DIR", later.c_str(), 1);
    // Rebuilt without a filter or removal callback, so removal is seen only through HIDs().
    notify = std::make_unique<TQXHIDNotify>();
    notify->Scanner = [] { return ulk::VirtualHidBackend().Scan(); };
    notify->OnDeviceArrival = [this](TQXHIDNotify *, const QList<TQXHIDNotifyInfo> &l) {
        arrivals.append(UIDs(l));
    };
    notify->Enumerate();
    EXPECT_TRUE(arrivals.isEmpty());

    // Round 0 waits for one arrival, round 1 for two; the second round proves the folder is
    // watched again after being deleted.
    for (int round = 0; round < 2; ++round) {
        std::filesystem::create_directories(later);
        {
            VirtualCradlePeer one(later, "one");
            ASSERT_TRUE(WaitFor([&] { return arrivals.size() == round + 1; })) << round;
            EXPECT_EQ(arrivals.back(), QStringList{QString::fromStdString(one.Path())});
        }
        // Deleting run removes the cradle folder's parent as well.
        std::filesystem::remove_all(dir.Path() + "/run");
        ASSERT_TRUE(WaitFor([&] { return notify->HIDs().isEmpty(); })) << round;
    }
}
