#include "LogStore.h"

#include "Crc16.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>

namespace ulk::datalog
{

std::string LoadErrorText(TLoadError error)
{
    const char *text = nullptr;
    switch (error) {
    case TLoadError::None:
        return {};
    case TLoadError::CannotOpen:
        text = QT_TRANSLATE_NOOP("TLogLoader", "Error opening file!");
        break;
    case TLoadError::TooLarge:
        text = QT_TRANSLATE_NOOP("TLogLoader", "The file is too large!");
        break;
    case TLoadError::Empty:
        text = QT_TRANSLATE_NOOP("TLogLoader", "The file is empty: it holds no datalog!");
        break;
    }
    return QCoreApplication::translate("TLogLoader", text).toStdString();
}

namespace
{

TLoadResult Fail(TLoadError e)
{
    return {e, LoadErrorText(e)};
}

struct FileCloser {
    void operator()(std::FILE *f) const { std::fclose(f); }
};

} // namespace

void TLogLoader::Scan(std::uint8_t formatByte, const std::uint8_t *body, std::size_t bodySize, TLogData &out)
{
    // Whatever a short file lacks reads as erased flash (0xFF): the header is
    // padded here, missing slots are skipped and a cut last slot is padded.
    std::array<std::uint8_t, kHeaderSize> header;
    header.fill(0xFF);
    std::copy_n(body, std::min(bodySize, kHeaderSize), header.begin());

    out = TLogData{};
    out.Log_Version = U16(header.data() + kHdrVersion);
    out.WritePosition = U32(header.data() + kHdrWritePos);
    out.Log_DevNum = U16(header.data() + kHdrDevNum);
    std::copy_n(header.begin() + kHdrCPUid, kCPUidSize, out.Log_CPUid.begin());

    TLogUserAll &store = out.Log_UserAll;
    store.H2SFlag = formatByte;
    const std::size_t size = store.RecordSize();
    const std::size_t slotCount = store.Records32() ? kSlotCount32 : kSlotCount29;
    // A write position beyond the last slot cannot come from a detector; the
    // ring is then read from slot 0 like a start at the very end.
    std::size_t start = out.WritePosition / size;
    if (start >= slotCount)
        start = 0;

    const std::uint8_t *area = bodySize > kHeaderSize ? body + kHeaderSize : nullptr;
    const std::size_t areaSize = bodySize > kHeaderSize ? bodySize - kHeaderSize : 0;
    const std::size_t whole = std::min(slotCount, areaSize / size);
    const std::size_t present = std::min(slotCount, (areaSize + size - 1) / size);
    std::array<std::uint8_t, kRecordSize32> cut{};
    if (present > whole) {
        cut.fill(0xFF);
        std::copy_n(area + whole * size, areaSize - whole * size, cut.begin());
    }

    store.Bytes.resize(present * size);
    std::uint8_t *dst = store.Bytes.data();
    auto visit = [&](std::size_t from, std::size_t to) {
        for (std::size_t k = from; k < to; ++k) {
            const std::uint8_t *slot = k < whole ? area + k * size : cut.data();
            if (slot[0] == 0xFF || CRC16(slot, size) != 0)
                continue;
            std::memcpy(dst, slot, size);
            dst += size;
        }
    };
    start = std::min(start, present);
    visit(start, present);
    visit(0, start);
    store.Bytes.resize(static_cast<std::size_t>(dst - store.Bytes.data()));
    out.Log_TotalRecords = static_cast<int>(store.Count());
}

TLoadResult TLogLoader::LoadBytes(const std::uint8_t *data, std::size_t size, TLogData &out)
{
    if (size > kFileSize)
        return Fail(TLoadError::TooLarge);
    if (size == 0)
        return Fail(TLoadError::Empty);
    Scan(data[0], data + 1, size - 1, out);
    return {};
}

TLoadResult TLogLoader::LoadFile(const std::string &fileName, TLogData &out)
{
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(fileName.c_str(), "rb"));
    if (!file)
        return Fail(TLoadError::CannotOpen);
    // Read one byte more than a complete file can hold to tell "too large"
    // without trusting a size taken before the read.
    std::unique_ptr<std::uint8_t[]> buffer(new std::uint8_t[kFileSize + 1]);
    std::size_t got = 0;
    while (got < kFileSize + 1) {
        const std::size_t n = std::fread(buffer.get() + got, 1, kFileSize + 1 - got, file.get());
        if (n == 0)
            break;
        got += n;
    }
    if (std::ferror(file.get()))
        return Fail(TLoadError::CannotOpen);
    file.reset();
    return LoadBytes(buffer.get(), got, out);
}

} // namespace ulk::datalog
