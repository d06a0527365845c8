#include "apps/compactor/compactor_writers.h"

#include <utility>

#include "apps/compactor/compression_codec.h"
#include "bitmap/cdib.h"
#include "engine/container/compressed_panorama_layout.h"
#include "engine/imaging/jpeg_glue.h"
#include "platform/codec/codec_encoder.h"
#include "platform/files.h"
#include "platform/safe_save.h"

namespace {

// The header and colour table (or masks) of `dib`'s block, as the JPEG step wants them.
std::span<const std::uint8_t> InfoOf(const CDIB& dib) {
    const std::span<const std::uint8_t> block = dib.GetBlock();
    return block.first(block.size() - dib.GetBits().size());
}

// A writer of `bytes` for the safe save.
platform::SaveWriter WriterOf(const std::vector<std::uint8_t>& bytes) {
    return [&bytes](int fd) {
        return platform::WriteFully(fd, bytes.data(), bytes.size()) == bytes.size();
    };
}

// The container around the JPEG of `dib`; empty when the JPEG step fails.
std::vector<std::uint8_t> ContainerOfJpeg(const CDIB& dib, int quality, const InitValues& init) {
    const std::vector<std::uint8_t> jpeg = CompressDibToJpeg(InfoOf(dib), dib.GetBits(), quality);
    if (jpeg.empty())
        return {};
    return BuildCompressedPanorama(jpeg, init).value_or(std::vector<std::uint8_t>{});
}

// Writes the panorama and, when asked and it can be sampled, its thumbnail, both or neither:
// the thumbnail goes beside the file a link names, not beside the link, and is as private as
// the panorama.
int WritePanorama(CDIB& dib, int quality, const std::string& outputName, int thumbnail,
                  const MessageSink& messages) {
    std::vector<std::uint8_t> container;
    if (BuildPanoramaContainer(dib, quality, container) == 0) {
        messages("Failed to create panorama");
        return 0;
    }
    const bool sampled = thumbnail != 0 && ThumbnailSamplingFits(dib.GetWidth(), dib.GetHeight());
    std::vector<std::uint8_t> thumb;
    if (sampled && BuildThumbnailContainer(dib, quality, thumb) == 0) {
        messages("Failed to create thumbnail");
        return 0;
    }
    std::vector<platform::FileToSave> files = {{outputName, WriterOf(container)}};
    if (sampled)
        files.push_back({platform::SavedFilePath(outputName) + "Thumbnail", WriterOf(thumb), true});
    const platform::FilesSaveResult saved = platform::SaveFilesSafely(files);
    if (saved.result != platform::SaveResult::Saved) {
        const bool opening = saved.result == platform::SaveResult::OpenFailed;
        if (saved.failed == 0)
            messages(opening ? "Failed to open file for writing panorama"
                             : "Failed to write panorama");
        else
            messages(opening ? "Failed to open file for writing thumbnail"
                             : "Failed to write thumbnail");
        return 0;
    }
    if (thumbnail != 0 && !sampled) {
        messages(
            "Currently it is only possible to create thumbnails\nfrom JPEG images that have a "
            "width and height which is a\nmultiple of 16.");
    }
    return 1;
}

int SaveBitmap(const CDIB& dib, const std::string& outputName, const MessageSink& messages) {
    if (dib.Save(outputName) == 0) {
        messages("Failed to save file");
        return 0;
    }
    return 1;
}

}  // namespace

std::vector<std::uint8_t> CompressDibToJpeg(std::span<const std::uint8_t> bitmapInfo,
                                            std::span<const std::uint8_t> pixels, int quality) {
    return DibToJpeg(bitmapInfo, pixels, quality);
}

bool ThumbnailSamplingFits(int width, int height) {
    if (width < 16 || height < 16 || width % 16 != 0 || height % 16 != 0)
        return false;
    const long long lastColumn = 4LL * (width / 4 - 1);
    const long long lastStoredRow = 3LL * height / 8 + 4LL * (height / 16 - 1);
    return lastColumn < width && lastStoredRow < height;
}

int BuildPanoramaContainer(const CDIB& dib, int quality, std::vector<std::uint8_t>& container) {
    container.clear();
    if (dib.IsEmpty())
        return 0;
    container = ContainerOfJpeg(dib, quality, kPanoramaInitValues);
    return container.empty() ? 0 : 1;
}

int BuildThumbnailContainer(const CDIB& dib, int quality, std::vector<std::uint8_t>& container) {
    container.clear();
    const int width = dib.GetWidth();
    const int height = dib.GetHeight();
    if (dib.IsEmpty() || !ThumbnailSamplingFits(width, height))
        return 0;
    const int thumbWidth = width / 4;
    const int thumbHeight = height / 16;
    CDIB thumb(thumbWidth, thumbHeight, 24);
    if (thumb.IsEmpty())
        return 0;
    // Thumbnail stored row i takes source stored row 3H/8 + 4i; stored row r is picture row
    // H - 1 - r.
    for (int i = 0; i < thumbHeight; ++i) {
        const int sourceY = height - 1 - (3 * height / 8 + 4 * i);
        const int thumbY = thumbHeight - 1 - i;
        for (int j = 0; j < thumbWidth; ++j) {
            std::uint8_t r = 0;
            std::uint8_t g = 0;
            std::uint8_t b = 0;
            dib.GetPixel(4 * j, sourceY, &r, &g, &b);
            thumb.SetPixel(j, thumbY, r, g, b);
        }
    }
    container = ContainerOfJpeg(thumb, quality, kThumbnailInitValues);
    return container.empty() ? 0 : 1;
}

int CompressWithCodec(CDIB& dib, std::string_view fourcc, int quality) {
    if (fourcc.size() != 4 || dib.IsEmpty())
        return 0;
    std::uint32_t code = 0;
    for (int i = 0; i < 4; ++i) {
        code |= static_cast<std::uint32_t>(static_cast<unsigned char>(fourcc[i])) << (8 * i);
    }
    const int width = dib.GetWidth();
    const int height = dib.GetHeight();
    // Refused before anything is allocated: a code without an encoder, or a picture whose
    // encoding would not fit beside it.
    if (!platform::CanEncodePicture(code, width, height) || dib.ChangeBitDepth(24) == 0)
        return 0;
    std::vector<std::uint8_t> record;
    {
        // The encoder reads the bitmap's own rows.
        platform::EncodedPicture encoded;
        if (platform::EncodePicture(
                code, {width, height, std::as_const(dib).GetBits(), dib.GetStride(), true},
                quality * 100, encoded) != platform::EncodeStatus::Encoded) {
            return 0;
        }
        record = platform::BitmapRecordOf(std::move(encoded));
    }
    // The picture goes before the compressed bitmap is made, so that the codec's data is never
    // held twice beside it.
    dib.Create(0, 0, 24);
    return dib.CreateFromPackedDib(record);
}

int WriteCompressedOutput(CDIB& dib, int codec, int quality, const std::string& outputName,
                          int thumbnail, const MessageSink& messages) {
    switch (codec) {
        case kCodecJpeg:
            return WritePanorama(dib, quality, outputName, thumbnail, messages);
        case kCodecIndeo:
        case kCodecCinepak:
        case kCodecVideo1:
            if (CompressWithCodec(dib, *CodecFourCharacterCode(codec), quality) == 0) {
                messages("Failed to convert to 24 bit");
                return 0;
            }
            return SaveBitmap(dib, outputName, messages);
        case kCodec16Bit:
            if (dib.ChangeBitDepth(16) == 0)
                return 0;
            return SaveBitmap(dib, outputName, messages);
        case kCodec24Bit:
            return SaveBitmap(dib, outputName, messages);
        default:
            return 0;
    }
}
