#include "platform/safe_save.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <climits>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>
#include <utility>
#include <vector>

#include "platform/end_by_signal.h"
#include "platform/files.h"
#include "platform/private_folder.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using P = fs::perms;

class SafeSave : public testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "safe-save-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override { fs::remove_all(folder); }
    std::set<std::string> Entries() const {
        std::set<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            names.insert(entry.path().filename());
        return names;
    }
    fs::path folder;
};

std::string Text(const fs::path& path) {
    std::string text;
    std::getline(std::ifstream(path), text);
    return text;
}

SaveWriter Writes(bool succeeds) {
    return [succeeds](int fd) { return WriteFully(fd, "new", 3) == 3 && succeeds; };
}

// Root included: a file or folder without any write bit is refused.
TEST_F(SafeSave, TheTargetIsReplacedWholeWithItsPermissionsOrKept) {
    const P rw = P::owner_read | P::owner_write, readOnly = P::owner_read | P::others_read;
    const struct {
        std::string name;
        P mode;
        bool inReadOnlyFolder, throughLink, writes;
        SaveResult result;
    } cases[] = {
        {std::string(NAME_MAX, 'n'), rw | P::group_read, false, false, true, SaveResult::Saved},
        {"linked.pan", rw | P::others_read, false, true, true, SaveResult::Saved},
        {"failed.pan", rw, false, false, false, SaveResult::WriteFailed},
        {"read-only.pan", readOnly, false, false, true, SaveResult::OpenFailed},
        {"in-read-only-folder.pan", rw, true, false, true, SaveResult::OpenFailed},
    };
    for (const auto& c : cases) {
        const fs::path file = folder / c.name, target = c.throughLink ? folder / "link" : file;
        std::ofstream(file) << "old";
        fs::permissions(file, c.mode);
        if (c.throughLink)
            fs::create_symlink(c.name, target);
        const std::set<std::string> before = Entries();
        fs::permissions(folder, c.inReadOnlyFolder ? readOnly | P::owner_exec : P::owner_all);
        EXPECT_EQ(SaveFileSafely(target, Writes(c.writes)), c.result) << c.name;
        fs::permissions(folder, P::owner_all);
        EXPECT_EQ(Entries(), before) << c.name << ": no temporary file is left";
        EXPECT_EQ(Text(file), c.result == SaveResult::Saved ? "new" : "old") << c.name;
        EXPECT_EQ(fs::status(file).permissions(), c.mode) << c.name;
        EXPECT_EQ(fs::is_symlink(target), c.throughLink) << c.name;
        fs::remove(target);
        fs::remove(file);
    }
}

// A device, a FIFO, a socket or a folder, also behind a link, is refused and kept before
// anything is opened or written: opening a FIFO to write would wait for a reader.
TEST_F(SafeSave, ATargetThatIsNoRegularFileIsRefusedAndKept) {
    const fs::path node = folder / "node", link = folder / "link";
    fs::create_symlink("node", link);
    for (const mode_t kind : {S_IFIFO, S_IFSOCK, S_IFCHR, S_IFBLK, S_IFDIR}) {
        // Device 0:0 has no driver behind it; without the privilege to make one, no case.
        if (kind == S_IFDIR ? ::mkdir(node.c_str(), 0777) : ::mknod(node.c_str(), kind | 0666, 0))
            continue;
        for (const fs::path& target : {node, link}) {
            const SaveWriter unreached = [](int) { return ADD_FAILURE() << "written", true; };
            EXPECT_EQ(SaveFileSafely(target, unreached), SaveResult::OpenFailed) << target << kind;
            EXPECT_EQ(PrivateFolderBeside(target).Path(), "");
        }
        struct stat info {};
        EXPECT_TRUE(::lstat(node.c_str(), &info) == 0 && (info.st_mode & S_IFMT) == kind) << kind;
        EXPECT_EQ(Entries(), (std::set<std::string>{"link", "node"}));
        fs::remove(node);
    }
}

// A chain of links in a/, relative or absolute, leads to the file that is made in its own folder,
// and every link stays; a loop or a missing folder at the end is refused.
TEST_F(SafeSave, LinksLeadToTheFileThatIsSavedAndStay) {
    const fs::path end = folder / "b/end.pan", link = folder / "a/link.pan";
    const struct {
        std::vector<std::pair<std::string, std::string>> links;  // name in a/, text
        bool saved;
    } cases[] = {
        {{{"link.pan", "../b/end.pan"}}, true},
        {{{"link.pan", "next"}, {"next", end.string()}}, true},
        {{{"link.pan", "../c/end.pan"}}, false},
        {{{"link.pan", "other"}, {"other", "link.pan"}}, false},
    };
    fs::create_directory(end.parent_path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.links.back().second);
        fs::create_directory(link.parent_path());
        for (const auto& [name, text] : c.links)
            fs::create_symlink(text, link.parent_path() / name);
        EXPECT_EQ(fs::path(PrivateFolderBeside(link).Path()).parent_path().filename(),
                  c.saved ? "b" : "");
        EXPECT_EQ(SaveFileSafely(link, Writes(true)),
                  c.saved ? SaveResult::Saved : SaveResult::OpenFailed);
        EXPECT_EQ(Text(end), c.saved ? "new" : "");
        for (const auto& [name, text] : c.links)
            EXPECT_TRUE(fs::is_symlink(link.parent_path() / name));
        EXPECT_EQ(std::distance(fs::recursive_directory_iterator(folder), {}),
                  static_cast<std::ptrdiff_t>(2 + c.links.size() + c.saved))
            << "the two folders, the links and the file saved alone";
        fs::remove_all(link.parent_path());
        fs::remove(end);
    }
}

// A set is saved all or none: a refusal or a failed write of any file keeps every old file.
TEST_F(SafeSave, ASetOfFilesIsSavedWholeOrNotAtAll) {
    const fs::path first = folder / "pano", second = folder / "panoThumbnail";
    const struct {
        bool secondIsFolder, secondWrites;
        FilesSaveResult result;
    } cases[] = {
        {true, true, {SaveResult::OpenFailed, 1}},
        {false, false, {SaveResult::WriteFailed, 1}},
        {false, true, {SaveResult::Saved, 0}},
    };
    for (const auto& c : cases) {
        std::ofstream(first) << "old";
        if (c.secondIsFolder)
            fs::create_directory(second);
        const FileToSave files[] = {{first, Writes(true)}, {second, Writes(c.secondWrites), true}};
        const FilesSaveResult result = SaveFilesSafely(files);
        EXPECT_EQ(std::pair(result.result, result.failed),
                  std::pair(c.result.result, c.result.failed));
        EXPECT_EQ(Text(first), c.result.result == SaveResult::Saved ? "new" : "old");
        EXPECT_EQ(Entries().size(),
                  c.secondIsFolder || c.result.result == SaveResult::Saved ? 2u : 1u);
        fs::remove_all(second);
    }
}

// A second user's names in a sticky folder everyone may write (as /tmp), made here by changing
// owners, which needs root: their links are not followed, their files not replaced. Elsewhere
// an old file's owner and mode are kept.
class SharedFolder : public SafeSave {
  protected:
    static constexpr uid_t kOther = 65534, kFolderOwner = 65533;
    void SetUp() override {
        SafeSave::SetUp();
        shared = folder / "shared";
        mine = folder / "mine";
        if (::geteuid() != 0)
            GTEST_SKIP() << "needs root to make another user's names";
        fs::create_directory(shared);
        ASSERT_EQ(::chown(shared.c_str(), kFolderOwner, kFolderOwner), 0);
        ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
        fs::create_directory(mine);
        fs::permissions(mine, P::owner_all, fs::perm_options::replace);
    }
    fs::path shared, mine;
};

TEST_F(SharedFolder, OnlyTheUsersOrTheFolderOwnersLinksAreFollowed) {
    const struct {
        const char* name;
        bool link, shared;
        uid_t owner;
        bool saved;
    } cases[] = {
        {"another's link", true, true, kOther, false},
        {"the folder owner's link", true, true, kFolderOwner, true},
        {"own link", true, true, 0, true},
        {"another's file", false, true, kOther, false},
        {"own file", false, true, 0, true},
        {"another's file elsewhere", false, false, kOther, true},
    };
    const mode_t mask = ::umask(022), made = 0666 & ~::umask(mask);  // a new file's mode
    for (const bool dangling : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (dangling ? ", dangling" : ""));
            const fs::path name = (c.shared ? shared : mine) / c.name, end = mine / "precious";
            if (c.link) {
                fs::create_symlink(end, name);
                ASSERT_EQ(::lchown(name.c_str(), c.owner, c.owner), 0);
            }
            const fs::path file = c.link ? end : name;
            if (!dangling || !c.link) {
                std::ofstream(file) << "old";
                ASSERT_EQ(::chown(file.c_str(), c.link ? 0 : c.owner, 0), 0);
                fs::permissions(file, P::owner_read | P::owner_write | P::group_read);
            }
            EXPECT_EQ(SaveFileSafely(name, Writes(true)),
                      c.saved ? SaveResult::Saved : SaveResult::OpenFailed);
            EXPECT_EQ(Text(file), c.saved ? "new" : dangling && c.link ? "" : "old");
            struct stat info {};
            if (::stat(file.c_str(), &info) == 0) {
                EXPECT_EQ(std::pair(info.st_uid, info.st_mode & 07777),
                          std::pair(c.link ? 0 : c.owner, dangling && c.link ? made : 0640));
            }
            EXPECT_EQ(fs::is_symlink(name), c.link);
            fs::remove(name);
            fs::remove(end);
        }
    }
    // So is another's link in the folder part of the name.
    fs::create_directory_symlink(mine, shared / "folder");
    ASSERT_EQ(::lchown((shared / "folder").c_str(), kOther, kOther), 0);
    EXPECT_EQ(SaveFileSafely(shared / "folder/precious", Writes(true)), SaveResult::OpenFailed);
    EXPECT_FALSE(fs::exists(mine / "precious"));
}

// A private folder is the caller's, 0700, and goes with all in it; a save of the target then
// removes the user's own files and folders that ended processes left beside the file a link
// names, never a link nor another user's names, nor those of a running process. A process
// ended by a signal takes its private folders with it.
TEST_F(SharedFolder, PrivateFoldersAndTheSweepTouchOnlyTheUsersOwn) {
    const fs::path link = mine / "link", end = shared / "pano";
    fs::create_symlink(end, link);
    {
        const PrivateFolderBeside beside(link);
        struct stat info {};
        ASSERT_EQ(::lstat(beside.Path().c_str(), &info), 0);
        EXPECT_EQ(fs::path(beside.Path()).parent_path(), shared);
        EXPECT_EQ(std::pair(info.st_uid, info.st_mode),
                  std::pair(::geteuid(), mode_t{S_IFDIR | 0700}));
        fs::create_directory(beside.Path() + "/inner");
        std::ofstream(beside.Path() + "/inner/bitmap.bmp") << "bitmap";
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(shared), {}), 0);

    const pid_t ended = ::fork();
    if (ended == 0) {
        const PrivateFolderBeside orphan(link);
        std::ofstream(orphan.Path() + "/bitmap.bmp") << "orphan";
        ::_exit(0);  // killed at work: the folder stays
    }
    ASSERT_EQ(::waitpid(ended, nullptr, 0), ended);
    const pid_t signalled = ::fork();
    if (signalled == 0) {
        const PrivateFolderBeside beside(link);
        std::ofstream(beside.Path() + "/bitmap.bmp") << "ended by a signal";
        EndBySignal(SIGTERM);  // the folder goes with the process
    }
    int status = 0;
    ASSERT_EQ(::waitpid(signalled, &status, 0), signalled);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
    ASSERT_EQ(std::distance(fs::directory_iterator(shared), {}), 1);
    const std::string orphan = fs::directory_iterator(shared)->path().filename();
    const std::string planted = orphan.substr(0, orphan.rfind('-') + 1);
    std::ofstream(shared / (planted + "file")) << "another's";
    ASSERT_EQ(::chown((shared / (planted + "file")).c_str(), kOther, kOther), 0);
    fs::create_directory(shared / (planted + "folder"));
    ASSERT_EQ(::chown((shared / (planted + "folder")).c_str(), kOther, kOther), 0);
    fs::create_symlink(mine / "kept", shared / (planted + "link"));
    const PrivateFolderBeside running(link);
    ASSERT_EQ(SaveFileSafely(link, Writes(true)), SaveResult::Saved);
    EXPECT_EQ(std::distance(fs::directory_iterator(shared), {}), 5);
    EXPECT_FALSE(fs::exists(shared / orphan));
    EXPECT_TRUE(fs::is_directory(running.Path()));
}

}  // namespace
}  // namespace platform
