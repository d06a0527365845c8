// The extraction folders: what a panorama may embed, and the folders of ended processes.

#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/container/file_section.h"
#include "loaded_by.h"

namespace {

namespace fs = std::filesystem;
using Files = std::vector<std::pair<std::string, std::string>>;

// What a new engine's load of a panorama embedding `files` left, the same from memory and file.
Loaded LoadFiles(const Files& files) {
    const Bytes bytes = MakeContainer({{"BTMP", MakeBitmap(64, 32)}, {"FILE", FileSection(files)}});
    const std::string path = platform::GetTempPath() + "embedding-" +
                             std::to_string(platform::CurrentProcessId()) + ".pan";
    EXPECT_TRUE(platform::WriteFileSafely(path, bytes));
    const auto [loaded, opened] = LoadedBothWays(path, bytes);
    platform::DeleteFile(path);
    EXPECT_TRUE(opened == loaded);
    return loaded;
}

// 100,000 tiny entries in 1.8 MB took seconds to open and left 100,000 files.
TEST(ExtractionFolder, EntriesBeyondTheBoundAreRefusedBeforeAnythingIsExtracted) {
    for (const std::size_t count : {kMaxEmbeddedFiles + 1, kMaxEmbeddedFiles}) {
        Files files;
        for (std::size_t i = 0; i < count; ++i)
            files.emplace_back("~" + std::to_string(i), "x");
        const bool refused = count > kMaxEmbeddedFiles;
        const Loaded loaded = LoadFiles(files);
        EXPECT_EQ(loaded.error, refused ? "Resource Error: Insufficient System Memory" : "");
        EXPECT_EQ(loaded.extracted.size(), refused ? 0 : count);
    }
}

// Only this user's real folders of ended processes go, with what they hold; a running process's
// folder, another user's, and a link to a folder stay.
TEST(ExtractionFolder, AnExtractionRemovesTheFoldersOfEndedProcessesOnly) {
    std::string temp = (fs::temp_directory_path() / "halvex-extract-XXXXXX").string();
    ASSERT_NE(::mkdtemp(temp.data()), nullptr);
    const std::string oldTemp = platform::GetTempPath();
    ::setenv("TMPDIR", temp.c_str(), 1);
    const std::string ended = std::to_string(1 << 22);  // above every process id
    const fs::path stale = temp + "/~HV" + ended + ".a1B2c3",
                   foreign = temp + "/~HV" + ended + ".c3D4e5";
    const fs::path live = temp + "/~HV" + std::to_string(::getppid()) + ".b2C3d4";
    const fs::path link = temp + "/~HV" + ended + ".d4E5f6";
    for (const fs::path& folder : {stale, live, foreign}) {
        fs::create_directory(folder);
        std::ofstream(folder / "~f.wav") << "f";
    }
    fs::create_directory_symlink(live, link);
    const bool otherUser = ::chown(foreign.c_str(), 65534, 65534) == 0;

    EXPECT_EQ(LoadFiles({{"~a.txt", "a"}}).error, "");
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_EQ(fs::exists(foreign), otherUser);
    EXPECT_TRUE(fs::is_symlink(link) && fs::exists(live / "~f.wav"));
    ::setenv("TMPDIR", oldTemp.c_str(), 1);
    fs::remove_all(temp);
}

std::string Contents(const fs::path& path) {
    return {std::istreambuf_iterator<char>(std::ifstream(path).rdbuf()), {}};
}

// A link or another user's folder at the name the engine's folder had ("~HV", its address, ".",
// the process id), or a folder made at its own folder's name once that is gone, is neither
// written, used nor removed: the engine makes its own, private, and holds it.
TEST(ExtractionFolder, TheEngineUsesOnlyTheFolderItMade) {
    std::string temp = (fs::temp_directory_path() / "halvex-extract-XXXXXX").string();
    ASSERT_NE(::mkdtemp(temp.data()), nullptr);
    const std::string oldTemp = platform::GetTempPath();
    ::setenv("TMPDIR", temp.c_str(), 1);
    const Bytes panorama = MakeContainer(
        {{"BTMP", MakeBitmap(64, 32)}, {"FILE", FileSection({{"~setup.exe", "ours"}})}});
    for (const bool link : {true, false}) {
        SCOPED_TRACE(link ? "a link" : "another user's folder");
        ViewerEngine engine;
        char name[48];
        std::snprintf(name, sizeof name, "/~HV%08x.%u",
                      static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(&engine)),
                      static_cast<unsigned>(::getpid()));
        const fs::path planted = temp + name, theirs = temp + "/theirs";
        fs::create_directory(theirs);
        std::ofstream(theirs / "~setup.exe") << "theirs";
        if (link)
            fs::create_directory_symlink(theirs, planted);
        else if (::rename(theirs.c_str(), planted.c_str()) != 0 ||
                 ::chown(planted.c_str(), 65534, 65534) != 0)
            continue;  // only root can give a folder to another user
        const fs::path held = link ? theirs : planted;
        engine.Load(panorama.data(), panorama.size(), platform::kNoWindow, 0, 0, 4);
        const std::string folder = engine.TempExtractDirectory();
        EXPECT_TRUE(fs::is_directory(fs::symlink_status(folder)));
        EXPECT_EQ(fs::status(folder).permissions(), fs::perms::owner_all);
        EXPECT_EQ(Contents(folder + "~setup.exe"), "ours");
        engine.Close();
        EXPECT_TRUE(engine.TempExtractDirectory().empty() && !fs::exists(folder));
        EXPECT_EQ(Contents(held / "~setup.exe"), "theirs");
        fs::remove_all(held);
        fs::remove(planted);
    }
    // Its own folder removed (a cleaner) and another made at its name: that one is never used.
    ViewerEngine engine;
    engine.Load(panorama.data(), panorama.size(), platform::kNoWindow, 0, 0, 4);
    const std::string folder = engine.TempExtractDirectory();
    fs::remove_all(folder);
    fs::create_directory(folder);
    std::ofstream(folder + "~setup.exe") << "theirs";
    EXPECT_EQ(engine.TempExtractDirectory(), "");
    const std::string previous = engine.EnterTempDirectory();
    EXPECT_FALSE(fs::exists("~setup.exe"));
    platform::SetCurrentDirectory(previous);
    engine.Close();
    EXPECT_EQ(Contents(folder + "~setup.exe"), "theirs");
    ::setenv("TMPDIR", oldTemp.c_str(), 1);
    fs::remove_all(temp);
}

}  // namespace
