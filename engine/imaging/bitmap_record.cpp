#include "engine/imaging/bitmap_record.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <new>
#include <optional>
#include <vector>

#include "engine/imaging/display_conversion.h"
#include "engine/imaging/jpeg_glue.h"
#include "engine/imaging/load_error.h"
#include "engine/imaging/pixel_formats.h"
#include "platform/bitfield_mask.h"
#include "platform/byte_order.h"
#include "platform/picture_limits.h"

namespace {

constexpr const char* kUnsupportedFormat = "Unsupported file fomat";
constexpr const char* kNoMemory = "Insufficient system memory";

// How many bytes of rows a record is read in at a time.
constexpr std::size_t kBandBytes = std::size_t{4} << 20;

// The channels of a bit-field record whose masks no frame format reads as they are stored.
struct MaskedChannels {
    std::array<platform::BitfieldMask, 3> rgb;
    std::size_t pixelBytes;  // 2 or 4
};

// Where a record's pixels lie and how they are laid out.
struct RecordPixels {
    std::uint64_t offset;  // of the first stored row, from the record's start
    std::size_t stride;
    std::size_t rows;
    bool topDown;  // stored top row first (a negative height)
    std::size_t width;
    // Set when the rows are widened to 32-bit blue, green, red as they are read.
    std::optional<MaskedChannels> masked;

    // The bytes of a row as the record's rows give it.
    std::size_t RowBytes() const { return masked ? width * 4 : stride; }
};

// The rows of a record in their stored order, read by position a band at a time, a masked
// record's widened to 32 bits. A band ends at the row asked for when the rows are asked for last
// to first, else it starts there.
class RecordRows {
  public:
    RecordRows(const RecordReader& read, const RecordPixels& pixels, bool lastToFirst)
        : read_(read),
          pixels_(pixels),
          lastToFirst_(lastToFirst),
          band_(std::max<std::size_t>(1, kBandBytes / pixels.stride) * pixels.stride),
          widened_(pixels.masked ? pixels.RowBytes() : 0) {}

    // Stored row `index`; null when it cannot be read. Valid until the next call.
    const std::uint8_t* Row(std::size_t index) {
        if (index < first_ || index >= first_ + count_) {
            const std::size_t capacity = band_.size() / pixels_.stride;
            first_ = lastToFirst_ && index + 1 > capacity ? index + 1 - capacity
                     : lastToFirst_                       ? 0
                                                          : index;
            count_ = std::min(capacity, pixels_.rows - first_);
            if (!read_(pixels_.offset + std::uint64_t{first_} * pixels_.stride,
                       {band_.data(), count_ * pixels_.stride})) {
                count_ = 0;
                return nullptr;
            }
        }
        const std::uint8_t* stored = band_.data() + (index - first_) * pixels_.stride;
        return pixels_.masked ? Widen(stored) : stored;
    }

  private:
    const std::uint8_t* Widen(const std::uint8_t* stored) {
        const MaskedChannels& masked = *pixels_.masked;
        for (std::size_t x = 0; x < pixels_.width; ++x) {
            const std::uint32_t word = masked.pixelBytes == 2 ? platform::LoadLe16(stored + 2 * x)
                                                              : platform::LoadLe32(stored + 4 * x);
            std::uint8_t* out = widened_.data() + 4 * x;
            out[0] = masked.rgb[2].Expand(word);
            out[1] = masked.rgb[1].Expand(word);
            out[2] = masked.rgb[0].Expand(word);
            out[3] = 0;
        }
        return widened_.data();
    }

    const RecordReader& read_;
    RecordPixels pixels_;
    bool lastToFirst_;
    std::vector<std::uint8_t> band_;
    std::vector<std::uint8_t> widened_;
    std::size_t first_ = 0;
    std::size_t count_ = 0;
};

// The channels of a bit-field record's masks; nothing for a plain record and for the masks of
// the frame format that reads its pixels as stored (5-6-5; 32-bit blue, green, red bytes).
// Throws LoadError "Unsupported file fomat" for masks that cannot be read or are not contiguous.
std::optional<MaskedChannels> ReadMasks(const platform::BitmapInfoHeader& header,
                                        std::uint64_t bodyOffset, const RecordReader& read) {
    if (header.biCompression != platform::kBiBitfields)
        return std::nullopt;
    std::array<std::uint8_t, kMaskBytes> bytes;
    if (!read(bodyOffset + platform::kInfoHeaderSize, bytes))
        throw LoadError(kUnsupportedFormat);
    std::array<std::uint32_t, 3> masks;
    for (std::size_t i = 0; i < masks.size(); ++i)
        masks[i] = platform::LoadLe32(bytes.data() + 4 * i);
    const std::array<std::uint32_t, 3> stored =
        header.biBitCount == 16
            ? std::array<std::uint32_t, 3>{kRedMask565, kGreenMask565, kBlueMask565}
            : std::array<std::uint32_t, 3>{0xFF0000, 0x00FF00, 0x0000FF};
    if (masks == stored)
        return std::nullopt;
    MaskedChannels channels{{}, std::size_t{header.biBitCount} / 8};
    for (std::size_t i = 0; i < masks.size(); ++i) {
        const std::optional<platform::BitfieldMask> channel =
            platform::DescribeBitfieldMask(masks[i], header.biBitCount);
        if (!channel)
            throw LoadError(kUnsupportedFormat);
        channels.rgb[i] = *channel;
    }
    return channels;
}

// The header of the picture a record's rows make as they are read: a masked record's are
// 32-bit blue, green, red.
platform::BitmapInfoHeader AsRead(platform::BitmapInfoHeader header,
                                  const std::optional<MaskedChannels>& masked) {
    if (masked) {
        header.biBitCount = 32;
        header.biCompression = platform::kBiRgb;
        header.biSizeImage = 0;
        header.biClrUsed = 0;
        header.biClrImportant = 0;
    }
    return header;
}

// The header as a bottom-up picture holds it.
platform::BitmapInfoHeader BottomUp(platform::BitmapInfoHeader header, std::size_t rows) {
    header.biHeight = static_cast<std::int32_t>(rows);
    return header;
}

GlobalDib AllocateOrThrow(std::size_t size) {
    GlobalDib dib = GlobalDib::Allocate(size);
    if (!dib)
        throw LoadError(kNoMemory);
    return dib;
}

// The picture at the depth of `header` (the record's header as read): header and colours or
// masks as stored (at most 256 colours), rows turned bottom-up.
GlobalDib ReadAsStored(const platform::BitmapInfoHeader& header, std::uint64_t bodyOffset,
                       const RecordPixels& pixels, const RecordReader& read) {
    platform::BitmapInfoHeader picture = BottomUp(header, pixels.rows);
    if (picture.biBitCount == 8)
        picture.biClrUsed = std::min<std::uint32_t>(picture.biClrUsed, 256);
    const std::size_t tableBytes = ColourTableBytes(picture);
    const std::size_t stride = pixels.RowBytes();
    GlobalDib dib = AllocateOrThrow(platform::kInfoHeaderSize + tableBytes + stride * pixels.rows);
    dib.SetHeader(picture);
    if (tableBytes != 0 &&
        !read(bodyOffset + platform::kInfoHeaderSize, {dib.Colours(), tableBytes})) {
        throw LoadError(kUnsupportedFormat);
    }
    std::uint8_t* target = dib.Colours() + tableBytes;
    if (!pixels.topDown && !pixels.masked) {
        if (!read(pixels.offset, {target, stride * pixels.rows}))
            throw LoadError(kUnsupportedFormat);
        return dib;
    }
    RecordRows rows(read, pixels, false);
    for (std::size_t r = 0; r < pixels.rows; ++r) {
        const std::uint8_t* row = rows.Row(r);
        if (row == nullptr)
            throw LoadError(kUnsupportedFormat);
        std::memcpy(target + (pixels.topDown ? pixels.rows - 1 - r : r) * stride, row, stride);
    }
    return dib;
}

// The picture converted to `depth` (15, 16 or 24) row by row as the rows are read.
GlobalDib ReadConverted(const platform::BitmapInfoHeader& header, const RecordPixels& pixels,
                        const RecordReader& read, int depth) {
    const platform::BitmapInfoHeader converted =
        DisplayDepthHeader(BottomUp(header, pixels.rows), depth);
    const std::size_t pixelOffset = platform::kInfoHeaderSize + ColourTableBytes(converted);
    const std::size_t stride = platform::DibRowStride(converted.biWidth, converted.biBitCount);
    GlobalDib dib = AllocateOrThrow(pixelOffset + stride * pixels.rows);
    StoreDisplayHeader(dib, converted);

    const platform::PixelFormatCode from = platform::DibPixelFormatCode(header);
    const platform::PixelFormatCode to = DisplayPixelFormat(depth);
    const auto width = static_cast<std::size_t>(header.biWidth);
    const std::size_t used = width * static_cast<std::size_t>(platform::BytesPerPixel(to));
    RecordRows rows(read, pixels, false);
    for (std::size_t r = 0; r < pixels.rows; ++r) {
        const std::uint8_t* row = rows.Row(r);
        if (row == nullptr)
            throw LoadError(kUnsupportedFormat);
        const std::size_t stored = pixels.topDown ? pixels.rows - 1 - r : r;
        std::uint8_t* out = dib.Data() + pixelOffset + stored * stride;
        ConvertDibPixels({from, row, pixels.RowBytes(), {}}, {to, out, stride}, width, 1, false);
        std::memset(out + used, 0, stride - used);
    }
    return dib;
}

// The picture for an 8-bit display: its rows, top row first, go straight into the JPEG round
// trip. Empty when the encoder refuses the picture (the picture then stays at its own depth).
GlobalDib ReadThroughJpeg(const platform::BitmapInfoHeader& header, const RecordPixels& pixels,
                          const RecordReader& read) {
    bool readFailed = false;
    std::vector<std::uint8_t> stream;
    {
        RecordRows rows(read, pixels, !pixels.topDown);
        stream = EncodeJpegRows({platform::DibPixelFormatCode(header),
                                 {},
                                 static_cast<std::size_t>(header.biWidth),
                                 pixels.rows,
                                 [&](std::size_t line) {
                                     const std::uint8_t* row =
                                         rows.Row(pixels.topDown ? line : pixels.rows - 1 - line);
                                     readFailed = row == nullptr;
                                     return row;
                                 }},
                                100);
    }
    if (readFailed)
        throw LoadError(kUnsupportedFormat);
    return stream.empty() ? GlobalDib{} : DecodeRoundTrip(stream);
}

}  // namespace

std::size_t RecordRowCount(const platform::BitmapInfoHeader& header) {
    if (header.biWidth <= 0 || header.biHeight == 0 ||
        header.biHeight == std::numeric_limits<std::int32_t>::min()) {
        throw LoadError(kUnsupportedFormat);
    }
    return static_cast<std::size_t>(
        header.biHeight < 0 ? -static_cast<std::int64_t>(header.biHeight) : header.biHeight);
}

std::uint64_t RecordPixelStart(std::uint64_t bodyOffset, std::uint64_t tableBytes,
                               std::uint32_t statedOffset, std::uint64_t recordSize) {
    const std::uint64_t behindTable = bodyOffset + platform::kInfoHeaderSize + tableBytes;
    return statedOffset >= behindTable && statedOffset <= recordSize ? statedOffset : behindTable;
}

GlobalDib DecodeBitmapRecord(const platform::BitmapInfoHeader& header, std::uint64_t bodyOffset,
                             std::uint32_t statedOffset, std::uint64_t recordSize,
                             const RecordReader& read, int depth) {
    const std::size_t rows = RecordRowCount(header);
    const bool depthKnown = header.biBitCount == 8 || header.biBitCount == 16 ||
                            header.biBitCount == 24 || header.biBitCount == 32;
    const bool masksFit = header.biCompression == platform::kBiRgb || header.biBitCount == 16 ||
                          header.biBitCount == 32;
    if (!depthKnown || !masksFit)
        throw LoadError(kUnsupportedFormat);

    const std::size_t tableBytes = ColourTableBytes(header);
    const std::size_t stride = platform::DibRowStride(header.biWidth, header.biBitCount);
    const std::uint64_t pixelsAt =
        RecordPixelStart(bodyOffset, tableBytes, statedOffset, recordSize);
    // A file whose 8-bit pixels start inside the full colour table that the viewer reads holds
    // fewer than 256 colours: refused rather than shown from the wrong bytes.
    const std::uint64_t tableAt = bodyOffset + platform::kInfoHeaderSize;
    const bool shortTable =
        header.biBitCount == 8 && statedOffset >= tableAt && statedOffset < tableAt + tableBytes;
    if (shortTable || pixelsAt > recordSize || (recordSize - pixelsAt) / stride < rows)
        throw LoadError(kUnsupportedFormat);
    const auto refuseOverCeiling = [rows](const platform::BitmapInfoHeader& picture) {
        if (!platform::PictureBlockBytes(picture.biWidth, static_cast<std::int64_t>(rows),
                                         picture.biBitCount,
                                         platform::kInfoHeaderSize + ColourTableBytes(picture)) ||
            !platform::FitsPanoramaSides(picture.biWidth, static_cast<std::int64_t>(rows))) {
            throw LoadError(kNoMemory);
        }
    };
    refuseOverCeiling(header);
    const std::optional<MaskedChannels> masked = ReadMasks(header, bodyOffset, read);
    const platform::BitmapInfoHeader asRead = AsRead(header, masked);
    refuseOverCeiling(asRead);

    const RecordPixels pixels{
        pixelsAt, stride, rows, header.biHeight < 0, static_cast<std::size_t>(header.biWidth),
        masked};
    try {
        switch (DisplayConversionFor(asRead, depth)) {
            case DisplayConversion::Keep:
                break;
            case DisplayConversion::Pixels:
                return ReadConverted(asRead, pixels, read, depth);
            case DisplayConversion::ThroughJpeg:
                if (GlobalDib quantized = ReadThroughJpeg(asRead, pixels, read))
                    return quantized;
                break;
        }
        return ReadAsStored(asRead, bodyOffset, pixels, read);
    } catch (const std::bad_alloc&) {
        throw LoadError(kNoMemory);
    }
}
