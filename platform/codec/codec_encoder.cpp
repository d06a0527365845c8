#include "platform/codec/codec_encoder.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <memory>
#include <optional>
#include <utility>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/avutil.h>
#include <libavutil/frame.h>
}

#include "platform/byte_order.h"
#include "platform/codec/codec_fourcc.h"
#include "platform/dib_header.h"

namespace platform {
namespace {

struct EncoderChoice {
    AVCodecID codec;
    AVPixelFormat pixelFormat;
    int bitsPerPixel;
};

std::optional<EncoderChoice> EncoderForFourcc(std::uint32_t fourcc) {
    switch (CodecForFourcc(fourcc).value_or(AV_CODEC_ID_NONE)) {
        case AV_CODEC_ID_CINEPAK:
            return EncoderChoice{AV_CODEC_ID_CINEPAK, AV_PIX_FMT_RGB24, 24};
        case AV_CODEC_ID_MSVIDEO1:
            return EncoderChoice{AV_CODEC_ID_MSVIDEO1, AV_PIX_FMT_RGB555LE, 16};
        default:
            return std::nullopt;
    }
}

struct CodecContextFree {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct FrameFree {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct PacketFree {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};

// The bytes from one row of `input` to the next.
std::size_t RowStride(const UncompressedPicture& input) {
    return input.stride != 0 ? input.stride : static_cast<std::size_t>(input.width) * 3;
}

// Picture row `y` of `input` (0 = top).
const std::uint8_t* RowOf(const UncompressedPicture& input, int y) {
    const int stored = input.bottomUp ? input.height - 1 - y : y;
    return input.bgr.data() + static_cast<std::size_t>(stored) * RowStride(input);
}

// Fills `frame` (already sized) from picture rows `top` to `top + frame.height - 1` of `input`.
void FillFrame(const UncompressedPicture& input, int top, AVPixelFormat format, AVFrame& frame) {
    for (int y = 0; y < frame.height; ++y) {
        const std::uint8_t* source = RowOf(input, top + y);
        std::uint8_t* target = frame.data[0] + static_cast<std::ptrdiff_t>(y) * frame.linesize[0];
        for (int x = 0; x < input.width; ++x, source += 3) {
            const std::uint8_t blue = source[0];
            const std::uint8_t green = source[1];
            const std::uint8_t red = source[2];
            if (format == AV_PIX_FMT_RGB24) {
                target[3 * x] = red;
                target[3 * x + 1] = green;
                target[3 * x + 2] = blue;
            } else {
                const unsigned value = ((red >> 3u) << 10u) | ((green >> 3u) << 5u) | (blue >> 3u);
                StoreLe16(target + 2 * x, static_cast<std::uint16_t>(value));
            }
        }
    }
}

// The Cinepak encoder's rate-distortion weight for a quality of 0..10000: 7500 gives the
// encoder's default of two lambda units, 10000 pure distortion, 0 eight units.
int CinepakFrameQuality(int quality) {
    return 1 + (10000 - quality) * 8 * FF_LAMBDA_SCALE / 10000;
}

// Cinepak's frame of 3 bytes a pixel, the encoder's buffers of the whole picture (its four
// pictures of 1.5 bytes a pixel, codebook training input of 6 and matches of 1, block records of
// 2.25, strip and frame buffers of about 1), its codebook training's work and the packet: 23.6
// bytes a pixel measured at 4096 x 2304.
constexpr std::uint64_t kCinepakBytesPerPixel = 24;
constexpr std::uint64_t kCinepakFixedBytes = std::uint64_t{1} << 20;

// Video 1 is coded in bands of about this many pixels.
constexpr std::uint64_t kVideoOneBandPixels = std::uint64_t{1} << 20;
// The most a Video 1 block of 4 x 4 pixels is coded in: flags and eight colours.
constexpr std::uint64_t kVideoOneBlockBytes = 18;
// The two zero bytes that end a Video 1 picture.
constexpr std::size_t kVideoOneEndBytes = 2;

// The rows of a Video 1 band of a picture `width` wide: a multiple of 4, at least 4.
int VideoOneBandRows(int width) {
    return std::max<int>(
        4, static_cast<int>(kVideoOneBandPixels / static_cast<std::uint64_t>(width)) / 4 * 4);
}

// The most data Video 1 makes of a width x height picture.
std::uint64_t VideoOneDataBytes(int width, int height) {
    return std::uint64_t{static_cast<std::uint32_t>(width / 4)} *
               static_cast<std::uint32_t>(height / 4) * kVideoOneBlockBytes +
           kVideoOneEndBytes;
}

// The memory the encoder of `choice` takes at its worst for a width x height picture: for Video
// 1 a band's frame of 2 bytes a pixel, the encoder's reference of 3 and its two packet buffers,
// and the data of the whole picture.
std::uint64_t WorkingBytes(const EncoderChoice& choice, int width, int height) {
    const std::uint64_t pixels =
        std::uint64_t{static_cast<std::uint32_t>(width)} * static_cast<std::uint32_t>(height);
    if (choice.codec == AV_CODEC_ID_CINEPAK)
        return kCinepakBytesPerPixel * pixels + kCinepakFixedBytes;
    const int bandRows = std::min(height, VideoOneBandRows(width));
    const std::uint64_t band =
        std::uint64_t{static_cast<std::uint32_t>(width)} * static_cast<std::uint32_t>(bandRows);
    return 2 * band + 3 * (band + 3 * std::uint64_t{static_cast<std::uint32_t>(width)}) +
           2 * VideoOneDataBytes(width, bandRows) + VideoOneDataBytes(width, height);
}

// Encodes picture rows `top` to `top + rows - 1` of `input` as one frame and appends the codec's
// data to `data`.
EncodeStatus EncodeFrame(const AVCodec& codec, const EncoderChoice& choice,
                         const UncompressedPicture& input, int top, int rows, int quality,
                         std::vector<std::uint8_t>& data) {
    std::unique_ptr<AVCodecContext, CodecContextFree> context(avcodec_alloc_context3(&codec));
    std::unique_ptr<AVFrame, FrameFree> frame(av_frame_alloc());
    std::unique_ptr<AVPacket, PacketFree> packet(av_packet_alloc());
    if (!context || !frame || !packet)
        return EncodeStatus::Unavailable;
    context->width = input.width;
    context->height = rows;
    context->pix_fmt = choice.pixelFormat;
    context->time_base = AVRational{1, 25};
    context->framerate = AVRational{25, 1};
    if (avcodec_open2(context.get(), &codec, nullptr) < 0)
        return EncodeStatus::Failed;

    frame->format = choice.pixelFormat;
    frame->width = input.width;
    frame->height = rows;
    if (av_frame_get_buffer(frame.get(), 0) < 0)
        return EncodeStatus::Unavailable;
    FillFrame(input, top, choice.pixelFormat, *frame);
    frame->pts = 0;
    if (choice.codec == AV_CODEC_ID_CINEPAK)
        frame->quality = CinepakFrameQuality(std::clamp(quality, 0, 10000));

    if (avcodec_send_frame(context.get(), frame.get()) < 0)
        return EncodeStatus::Failed;
    if (avcodec_send_frame(context.get(), nullptr) < 0)
        return EncodeStatus::Failed;
    if (avcodec_receive_packet(context.get(), packet.get()) < 0 || packet->size <= 0)
        return EncodeStatus::Failed;
    // Room for the record's header too, which BitmapRecordOf puts in front without a copy.
    data.reserve(data.size() + static_cast<std::size_t>(packet->size) + kInfoHeaderSize);
    data.insert(data.end(), packet->data, packet->data + packet->size);
    return EncodeStatus::Encoded;
}

// Video 1 codes its blocks from the picture's bottom row up: the bands are encoded bottom band
// first, each a key frame whose blocks are coded as the whole picture's are, and their codes are
// joined without the end code of each.
EncodeStatus EncodeVideoOneBands(const AVCodec& codec, const EncoderChoice& choice,
                                 const UncompressedPicture& input, int quality,
                                 std::vector<std::uint8_t>& data) {
    const int bandRows = VideoOneBandRows(input.width);
    for (int bottom = input.height; bottom > 0;) {
        const int rows = std::min(bandRows, bottom);
        bottom -= rows;
        const EncodeStatus status = EncodeFrame(codec, choice, input, bottom, rows, quality, data);
        if (status != EncodeStatus::Encoded)
            return status;
        if (data.size() < kVideoOneEndBytes || data[data.size() - 1] != 0 ||
            data[data.size() - 2] != 0) {
            return EncodeStatus::Failed;
        }
        data.resize(data.size() - kVideoOneEndBytes);
    }
    data.insert(data.end(), kVideoOneEndBytes, 0);
    return EncodeStatus::Encoded;
}

BitmapInfoHeader RecordHeaderOf(const EncodedPicture& picture) {
    BitmapInfoHeader header;
    header.biWidth = picture.width;
    header.biHeight = picture.height;
    header.biBitCount = static_cast<std::uint16_t>(picture.bitsPerPixel);
    header.biCompression = picture.fourcc;
    header.biSizeImage = static_cast<std::uint32_t>(picture.data.size());
    return header;
}

}  // namespace

bool CanEncodePicture(std::uint32_t fourcc, int width, int height) {
    const std::optional<EncoderChoice> choice = EncoderForFourcc(fourcc);
    return choice && width > 0 && height > 0 && width % 4 == 0 && height % 4 == 0 &&
           WorkingBytes(*choice, width, height) <= kMaxEncoderWorkingBytes;
}

EncodeStatus EncodePicture(std::uint32_t fourcc, const UncompressedPicture& input, int quality,
                           EncodedPicture& picture) {
    picture = EncodedPicture{};
    if (!CanEncodePicture(fourcc, input.width, input.height))
        return EncodeStatus::Failed;
    const EncoderChoice choice = *EncoderForFourcc(fourcc);
    const std::size_t rowBytes = static_cast<std::size_t>(input.width) * 3;
    const std::size_t stride = RowStride(input);
    // The rows lie inside the bytes given, reckoned without overflow.
    if (stride < rowBytes || input.bgr.size() < rowBytes ||
        (input.bgr.size() - rowBytes) / stride < static_cast<std::size_t>(input.height - 1)) {
        return EncodeStatus::Failed;
    }
    const AVCodec* codec = avcodec_find_encoder(choice.codec);
    if (codec == nullptr)
        return EncodeStatus::Failed;

    std::vector<std::uint8_t> data;
    EncodeStatus status = EncodeStatus::Encoded;
    if (choice.codec == AV_CODEC_ID_MSVIDEO1) {
        // Room for the whole data and the record's header, taken only as it is written.
        data.reserve(kInfoHeaderSize + VideoOneDataBytes(input.width, input.height));
        status = EncodeVideoOneBands(*codec, choice, input, quality, data);
    } else {
        status = EncodeFrame(*codec, choice, input, 0, input.height, quality, data);
    }
    if (status != EncodeStatus::Encoded)
        return status;
    picture.fourcc = fourcc;
    picture.width = input.width;
    picture.height = input.height;
    picture.bitsPerPixel = choice.bitsPerPixel;
    picture.data = std::move(data);
    return EncodeStatus::Encoded;
}

std::vector<std::uint8_t> BitmapRecordOf(const EncodedPicture& picture) {
    std::vector<std::uint8_t> packed(kInfoHeaderSize);
    StoreInfoHeader(packed.data(), RecordHeaderOf(picture));
    packed.insert(packed.end(), picture.data.begin(), picture.data.end());
    return packed;
}

std::vector<std::uint8_t> BitmapRecordOf(EncodedPicture&& picture) {
    std::uint8_t header[kInfoHeaderSize];
    StoreInfoHeader(header, RecordHeaderOf(picture));
    std::vector<std::uint8_t> packed = std::move(picture.data);
    picture = EncodedPicture{};
    packed.insert(packed.begin(), std::begin(header), std::end(header));
    return packed;
}

}  // namespace platform
