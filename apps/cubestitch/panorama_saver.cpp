#include "apps/cubestitch/panorama_saver.h"

#include <optional>

#include "bitmap/cdib.h"
#include "platform/message_box.h"
#include "platform/private_folder.h"

namespace cubestitch {

platform::SuiteProgramRun RunCompactor(const std::vector<std::string>& arguments) {
    return platform::RunSuiteProgram("compactor", arguments);
}

namespace {

// Writes `panorama` into a private folder beside `target` and has the compressor turn it into
// the panorama file at `target`; the folder is gone when this returns. Nothing when the bitmap
// could not be written (none is when the target cannot be saved: a device, a FIFO, a file the
// user may not write).
std::optional<platform::SuiteProgramRun> CompressInPrivateFolder(
    const CDIB& panorama, const std::string& target, const CompressorRunner& runCompressor) {
    const platform::PrivateFolderBeside folder(target);
    const std::string bitmapPath = folder.Path() + "/panorama.bmp";
    if (folder.Path().empty() || panorama.Save(bitmapPath) == 0)
        return std::nullopt;
    return runCompressor({bitmapPath, target});
}

}  // namespace

SaveOutcome SavePanoramaThroughCompressor(const CDIB& panorama, const std::string& target,
                                          const CompressorRunner& runCompressor,
                                          const AskUser& ask) {
    const std::optional<platform::SuiteProgramRun> compressed =
        CompressInPrivateFolder(panorama, target, runCompressor);
    if (!compressed) {
        ask("Failed to save file", platform::MB_OK);
        return SaveOutcome::WriteFailed;
    }
    const platform::SuiteProgramRun& run = *compressed;
    if (!run.started) {
        ask("Failed to find Compactor.exe", platform::MB_OK);
        return SaveOutcome::CompressorMissing;
    }
    if (run.exitStatus != 0) {
        ask("Failed to save file", platform::MB_OK);
        return SaveOutcome::CompressionFailed;
    }
    return SaveOutcome::Saved;
}

}  // namespace cubestitch
