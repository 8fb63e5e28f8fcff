/*
 * Turns an RGB picture into a 24-bit bottom-up DIB and wraps that DIB in an enhanced metafile of
 * three records. FromRgbRows reorders the rows and channels into DIB layout. BuildEmf then writes
 * EMR_HEADER, one EMR_STRETCHDIBITS holding a BITMAPINFOHEADER and the pixel bits, and EMR_EOF,
 * all through a little-endian byte writer. Physical sizes are derived from pixel counts at a fixed
 * 96 dpi, so the frame equals the picture's size on the reference screen.
 */
#include "EmfWriter.h"

#include <cstring>

namespace ulk
{

namespace
{

constexpr int kDpi = 96;
// Reference device: a 1920 x 1080 screen at 96 dpi.
constexpr std::int32_t kRefWidthPx = 1920, kRefHeightPx = 1080;

// Appends little-endian integers to the caller's vector, which must outlive the writer.
class TWriter
{
public:
    explicit TWriter(std::vector<std::uint8_t> &out) : FOut(out) {}
    void U16(std::uint16_t v)
    {
        FOut.push_back(static_cast<std::uint8_t>(v));
        FOut.push_back(static_cast<std::uint8_t>(v >> 8));
    }
    void U32(std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            FOut.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
    void Rect(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b)
    {
        I32(l);
        I32(t);
        I32(r);
        I32(b);
    }

private:
    std::vector<std::uint8_t> &FOut;
};

// Pixels to hundredths of a millimetre at the reference resolution.
std::int32_t PxToHmm(std::int32_t px)
{
    // Rounds to the nearest value, with 2540 hundredths of a millimetre per inch: 1920 px gives
    // (4876800 + 48) / 96 = 50800, that is 508 mm.
    return static_cast<std::int32_t>((px * 2540LL + kDpi / 2) / kDpi);
}

} // namespace

std::size_t Dib24Stride(int width)
{
    // Rounds 3 bytes per pixel up to a multiple of 4: width 5 gives 15, padded to 16 bytes, while
    // width 4 gives exactly 12.
    return (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
}

TDib24 TDib24::FromRgbRows(int width, int height, const std::uint8_t *rgb, std::size_t rowBytes)
{
    TDib24 dib;
    if (width <= 0 || height <= 0 || !rgb)
        return dib;
    dib.Width = width;
    dib.Height = height;
    const std::size_t stride = Dib24Stride(width);
    // The buffer is zero-filled, so the padding bytes of each row are 0. The source must hold
    // `height` rows, each at least 3 * width bytes long.
    dib.Bits.assign(stride * static_cast<std::size_t>(height), 0);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t *src = rgb + static_cast<std::size_t>(y) * rowBytes;
        // Source row 0 (the top) lands in the last DIB row, which gives bottom-up order, and the
        // channels swap from R, G, B to B, G, R.
        std::uint8_t *dst = dib.Bits.data() + static_cast<std::size_t>(height - 1 - y) * stride;
        for (int x = 0; x < width; ++x) {
            dst[3 * x + 0] = src[3 * x + 2];
            dst[3 * x + 1] = src[3 * x + 1];
            dst[3 * x + 2] = src[3 * x + 0];
        }
    }
    return dib;
}

std::vector<std::uint8_t> BuildEmf(const TDib24 &dib)
{
    std::vector<std::uint8_t> out;
    if (dib.Width <= 0 || dib.Height <= 0)
        return out;
    const std::size_t bitsSize = Dib24Stride(dib.Width) * static_cast<std::size_t>(dib.Height);
    // The cap keeps the total of the bits plus 248 bytes of records within 32 bits. Bytes in Bits
    // beyond bitsSize are never written out.
    if (dib.Bits.size() < bitsSize || bitsSize > 0x7FFFFFFFu - 1024)
        return out;

    const std::uint32_t stretchSize =
        kStretchDIBitsFixedSize + kBitmapInfoHeaderSize + static_cast<std::uint32_t>(bitsSize);
    constexpr std::uint32_t eofSize = 20;
    const std::uint32_t total = kEmfHeaderSize + stretchSize + eofSize;
    out.reserve(total);
    TWriter w(out);
    // Bounds are inclusive, so a picture 100 pixels wide spans 0 to 99.
    const std::int32_t right = dib.Width - 1, bottom = dib.Height - 1;

    // EMR_HEADER with both extensions (pixel format, micrometre size).
    w.U32(kEmrHeader);
    w.U32(kEmfHeaderSize);
    w.Rect(0, 0, right, bottom);                                   // rclBounds, device pixels
    w.Rect(0, 0, PxToHmm(dib.Width) - 1, PxToHmm(dib.Height) - 1); // rclFrame, 0.01 mm
    w.U32(kEmfSignature);
    w.U32(0x00010000); // nVersion
    w.U32(total);      // nBytes
    w.U32(3);          // nRecords
    w.U16(1);          // nHandles (the reserved handle 0)
    w.U16(0);          // sReserved
    w.U32(0);          // nDescription
    w.U32(0);          // offDescription
    w.U32(0);          // nPalEntries
    w.I32(kRefWidthPx);
    w.I32(kRefHeightPx);
    // Integer division truncates here: 50800 / 100 gives 508 mm wide and 28575 / 100 gives 285 mm
    // high. The micrometre fields keep the precision, at 508000 and 285750.
    w.I32(PxToHmm(kRefWidthPx) / 100); // szlMillimeters
    w.I32(PxToHmm(kRefHeightPx) / 100);
    w.U32(0);                         // cbPixelFormat
    w.U32(0);                         // offPixelFormat
    w.U32(0);                         // bOpenGL
    w.I32(PxToHmm(kRefWidthPx) * 10); // szlMicrometers
    w.I32(PxToHmm(kRefHeightPx) * 10);

    // EMR_STRETCHDIBITS: the whole picture, 1:1.
    w.U32(kEmrStretchDIBits);
    w.U32(stretchSize);
    w.Rect(0, 0, right, bottom);                            // rclBounds
    w.I32(0);                                               // xDest
    w.I32(0);                                               // yDest
    w.I32(0);                                               // xSrc
    w.I32(0);                                               // ySrc
    w.I32(dib.Width);                                       // cxSrc
    w.I32(dib.Height);                                      // cySrc
    // Offsets count from the start of this record: the header follows the 80 fixed bytes, and the
    // bits follow the header.
    w.U32(kStretchDIBitsFixedSize);                         // offBmiSrc
    w.U32(kBitmapInfoHeaderSize);                           // cbBmiSrc
    w.U32(kStretchDIBitsFixedSize + kBitmapInfoHeaderSize); // offBitsSrc
    w.U32(static_cast<std::uint32_t>(bitsSize));            // cbBitsSrc
    w.U32(0);                                               // iUsageSrc: DIB_RGB_COLORS
    w.U32(kSrcCopy);                                        // dwRop
    w.I32(dib.Width);                                       // cxDest
    w.I32(dib.Height);                                      // cyDest
    // BITMAPINFOHEADER
    w.U32(kBitmapInfoHeaderSize);
    w.I32(dib.Width);
    w.I32(dib.Height); // positive: bottom-up rows
    w.U16(1);          // planes
    w.U16(24);         // bits per pixel
    w.U32(0);          // BI_RGB
    w.U32(static_cast<std::uint32_t>(bitsSize));
    w.I32(3780); // 96 dpi in pixels per metre
    w.I32(3780);
    w.U32(0);
    w.U32(0);
    // Only bitsSize bytes are copied, so nBytes and the record sizes written above match the
    // output exactly.
    out.insert(out.end(), dib.Bits.begin(), dib.Bits.begin() + static_cast<std::ptrdiff_t>(bitsSize));

    // EMR_EOF without palette.
    w.U32(kEmrEof);
    w.U32(eofSize);
    w.U32(0);  // nPalEntries
    w.U32(16); // offPalEntries
    // Repeats the record size as the last field of the EOF record.
    w.U32(eofSize);
    return out;
}

} // namespace ulk
