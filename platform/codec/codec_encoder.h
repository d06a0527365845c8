#pragma once
// Compression side of the codec bridge: the stand-in for opening an installed video codec in
// compress mode and compressing one picture into the pixels of a bitmap record. Backed by
// FFmpeg's libavcodec, the codec chosen by the four-character code as the decode side chooses
// it (platform/codec/codec_fourcc.h): "cvid" (Cinepak) and "msvc" / "CRAM" (Video 1). Other codes,
// "iv41" (Indeo 4.1) among them, have no encoder here and fail.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace platform {

// One uncompressed picture: blue, green, red bytes. Rows are `stride` bytes apart (0: packed,
// width x 3 bytes), top row first, or bottom row first when `bottomUp` (the rows of a packed
// bitmap, which the encoder then reads in place).
struct UncompressedPicture {
    int width = 0;
    int height = 0;
    std::span<const std::uint8_t> bgr;
    std::size_t stride = 0;
    bool bottomUp = false;
};

// What the codec made: the data of a bitmap record whose header carries `fourcc` as its
// compression, `bitsPerPixel` as its bit count (24 for Cinepak, 16 for Video 1) and the data's
// length as its image size.
struct EncodedPicture {
    std::uint32_t fourcc = 0;
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    std::vector<std::uint8_t> data;
};

enum class EncodeStatus {
    Encoded,      // `picture` holds the codec's output
    Failed,       // no encoder for the code, a size it refuses or cannot encode within
                  // kMaxEncoderWorkingBytes, or the codec failed
    Unavailable,  // the bridge itself could not be set up (no memory for the codec)
};

// The most memory an encoder takes beside its input picture: its frame in the codec's pixel
// format, the codec's own buffers and the data it makes. With a program's own footprint it stays
// within the picture plus 256 MiB.
inline constexpr std::uint64_t kMaxEncoderWorkingBytes = std::uint64_t{224} << 20;

// Whether EncodePicture compresses a width x height picture with the codec of `fourcc` within
// kMaxEncoderWorkingBytes: there is an encoder for the code, the sides are positive multiples of
// 4, and the encoder's memory at its worst fits. Video 1 is encoded in bands, so it needs little
// beside the data it makes; Cinepak's encoder holds about 24 bytes a pixel of the whole picture
// (so 4096 x 2048 is encoded and 4096 x 4096 is not). Pure; any thread.
bool CanEncodePicture(std::uint32_t fourcc, int width, int height);

// Compresses `input` with the codec of `fourcc` at `quality` (0..10000, higher is better;
// values outside are clamped). Cinepak maps the quality onto its rate-distortion weight, 7500
// giving the encoder's own default; Video 1 has a fixed quality and ignores it, and its blocks
// are coded a band of rows at a time (each band a key frame of its own, their codes joined into
// the picture's), so that no frame or reference of the whole picture is held. A picture that
// CanEncodePicture refuses fails before anything is allocated. `input.bgr` must hold its rows as
// described. Any thread; calls share no state. On any status but Encoded `picture` is empty.
EncodeStatus EncodePicture(std::uint32_t fourcc, const UncompressedPicture& input, int quality,
                           EncodedPicture& picture);

// The packed bitmap record of an encoded picture: its information header (size, code, bit
// count and data length as above), then the codec's data. Pure; any thread. The second form
// takes the data over: the header goes in front of it inside its own vector, without a copy of
// the data when the vector has room for it (EncodePicture leaves that room).
std::vector<std::uint8_t> BitmapRecordOf(const EncodedPicture& picture);
std::vector<std::uint8_t> BitmapRecordOf(EncodedPicture&& picture);

}  // namespace platform
