#pragma once
// A minimal enhanced metafile holding one picture: EMR_HEADER, one
// EMR_STRETCHDIBITS carrying the picture as a 24-bit DIB, EMR_EOF. Chart
// windows save their pictures with it. Standard library only.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace ulk
{

// Bytes of one DIB row of a 24-bit picture `width` pixels wide (padded to 4).
std::size_t Dib24Stride(int width);

// A 24-bit device-independent bitmap: rows bottom-up, pixels B, G, R, each row
// padded to Dib24Stride(Width) bytes.
struct TDib24 {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Bits;

    // From top-down rows of R, G, B pixels (`rowBytes` apart).
    static TDib24 FromRgbRows(int width, int height, const std::uint8_t *rgb, std::size_t rowBytes);
};

// Record types and fixed values the writer uses (also read back by tests).
constexpr std::uint32_t kEmrHeader = 1;
constexpr std::uint32_t kEmrEof = 14;
constexpr std::uint32_t kEmrStretchDIBits = 81;
constexpr std::uint32_t kEmfSignature = 0x464D4520; // " EMF"
constexpr std::uint32_t kEmfHeaderSize = 108;
constexpr std::uint32_t kStretchDIBitsFixedSize = 80;
constexpr std::uint32_t kBitmapInfoHeaderSize = 40;
constexpr std::uint32_t kSrcCopy = 0x00CC0020;

// The metafile of a picture, sized for a 96 dpi reference device. An empty
// vector when the DIB is empty or its bits are fewer than its size needs.
std::vector<std::uint8_t> BuildEmf(const TDib24 &dib);

} // namespace ulk
