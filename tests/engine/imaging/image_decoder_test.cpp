#include "engine/imaging/image_decoder.h"

#include <algorithm>
#include <array>
#include <climits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/imaging/jpeg_glue.h"
#include "engine/imaging/load_error.h"
#include "platform/codec/codec_fourcc.h"
#include "platform/display_depth.h"
#include "tests/bitmap/bmp_builder.h"
#include "tests/engine/imaging/test_bitmaps.h"
#include "tests/platform/codec/ffmpeg_test_encoder.h"

namespace {

std::string FailureText(const std::vector<std::uint8_t>& record) {
    try {
        DecompressImage(record);
    } catch (const LoadError& error) {
        return error.what();
    }
    return "decoded";
}

class ImageDecoder : public ::testing::Test {
  protected:
    void TearDown() override { platform::ClearDisplayDepthOverride(); }
};

std::vector<std::uint8_t> SmallJpeg() {
    const std::vector<std::uint8_t> pixels(8 * 8 * 3, 0x80);
    const std::vector<std::uint8_t> info = InfoOf(MakeHeader(8, 8, 24));
    return DibToJpeg(info, pixels, 75);
}

TEST_F(ImageDecoder, RecognisesRecordsByTheirFirstBytes) {
    const std::vector<std::uint8_t> jpeg = SmallJpeg();
    std::vector<std::uint8_t> exif = jpeg;
    exif[3] = 0xE1;
    const std::vector<std::uint8_t> rows(4 * 3 * 4, 0x22);
    const struct {
        const char* name;
        std::vector<std::uint8_t> record;
        bool decodes;
    } cases[] = {
        {"JFIF stream", jpeg, true},
        {"EXIF stream", exif, false},
        {"bitmap file", MakeRecord(MakeHeader(4, 4, 24), {}, rows, true), true},
        {"bare information header", MakeRecord(MakeHeader(4, 4, 24), {}, rows, false), true},
        {"other bytes", {'G', 'I', 'F', '8', '9', 'a'}, false},
        {"empty record", {}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FailureText(c.record), c.decodes ? "decoded" : "Unsupported file fomat")
            << c.name;
    }
}

TEST_F(ImageDecoder, TopDownBitmapComesOutBottomUp) {
    // Rows top-down: 0x11..., 0x22..., 0x33..., 0x44... (4 x 4, 24-bit).
    std::vector<std::uint8_t> rows;
    for (std::uint8_t level : {0x11, 0x22, 0x33, 0x44})
        rows.insert(rows.end(), 12, level);
    const GlobalDib dib = DecompressImage(MakeRecord(MakeHeader(4, -4, 24), {}, rows, true));
    EXPECT_EQ(dib.Header().biHeight, 4);
    for (int stored = 0; stored < 4; ++stored)
        EXPECT_EQ(dib.Data()[40 + stored * 12], 0x44 - 0x11 * stored);
}

// Records whose header does not fit them, or that the decoder cannot take: refused, never read
// past their end (the address sanitizer watches the reads).
TEST_F(ImageDecoder, RefusesRecordsThatLie) {
    const std::vector<std::uint8_t> rows(4 * 4 * 4, 0x10);
    auto withHeader = [](platform::BitmapInfoHeader header, std::size_t dataBytes,
                         bool fileHeader = false) {
        return MakeRecord(header, {}, std::vector<std::uint8_t>(dataBytes, 0x5A), fileHeader);
    };
    platform::BitmapInfoHeader longerHeader = MakeHeader(4, 4, 24);
    longerHeader.biSize = 124;
    platform::BitmapInfoHeader lyingCodecSize =
        MakeHeader(16, 16, 24, platform::MakeFourcc("cvid"));
    lyingCodecSize.biSizeImage = 1000;
    std::vector<std::uint8_t> shortHeader = withHeader(MakeHeader(4, 4, 24), 0);
    shortHeader.resize(39);
    const struct {
        const char* name;
        std::vector<std::uint8_t> record;
    } cases[] = {
        {"file header alone", {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0}},
        {"information header cut short", shortHeader},
        {"header size not 40", withHeader(longerHeader, 48)},
        {"width 0", withHeader(MakeHeader(0, 4, 24), 48)},
        {"negative width", withHeader(MakeHeader(-4, 4, 24), 48)},
        {"height 0", withHeader(MakeHeader(4, 0, 24), 48)},
        {"height without a magnitude", withHeader(MakeHeader(4, INT_MIN, 24), 48)},
        {"4 bits", withHeader(MakeHeader(4, 4, 4), 48)},
        {"1 bit", withHeader(MakeHeader(8, 4, 1), 48)},
        {"masks on 24 bits", MakeRecord(MakeHeader(4, 4, 24, 3), Masks565(), rows, false)},
        {"8 bits without full colour table",
         MakeRecord(MakeHeader(4, 4, 8), std::vector<std::uint8_t>(1020), {}, false)},
        {"16 bits with masks cut short",
         MakeRecord(MakeHeader(4, 4, 16, 3), std::vector<std::uint8_t>(8), {}, false)},
        {"pixels one byte short", withHeader(MakeHeader(4, 4, 24), 47, true)},
        {"pixels one byte short of the stated offset",
         [] {
             std::vector<std::uint8_t> file =
                 MakeRecord(MakeHeader(4, 4, 24), {}, std::vector<std::uint8_t>(49, 0), true);
             file[10] = 14 + 40 + 2;
             return file;
         }()},
        {"8 bits with 16 colours, followed by bytes enough for 256",
         [] {
             std::vector<std::uint8_t> file =
                 MakeRecord(MakeHeader(4, 4, 8), {}, std::vector<std::uint8_t>(1024 + 16), true);
             file[10] = 14 + 40 + 64;
             return file;
         }()},
        {"32-bit masks not contiguous", MakeRecord(
                                            MakeHeader(4, 4, 32, 3),
                                            [] {
                                                std::vector<std::uint8_t> masks;
                                                for (std::uint32_t mask : {0xFF00FFU, 0xFF00U, 0U})
                                                    Append32(masks, mask);
                                                return masks;
                                            }(),
                                            rows, false)},
        {"huge width", withHeader(MakeHeader(INT_MAX, 1, 32), 64)},
        {"huge height", withHeader(MakeHeader(4, INT_MAX, 32), 64)},
        {"width times height overflows", withHeader(MakeHeader(1 << 30, 1 << 30, 32), 64)},
        {"codec image size beyond the record", withHeader(lyingCodecSize, 100)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FailureText(c.record), "Unsupported file fomat") << c.name;
}

// A `side` x `side` bitmap file, its bottom half green, white, its top half red, blue, each as
// `spec` lays pixels out: `colour` gives a pixel's bytes for full (1) or no (0) red, green and
// blue.
template <typename Colour>
std::vector<std::uint8_t> FourColours(BmpSpec spec, Colour colour, int side = 2) {
    spec.width = side;
    spec.height = spec.height < 0 ? -side : side;
    const auto row = [&](const std::vector<std::uint8_t>& left,
                         const std::vector<std::uint8_t>& right) {
        std::vector<std::uint8_t> bytes;
        for (int x = 0; x < side; ++x)
            bytes.insert(bytes.end(), (x < side / 2 ? left : right).begin(),
                         (x < side / 2 ? left : right).end());
        bytes.resize((bytes.size() + 3) / 4 * 4);
        return bytes;
    };
    const std::vector<std::uint8_t> bottom = row(colour(0, 1, 0), colour(1, 1, 1));
    const std::vector<std::uint8_t> top = row(colour(1, 0, 0), colour(0, 0, 1));
    for (int y = 0; y < side; ++y) {
        const bool upper = (y >= side / 2) != (spec.height < 0);
        spec.pixels.insert(spec.pixels.end(), (upper ? top : bottom).begin(),
                           (upper ? top : bottom).end());
    }
    const std::string file = BuildBmp(spec);
    return {file.begin(), file.end()};
}

// Pixel bytes for full (1) or no (0) red, green and blue: 24-bit, and a word of `bits` whose
// channels are `masks` (red, green, blue).
std::vector<std::uint8_t> Bgr(bool r, bool g, bool b) {
    return {static_cast<std::uint8_t>(b ? 255 : 0), static_cast<std::uint8_t>(g ? 255 : 0),
            static_cast<std::uint8_t>(r ? 255 : 0)};
}
auto Masked(int bits, std::array<std::uint32_t, 3> masks) {
    return [bits, masks](bool r, bool g, bool b) {
        const std::uint32_t word = (r ? masks[0] : 0) | (g ? masks[1] : 0) | (b ? masks[2] : 0);
        std::vector<std::uint8_t> bytes;
        for (int i = 0; i < bits / 8; ++i)
            bytes.push_back(static_cast<std::uint8_t>(word >> (8 * i)));
        return bytes;
    };
}

BmpSpec BitFields(std::uint16_t bits, std::vector<std::uint32_t> masks) {
    BmpSpec spec;
    spec.height = 2;
    spec.bitCount = bits;
    spec.compression = 3;
    spec.masks = std::move(masks);
    return spec;
}

// Valid bitmaps are read by the layout they state: their pixels from the file header's offset
// when it lies behind the headers and the table, bit fields by their masks. Read whole and
// streamed, at 24 bits.
TEST_F(ImageDecoder, BitmapsAreReadByTheLayoutTheyState) {
    platform::OverrideDisplayDepth(24);
    const auto bgr = Bgr;
    const auto masked = Masked;
    const auto index = [](bool r, bool g, bool b) {  // into the table below
        return std::vector<std::uint8_t>{static_cast<std::uint8_t>(r * 4 + g * 2 + b)};
    };
    std::vector<std::uint8_t> table(300 * 4, 0x77);  // entries 0-7: the eight full colours
    for (std::uint8_t i = 0; i < 8; ++i) {
        table[4 * i] = i & 1 ? 255 : 0;
        table[4 * i + 1] = i & 2 ? 255 : 0;
        table[4 * i + 2] = i & 4 ? 255 : 0;
    }
    const auto spec = [](std::uint16_t bits, std::vector<std::uint8_t> colours,
                         std::uint32_t used = 0, std::vector<std::uint32_t> masks = {},
                         std::int32_t height = 2) {
        BmpSpec s;
        s.height = height;
        s.bitCount = bits;
        s.colorTable = std::move(colours);
        s.colorsUsed = used;
        s.compression = masks.empty() ? 0 : 3;
        s.masks = std::move(masks);
        return s;
    };
    const std::vector<std::uint8_t> table256(table.begin(), table.begin() + 1024);
    std::vector<std::uint8_t> spare = table256;
    spare.resize(1024 + 16, 0x66);
    BmpSpec offsetBeforeTheTable = spec(24, {});
    offsetBeforeTheTable.pixelOffset = 20;
    const struct {
        const char* name;
        std::vector<std::uint8_t> file;
        std::array<int, 3> full;  // each channel's full value: blue, green, red
    } cases[] = {
        {"24 bits with a colour table", FourColours(spec(24, table256, 256), bgr), {255, 255, 255}},
        {"top-down, with a colour table",
         FourColours(spec(24, table256, 256, {}, -2), bgr),
         {255, 255, 255}},
        {"5-6-5 with a colour table",
         FourColours(spec(16, table256, 256, {0xF800, 0x07E0, 0x001F}),
                     masked(16, {0xF800, 0x07E0, 0x001F})),
         {248, 252, 248}},
        {"8 bits with 300 colours", FourColours(spec(8, table, 300), index), {255, 255, 255}},
        {"8 bits with spare bytes before the pixels",
         FourColours(spec(8, spare), index),
         {255, 255, 255}},
        {"an offset before the table's end keeps the pixels behind it",
         FourColours(offsetBeforeTheTable, bgr),
         {255, 255, 255}},
        {"5-5-5 bit fields",
         FourColours(spec(16, {}, 0, {0x7C00, 0x03E0, 0x001F}),
                     masked(16, {0x7C00, 0x03E0, 0x001F})),
         {248, 248, 248}},
        {"32 bits, red in the low byte",
         FourColours(spec(32, {}, 0, {0xFF, 0xFF00, 0xFF0000}),
                     masked(32, {0xFF, 0xFF00, 0xFF0000})),
         {255, 255, 255}},
        {"32 bits, 10-10-10",
         FourColours(spec(32, {}, 0, {0x3FF00000, 0xFFC00, 0x3FF}),
                     masked(32, {0x3FF00000, 0xFFC00, 0x3FF})),
         {255, 255, 255}},
    };
    for (const auto& c : cases) {
        const std::span<const std::uint8_t> file(c.file);
        const RecordReader read = [file](std::uint64_t at, std::span<std::uint8_t> into) {
            if (at > file.size() || into.size() > file.size() - at)
                return false;
            std::copy_n(file.begin() + static_cast<std::ptrdiff_t>(at), into.size(), into.begin());
            return true;
        };
        const GlobalDib pictures[] = {DecompressImage(c.file),
                                      *DecompressBitmapStream(file.first(54), file.size(), read)};
        for (const GlobalDib& picture : pictures) {
            // Blue, green, red of pixel x of row r (bottom-up), through the colours at 8 bits.
            const auto at = [&picture](std::size_t r, std::size_t x) {
                const platform::BitmapInfoHeader header = picture.Header();
                const std::size_t stride = platform::DibRowStride(2, header.biBitCount);
                const std::uint8_t* row = picture.Pixels() + r * stride;
                const std::uint8_t* p =
                    header.biBitCount == 8 ? picture.Colours() + 4 * row[x] : row + 3 * x;
                return std::array<int, 3>{p[0], p[1], p[2]};
            };
            const auto [b, g, r] = c.full;
            using Bgr = std::array<int, 3>;
            EXPECT_EQ(at(0, 0), (Bgr{0, g, 0})) << c.name;
            EXPECT_EQ(at(0, 1), (Bgr{b, g, r})) << c.name;
            EXPECT_EQ(at(1, 0), (Bgr{0, 0, r})) << c.name;
            EXPECT_EQ(at(1, 1), (Bgr{b, 0, 0})) << c.name;
        }
    }
}

// Bit fields make, at every display depth, the picture of the same colours stored plainly.
TEST_F(ImageDecoder, BitFieldsDecodeAsTheirPlainPictureAtEveryDepth) {
    BmpSpec plain24;
    plain24.height = 2;
    BmpSpec plain16 = plain24;
    plain16.bitCount = 16;  // 5-5-5
    const struct {
        const char* name;
        std::vector<std::uint8_t> masked;
        std::vector<std::uint8_t> plain;
    } cases[] = {
        {"32 bits, red in the low byte",
         FourColours(BitFields(32, {0xFF, 0xFF00, 0xFF0000}), Masked(32, {0xFF, 0xFF00, 0xFF0000}),
                     4),
         FourColours(plain24, Bgr, 4)},
        {"5-5-5 bit fields",
         FourColours(BitFields(16, {0x7C00, 0x03E0, 0x001F}), Masked(16, {0x7C00, 0x03E0, 0x001F}),
                     4),
         FourColours(plain16, Masked(16, {0x7C00, 0x03E0, 0x001F}), 4)},
    };
    for (const auto& c : cases) {
        for (const int depth : {8, 15, 16, 24}) {
            platform::OverrideDisplayDepth(depth);
            const GlobalDib masked = DecompressImage(c.masked);
            const GlobalDib plain = DecompressImage(c.plain);
            EXPECT_TRUE(std::ranges::equal(masked.Bytes(), plain.Bytes()))
                << c.name << " at " << depth;
        }
    }
}

// 32 x 16 picture: left half orange, right half teal; top-down packed rows for the encoders.
constexpr int kCodecWidth = 32;
constexpr int kCodecHeight = 16;

std::vector<std::uint8_t> HalvesPicture() {
    std::vector<std::uint8_t> bgr;
    for (int y = 0; y < kCodecHeight; ++y) {
        for (int x = 0; x < kCodecWidth; ++x) {
            if (y < kCodecHeight / 2) {
                bgr.insert(bgr.end(), {32, 128, 240});  // top band
            } else if (x < kCodecWidth / 2) {
                bgr.insert(bgr.end(), {200, 180, 20});
            } else {
                bgr.insert(bgr.end(), {16, 16, 16});
            }
        }
    }
    return bgr;
}

TEST_F(ImageDecoder, CodecRecordsDecodeToThePictureBottomUp) {
    const std::vector<std::uint8_t> picture = HalvesPicture();
    const struct {
        const char* fourcc;
        AVCodecID encoder;
        int bitCount;
    } cases[] = {{"cvid", AV_CODEC_ID_CINEPAK, 24}, {"msvc", AV_CODEC_ID_MSVIDEO1, 16}};
    for (const auto& c : cases) {
        const std::vector<std::uint8_t> data =
            EncodeTestPicture(c.encoder, picture, kCodecWidth, kCodecHeight);
        ASSERT_FALSE(data.empty()) << c.fourcc;
        platform::BitmapInfoHeader header = MakeHeader(kCodecWidth, kCodecHeight, c.bitCount, 0);
        std::memcpy(&header.biCompression, c.fourcc, 4);
        header.biSizeImage = static_cast<std::uint32_t>(data.size());
        std::vector<std::uint8_t> padded = data;
        padded.resize((data.size() + 3) / 4 * 4);
        for (int display : {24, 16}) {
            ASSERT_TRUE(platform::OverrideDisplayDepth(display));
            const GlobalDib dib = DecompressImage(MakeRecord(header, {}, padded, true));
            const platform::BitmapInfoHeader out = dib.Header();
            EXPECT_EQ(out.biWidth, kCodecWidth);
            EXPECT_EQ(out.biHeight, kCodecHeight);
            EXPECT_EQ(out.biBitCount, display);
            EXPECT_EQ(out.biCompression, display == 16 ? 3U : 0U);
            if (display != 24)
                continue;
            // Stored row 0 is the picture's bottom row.
            const std::size_t stride = kCodecWidth * 3;
            for (int stored = 0; stored < kCodecHeight; ++stored) {
                const std::uint8_t* row = dib.Data() + 40 + stored * stride;
                const std::uint8_t* expected =
                    picture.data() + (kCodecHeight - 1 - stored) * stride;
                for (std::size_t i = 0; i < stride; ++i) {
                    ASSERT_NEAR(row[i], expected[i], 24)
                        << c.fourcc << " stored row " << stored << " byte " << i;
                }
            }
        }
    }
}

TEST_F(ImageDecoder, CodecFailureNamesTheCode) {
    const std::vector<std::uint8_t> garbage(64, 0xAB);
    const struct {
        const char* fourcc;
        const char* text;
    } cases[] = {
        {"abcd", "File decompression failed; Codec: abcd"},
        {"cvid", "File decompression failed; Codec: cvid"},
        {"IV41", "File decompression failed; Codec: IV41"},
        {"\1\0\0\0", "File decompression failed; Codec: 1"},  // run-length, 8 bits
        {"\2\0\0\0", "File decompression failed; Codec: 2"},  // run-length, 4 bits
    };
    for (const auto& c : cases) {
        platform::BitmapInfoHeader header = MakeHeader(16, 16, 24);
        std::memcpy(&header.biCompression, c.fourcc, 4);
        EXPECT_EQ(FailureText(MakeRecord(header, {}, garbage, true)), c.text);
    }
}

}  // namespace
