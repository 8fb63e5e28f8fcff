#pragma once
// A detector window bound to a real link whose far end is a test-side cradle
// socket: the test plays the detector, answering with records it builds and
// reading back the packets the window sends.
#include "Catalogue.h"
#include "ConnectInfo.h"
#include "DeviceForm.h"
#include "Frames.h"
#include "LinkBinding.h"
#include "VirtualCradlePeer.h"
#include "WaitFor.h"
#include "ZMlinkUSB.h"

#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMessageBox>
#include <QString>
#include <QTimer>

#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace dettest
{

using ulktest::Idle;
using ulktest::WaitFor;

// A supported extended detector with settings a test can recognise.
inline ulk::TAllInfo ExtendedRecord()
{
    ulk::TAllInfo r{};
    for (int i = 0; i < 12; ++i)
        r.CPUid[i] = std::uint8_t(i * 0x11);
    r.SWversionH = 2;
    r.SWversionL = 26;
    r.HWversionH = 1;
    r.HWversionL = 4;
    r.Time = 1577836800; // 2020-01-01 00:00:00
    r.DeviceNum = 12345;
    r.DeviceManufDate = 1577836800 + 86400 * 45; // 15.02.20
    r.LangMode = 1;
    r.TarPassword = 4321;
    r.LogPeriod = 30;
    auto &g = r.GasSettings;
    g.Alarm1 = {500, 5, 195, 20, 105};
    g.Alarm2 = {1000, 10, 180, 50, 200};
    g.Flags = 0x0F | 0x10;
    g.OptionFlags[ulk::opt::StartUpDelay] = 30;
    g.OptionFlags[ulk::opt::H2SBias] = 0x01;
    g.OptionFlags[ulk::opt::Chem3Bias] = 0x01;
    r.CoefCO.dT = 4.4f;
    r.CoefCO.TarOfs = 0;
    r.CoefO2.dPRS = 14;
    r.CoefO2.CoefP[0] = 180.1f;
    r.CoefO2.CoefP[1] = 179.99f;
    return r;
}

inline QByteArray Answer(std::uint8_t code, const std::vector<std::uint8_t> &payload)
{
    QByteArray a(1, char(code));
    a.append(reinterpret_cast<const char *>(payload.data()), qsizetype(payload.size()));
    return a;
}

struct SentPacket {
    std::uint8_t Code = 0;
    std::vector<std::uint8_t> Payload;
};

// One cradle on a test socket, its link and discovery entry.
class LinkedCradle
{
public:
    LinkedCradle() : Peer(Dir.Path())
    {
        Entry.UID = QString::fromStdString(Peer.Path());
        Entry.DeviceNum = 12345;
        Entry.Established = true;
        Link = std::make_unique<TZMlinkUSB>(0);
        Entry.Open = Link->Open(Peer.Path());
        Entry.SetLink(Link.get());
        Peer.Accept();
    }

    // The detector answers with a data packet.
    void Reply(std::uint8_t code, const std::vector<std::uint8_t> &payload)
    {
        const auto packet = ulk::BuildDataPacket(code, payload.data(), payload.size());
        for (const auto &report : ulk::SegmentPacket(packet))
            Peer.Send(report.data(), report.size());
    }
    void ReplyAck(std::uint8_t code, std::uint8_t status) { Reply(code, {status}); }
    void ReplySettings(const ulk::TAllInfo &info, bool extended)
    {
        Reply(ulk::code::ReadAllSettings, ulk::EncodeAllSettings(info, extended));
    }

    // Data packets the window has sent since the last call (the link's
    // acknowledgements are left out). The detector first answers with a
    // marker no window asks for; once the marker has come through the
    // window's thread, every earlier answer has been handled there and all
    // the window sent in reply is on the line.
    std::vector<SentPacket> Sent()
    {
        if (Link)
            AwaitMarker();
        std::vector<SentPacket> out;
        for (const auto &report : Peer.Drain()) {
            if (Reassembly.Push(report.data(), report.size()) != ulk::Reassembler::Status::Complete)
                continue;
            if (!ulk::IsDataPacket(Reassembly.Data(), Reassembly.Size()))
                continue;
            const auto view = ulk::DataPacketView(Reassembly.Data(), Reassembly.Size());
            out.push_back({view.data[0], std::vector<std::uint8_t>(view.data + 1, view.data + view.size)});
        }
        return out;
    }

    ulktest::TempDir Dir;
    ulktest::VirtualCradlePeer Peer;
    std::unique_ptr<TZMlinkUSB> Link;
    TConnectInfo Entry;
    ulk::Reassembler Reassembly;

private:
    static constexpr std::uint8_t kMarkerCode = 0xFD;

    void AwaitMarker()
    {
        QObject context;
        bool marked = false;
        const auto receivers = Entry.Receivers;
        // One more turn of the queue after the marker: what the window posted
        // to itself while handling the earlier answers has run too.
        const int id = receivers->Add(ulk::QueuedTo(&context, [&](const QByteArray &packet) {
            if (std::uint8_t(packet[0]) == kMarkerCode)
                QMetaObject::invokeMethod(
                    &context, [&marked] { marked = true; }, Qt::QueuedConnection);
        }));
        Reply(kMarkerCode, {});
        if (!WaitFor([&] { return marked; }))
            ADD_FAILURE() << "the marker answer did not come through";
        receivers->Remove(id);
    }
};

struct Message {
    QMessageBox::Icon Icon;
    QString Text;
};

inline TDeviceFormOptions Manufacturing()
{
    TDeviceFormOptions o;
    o.UserMode = false;
    return o;
}

class FormFixture : public ::testing::Test
{
protected:
    void Open(const TDeviceFormOptions &options = Manufacturing())
    {
        Form = new TDeviceForm(options);
        Form->SetMessageSink([this](QMessageBox::Icon icon, const QString &text) {
            Messages.push_back({icon, text});
        });
        Form->OpenDevice(&Cradle.Entry);
        FirstSent = Cradle.Sent();
    }
    void TearDown() override
    {
        if (Form)
            delete Form.data();
    }
    // The detector answers the settings request; waits for the read-out.
    void ReadOut(const ulk::TAllInfo &info, bool extended)
    {
        ReadOuts = 0;
        if (!Listening) {
            Form->AddReadoutListener([this] { ++ReadOuts; });
            Listening = true;
        }
        Cradle.ReplySettings(info, extended);
        ASSERT_TRUE(WaitFor([this] { return ReadOuts > 0; }));
    }
    template <class T> T *Find(const char *name) { return Form->findChild<T *>(QLatin1String(name)); }
    QString Text(const char *name) { return Find<QLineEdit>(name)->text(); }
    bool ShownOnPage(QWidget *w) { return !w->isHidden() && w->isVisibleTo(Form->DevicePageControl); }
    std::vector<QString> VisibleTabs()
    {
        std::vector<QString> tabs;
        for (int i = 0; i < Form->DevicePageControl->count(); ++i)
            if (Form->DevicePageControl->isTabVisible(i))
                tabs.push_back(Form->DevicePageControl->tabText(i));
        return tabs;
    }

    LinkedCradle Cradle;
    QPointer<TDeviceForm> Form;
    std::vector<SentPacket> FirstSent;
    std::vector<Message> Messages;
    int ReadOuts = 0;
    bool Listening = false;
};

} // namespace dettest
