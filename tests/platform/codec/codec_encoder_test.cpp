#include "platform/codec/codec_encoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/codec/codec_bridge.h"
#include "platform/codec/codec_fourcc.h"

namespace {

using platform::EncodePicture;
using platform::EncodeStatus;

std::vector<std::uint8_t> Gradient(int width, int height) {
    std::vector<std::uint8_t> bgr(static_cast<std::size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &bgr[(static_cast<std::size_t>(y) * width + x) * 3];
            p[0] = static_cast<std::uint8_t>(4 * x);
            p[1] = static_cast<std::uint8_t>(6 * y);
            p[2] = static_cast<std::uint8_t>(2 * (x + y));
        }
    }
    return bgr;
}

// Packed rows top row first, or a packed bitmap's rows (bottom row first, padded) read in place;
// Video 1 at 2048 x 1032 is coded in bands of 512 rows (two whole and one of 8), joined.
TEST(CodecEncoder, RoundTripsThroughTheDecodeSide) {
    const struct {
        const char* code;
        int bitsPerPixel;
        int quality;
        double tolerance;  // mean difference per channel
        int width = 64, height = 32;
        bool bottomUp = false;
    } cases[] = {{"cvid", 24, 7500, 16.0},
                 {"CVID", 24, 10000, 12.0},
                 {"msvc", 16, 7500, 8.0},
                 {"CRAM", 16, 0, 8.0},
                 {"cvid", 24, -5, 24.0},
                 {"cvid", 24, 20000, 12.0},
                 {"cvid", 24, 7500, 16.0, 64, 32, true},
                 {"msvc", 16, 7500, 8.0, 2048, 1032, true}};
    for (const auto& c : cases) {
        const std::uint32_t fourcc =
            platform::MakeFourcc({c.code[0], c.code[1], c.code[2], c.code[3], '\0'});
        const std::vector<std::uint8_t> source = Gradient(c.width, c.height);
        const std::size_t rowBytes = static_cast<std::size_t>(c.width) * 3;
        const std::size_t stride = rowBytes + 4;
        std::vector<std::uint8_t> bottomUp(stride * c.height, 0xEE);
        for (int y = 0; y < c.height; ++y)
            std::copy_n(&source[y * rowBytes], rowBytes, &bottomUp[(c.height - 1 - y) * stride]);
        platform::EncodedPicture encoded;
        ASSERT_EQ(EncodePicture(
                      fourcc,
                      c.bottomUp
                          ? platform::UncompressedPicture{c.width, c.height, bottomUp, stride, true}
                          : platform::UncompressedPicture{c.width, c.height, source},
                      c.quality, encoded),
                  EncodeStatus::Encoded)
            << c.code;
        EXPECT_EQ(encoded.fourcc, fourcc);
        EXPECT_EQ(encoded.bitsPerPixel, c.bitsPerPixel) << c.code;
        const std::vector<std::uint8_t> record = platform::BitmapRecordOf(std::move(encoded));
        ASSERT_GT(record.size(), 40u);

        std::vector<std::uint8_t> decoded(source.size());
        ASSERT_EQ(platform::DecodeCompressedPicture(
                      {fourcc, c.width, c.height, c.bitsPerPixel, std::span(record).subspan(40)},
                      {decoded.data(), c.width * 3}),
                  platform::CodecStatus::Decoded)
            << c.code;
        double difference = 0;
        for (std::size_t i = 0; i < source.size(); ++i) {
            difference += std::abs(decoded[i] - source[i]);
        }
        EXPECT_LT(difference / static_cast<double>(source.size()), c.tolerance) << c.code;
    }
}

// A flat picture is the one each codec codes in the fewest bytes: whatever size the suite
// compresses, the record it makes holds at least what the decode side asks of a picture that
// size, so it decodes.
TEST(CodecEncoder, FlatPicturesOfEverySizeDecode) {
    for (const std::uint32_t fourcc :
         {platform::MakeFourcc("cvid"), platform::MakeFourcc("msvc")}) {
        const std::string code = platform::FourccText(fourcc);
        for (const auto& [width, height] : {std::pair{4, 4}, {64, 32}, {1024, 512}}) {
            for (const int quality : {0, 10000}) {
                const std::vector<std::uint8_t> flat(static_cast<std::size_t>(width) * height * 3,
                                                     0x80);
                platform::EncodedPicture encoded;
                ASSERT_EQ(EncodePicture(fourcc, {width, height, flat}, quality, encoded),
                          EncodeStatus::Encoded)
                    << code << " " << width;
                EXPECT_GE(encoded.data.size(), platform::FewestCodedBytes(fourcc, width, height))
                    << code << " " << width << " x " << height << " at " << quality;
                std::vector<std::uint8_t> decoded(flat.size());
                EXPECT_EQ(platform::DecodeCompressedPicture(
                              {fourcc, width, height, encoded.bitsPerPixel, encoded.data},
                              {decoded.data(), width * 3}),
                          platform::CodecStatus::Decoded)
                    << code << " " << width << " x " << height << " at " << quality;
            }
        }
    }
}

TEST(CodecEncoder, RefusesWhatItCannotEncode) {
    const std::vector<std::uint8_t> pixels = Gradient(64, 32);
    const struct {
        const char* name;
        const char* code;
        int width, height;
        std::size_t bytes;
    } cases[] = {{"Indeo has no encoder", "iv41", 64, 32, pixels.size()},
                 {"unknown code", "xyzw", 64, 32, pixels.size()},
                 {"width not a multiple of 4", "cvid", 62, 32, pixels.size()},
                 {"height not a multiple of 4", "msvc", 64, 30, pixels.size()},
                 {"no rows", "cvid", 64, 0, pixels.size()},
                 {"pixels short", "msvc", 64, 32, pixels.size() - 1}};
    for (const auto& c : cases) {
        const std::uint32_t fourcc =
            platform::MakeFourcc({c.code[0], c.code[1], c.code[2], c.code[3], '\0'});
        platform::EncodedPicture encoded;
        encoded.data = {1, 2, 3};
        EXPECT_EQ(
            EncodePicture(fourcc, {c.width, c.height, {pixels.data(), c.bytes}}, 7500, encoded),
            EncodeStatus::Failed)
            << c.name;
        EXPECT_TRUE(encoded.data.empty()) << c.name;
    }
}

// Each encoder is held to its memory bound from the picture's sides alone, before anything is
// allocated or read.
TEST(CodecEncoder, RefusesPicturesBeyondItsMemoryBound) {
    const struct {
        const char* code;
        int width, height;
        bool encodes;
    } cases[] = {{"cvid", 4096, 2048, true},  {"cvid", 4096, 2304, true},
                 {"cvid", 4096, 2560, false}, {"cvid", 16384, 8192, false},
                 {"msvc", 16384, 8192, true}, {"msvc", 16384, 16384, false}};
    for (const auto& c : cases) {
        const std::uint32_t fourcc =
            platform::MakeFourcc({c.code[0], c.code[1], c.code[2], c.code[3], '\0'});
        EXPECT_EQ(platform::CanEncodePicture(fourcc, c.width, c.height), c.encodes)
            << c.code << " " << c.width << " x " << c.height;
    }
    platform::EncodedPicture encoded;
    EXPECT_EQ(EncodePicture(platform::MakeFourcc("cvid"), {16384, 8192, {}}, 7500, encoded),
              EncodeStatus::Failed);
}

}  // namespace
