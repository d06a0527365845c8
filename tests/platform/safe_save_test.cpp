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
    enum class Second { Refused, Unwritten, Taken, Written };
    struct Case {
        Second second;
        SaveResult result;
        std::size_t entries;
    };
    for (const Case c : {Case{Second::Refused, SaveResult::OpenFailed, 2},
                         Case{Second::Unwritten, SaveResult::WriteFailed, 1},
                         Case{Second::Taken, SaveResult::WriteFailed, 2},
                         Case{Second::Written, SaveResult::Saved, 2}}) {
        SCOPED_TRACE(static_cast<int>(c.second));
        std::ofstream(first) << "old";
        if (c.second == Second::Refused)
            fs::create_directory(second);
        // Taken: the second name, free at its check, is taken while the set is written.
        const SaveWriter secondWriter = [&](int fd) {
            if (c.second == Second::Taken)
                std::ofstream(second) << "taken";
            return Writes(c.second != Second::Unwritten)(fd);
        };
        const FileToSave files[] = {{first, Writes(true)}, {second, secondWriter, true}};
        const FilesSaveResult saved = SaveFilesSafely(files);
        EXPECT_EQ(std::pair(saved.result, saved.failed),
                  std::pair(c.result, std::size_t{c.result != SaveResult::Saved}));
        EXPECT_EQ(Text(first), c.result == SaveResult::Saved ? "new" : "old");
        EXPECT_EQ(Entries().size(), c.entries);
        EXPECT_EQ(c.second == Second::Taken,
                  fs::is_regular_file(second) && Text(second) == "taken");
        fs::remove_all(second);
    }
}

// Another user's names in a sticky folder everyone may write (as /tmp), made by changing owners,
// which needs root.
class SharedFolder : public SafeSave {
  protected:
    static constexpr uid_t kOther = 65534, kFolderOwner = 65533;
    void SetUp() override {
        SafeSave::SetUp();
        if (::geteuid() != 0)
            GTEST_SKIP() << "needs root to make another user's names";
        shared = folder / "shared", mine = folder / "mine";
        fs::create_directory(mine);
        fs::create_directory(shared);
        Own(shared, kFolderOwner);
        ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    }
    static void Own(const fs::path& name, uid_t user) {
        ASSERT_EQ(::lchown(name.c_str(), user, user), 0);
    }
    fs::path shared, mine;
};

// There another's links, also in the folder part of the name, are not followed and another's
// files not replaced; elsewhere an old file's owner and mode are kept.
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
            const fs::path name = (c.shared ? shared : mine) / c.name;
            const fs::path file = c.link ? mine / "precious" : name;
            if (c.link) {
                fs::create_symlink(file, name);
                Own(name, c.owner);
            }
            if (!dangling || !c.link) {
                std::ofstream(file) << "old";
                Own(file, c.link ? 0 : c.owner);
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
            fs::remove(name);
            fs::remove(file);
        }
    }
    fs::create_directory_symlink(mine, shared / "folder");
    Own(shared / "folder", kOther);
    EXPECT_EQ(SaveFileSafely(shared / "folder/precious", Writes(true)), SaveResult::OpenFailed);
    EXPECT_FALSE(fs::exists(mine / "precious"));
}

// A private folder is the caller's, 0700, and goes with all in it, also at a signal's end; a save
// then removes only the user's own folders that ended processes left beside the linked file.
TEST_F(SharedFolder, PrivateFoldersAndTheSweepTouchOnlyTheUsersOwn) {
    const fs::path link = mine / "link";
    fs::create_symlink(shared / "pano", link);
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
    EXPECT_TRUE(fs::is_empty(shared));
    for (const bool bySignal : {false, true}) {  // a process that exits at work leaves its folder
        const pid_t child = ::fork();
        if (child == 0) {
            const PrivateFolderBeside beside(link);
            std::ofstream(beside.Path() + "/bitmap.bmp") << "bitmap";
            bySignal ? EndBySignal(SIGTERM) : ::_exit(0);
        }
        ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    }
    ASSERT_EQ(std::distance(fs::directory_iterator(shared), {}), 1);
    const std::string orphan = fs::directory_iterator(shared)->path().filename();
    const std::string planted = (shared / orphan.substr(0, orphan.rfind('-') + 1)).string();
    std::ofstream(planted + "file") << "another's";
    fs::create_directory(planted + "folder");
    Own(planted + "file", kOther);
    Own(planted + "folder", kOther);
    fs::create_symlink(mine / "kept", planted + "link");
    const PrivateFolderBeside running(link);
    ASSERT_EQ(SaveFileSafely(link, Writes(true)), SaveResult::Saved);
    EXPECT_EQ(std::distance(fs::directory_iterator(shared), {}), 5);
    EXPECT_FALSE(fs::exists(shared / orphan));
    EXPECT_TRUE(fs::is_directory(running.Path()));
}

}  // namespace
}  // namespace platform
