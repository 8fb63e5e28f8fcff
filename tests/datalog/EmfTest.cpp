// The picture metafile: record structure, DIB content, and (when a reader is
// installed) that another program opens it.
#include "EmfWriter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

using namespace ulk;

namespace
{

// Reads a little-endian 32-bit field; the top byte is widened to uint32 before the shift by 24
// because a promoted uint8 of 0x80 or more would overflow int.
std::uint32_t U32(const std::vector<std::uint8_t> &b, std::size_t at)
{
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
std::int32_t I32(const std::vector<std::uint8_t> &b, std::size_t at)
{
    return static_cast<std::int32_t>(U32(b, at));
}

// A 5 x 3 picture (odd width: rows need padding) with distinct pixels.
TDib24 Picture()
{
    // 45 bytes of RGB; i * 7 is taken mod 256, and since 7 is odd, no two of the first 256 values
    // repeat.
    std::vector<std::uint8_t> rgb(5 * 3 * 3);
    for (std::size_t i = 0; i < rgb.size(); ++i)
        rgb[i] = static_cast<std::uint8_t>(i * 7);
    return TDib24::FromRgbRows(5, 3, rgb.data(), 5 * 3);
}

TEST(EmfWriterTest, HeaderStretchDIBitsAndEofRecords)
{
    const TDib24 dib = Picture();
    // 5 pixels times 3 bytes is 15, rounded up to a multiple of 4: 16.
    ASSERT_EQ(Dib24Stride(5), 16u);
    const auto emf = BuildEmf(dib);
    const std::size_t bits = 16 * 3;
    // Header, then the fixed 80-byte EMR_STRETCHDIBITS part, a 40-byte bitmap header, 48 bytes of
    // pixels, then the 20-byte EMR_EOF record.
    ASSERT_EQ(emf.size(), kEmfHeaderSize + 80 + 40 + bits + 20);

    // EMR_HEADER
    EXPECT_EQ(U32(emf, 0), kEmrHeader);
    EXPECT_EQ(U32(emf, 4), kEmfHeaderSize);
    EXPECT_EQ(I32(emf, 16), 4); // rclBounds right
    EXPECT_EQ(I32(emf, 20), 2); // rclBounds bottom
    EXPECT_EQ(U32(emf, 40), kEmfSignature);
    EXPECT_EQ(U32(emf, 48), emf.size()); // nBytes
    EXPECT_EQ(U32(emf, 52), 3u);         // nRecords

    // EMR_STRETCHDIBITS
    const std::size_t s = kEmfHeaderSize;
    EXPECT_EQ(U32(emf, s), kEmrStretchDIBits);
    EXPECT_EQ(U32(emf, s + 4), 80 + 40 + bits);
    EXPECT_EQ(I32(emf, s + 40), 5); // cxSrc
    EXPECT_EQ(I32(emf, s + 44), 3); // cySrc
    // Offsets inside the record: bitmap header at 80 (40 bytes long) and bits at 120 (48 bytes
    // long).
    EXPECT_EQ(U32(emf, s + 48), 80u);
    EXPECT_EQ(U32(emf, s + 52), 40u);
    EXPECT_EQ(U32(emf, s + 56), 120u);
    EXPECT_EQ(U32(emf, s + 60), bits);
    EXPECT_EQ(U32(emf, s + 68), kSrcCopy);
    EXPECT_EQ(U32(emf, s + 80), 40u); // biSize
    EXPECT_EQ(emf[s + 80 + 14], 24);  // biBitCount
    // Bottom DIB row = last picture row, pixels as B, G, R.
    const std::size_t pix = s + 120;
    // The first DIB row is picture row 2; its first pixel is at rgb index 30, so blue is rgb[32] =
    // 224 and red is rgb[30] = 210.
    EXPECT_EQ(emf[pix + 0], static_cast<std::uint8_t>((2 * 15 + 2) * 7));
    EXPECT_EQ(emf[pix + 2], static_cast<std::uint8_t>((2 * 15 + 0) * 7));
    // The top picture row is the third DIB row, at 2 * 16; its red byte is rgb[0] = 0.
    EXPECT_EQ(emf[pix + 2 * 16 + 2], 0); // top row, first pixel's red

    // EMR_EOF
    const std::size_t e = emf.size() - 20;
    EXPECT_EQ(U32(emf, e), kEmrEof);
    EXPECT_EQ(U32(emf, e + 4), 20u);
    // EMR_EOF ends with the record size repeated.
    EXPECT_EQ(U32(emf, e + 16), 20u);
}

TEST(EmfWriterTest, EmptyOrTruncatedPictureGivesNothing)
{
    EXPECT_TRUE(BuildEmf(TDib24{}).empty());
    TDib24 dib = Picture();
    // Ten bytes are fewer than the 48 the pixels need, so nothing is built.
    dib.Bits.resize(10);
    EXPECT_TRUE(BuildEmf(dib).empty());
}

TEST(EmfWriterTest, AnotherReaderOpensIt)
{
    // command -v exits nonzero when the converter is not on PATH.
    if (std::system("command -v emf2svg-conv > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "emf2svg-conv not installed";
    namespace fs = std::filesystem;
    // The process id keeps concurrent test runs from sharing a directory.
    const fs::path dir = fs::temp_directory_path() / ("ulk_emf_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const auto emf = BuildEmf(Picture());
    std::ofstream(dir / "p.emf", std::ios::binary)
        .write(reinterpret_cast<const char *>(emf.data()), static_cast<std::streamsize>(emf.size()));
    const std::string cmd = "emf2svg-conv -i '" + (dir / "p.emf").string() + "' -o '" +
                            (dir / "p.svg").string() + "' > /dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream in(dir / "p.svg");
    const std::string svg{std::istreambuf_iterator<char>(in), {}};
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    // The converted picture must come out as an SVG image element; on failure the whole SVG is
    // printed.
    EXPECT_NE(svg.find("image"), std::string::npos) << svg;
    fs::remove_all(dir);
}

} // namespace
