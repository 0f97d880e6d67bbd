// Copying, moving, replacing, deleting, trashing and writing whole files in a temporary
// ZELK_HOME.
#include <CoreFoundation/CFData.h>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include <cerrno>
#include <ctime>

#include "BaseFileCopy.h"
#include "BaseFileMgrUtil.h"
#include "BaseTrash.h"
#include "CBaseCoreFile.h"
#include "FileTestSupport.h"
#include "QVFileMgr.h"

using namespace filetest;

namespace {

// Shared fixture for the whole-file tests. Each one builds its files under home, so exact folder
// listings can show that nothing extra was left behind.
class FileOps : public TempHome {};

TEST_F(FileOps, CopyKeepsTreeModesTimesAndLinks) {
  std::string src = MakeDir("Shots");
  MakeDir("Shots/sub");
  Make("Shots/a.txt", "alpha");
  Make("Shots/sub/b.txt", "beta");
  // This mode and the modification time set below are unlike what a newly written file would
  // normally get, so finding them on the copy means they were carried over.
  chmod((src + "/a.txt").c_str(), 0640);
  symlink("a.txt", (src + "/link").c_str());
  // The first entry is the access time and the second the modification time; the second is the one
  // checked on the copy.
  struct timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
  utimensat(AT_FDCWD, (src + "/sub/b.txt").c_str(), old, 0);

  // The destination names the copy itself, not the folder to put it in, and must not exist yet.
  CFHolder<CFURLRef> from(FileURL(src, true)), to(FileURL(home + "/Copy", true));
  ASSERT_EQ(QVFileMgrCopyFile(from.get(), to.get()), 0);
  EXPECT_EQ(ReadFile(home + "/Copy/a.txt"), "alpha");
  EXPECT_EQ(ReadFile(home + "/Copy/sub/b.txt"), "beta");
  EXPECT_EQ(Mode(home + "/Copy/a.txt"), 0640u);
  // lstat describes the link itself. stat would follow it to a.txt and hide a link that had been
  // copied as a regular file.
  struct stat st;
  ASSERT_EQ(lstat((home + "/Copy/link").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  ASSERT_EQ(stat((home + "/Copy/sub/b.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mtim.tv_sec, 1000000000);

  EXPECT_EQ(QVFileMgrCopyFile(from.get(), to.get()), EEXIST);  // never over an existing item
  // Copying a folder to a place below itself would make the walk meet its own output. The refusal
  // has to come before anything is created, which the Exists check after it confirms.
  CFHolder<CFURLRef> inside(FileURL(src + "/sub/again", true));
  EXPECT_EQ(QVFileMgrCopyFile(from.get(), inside.get()), EINVAL);  // not into itself
  EXPECT_FALSE(Exists(src + "/sub/again"));
  EXPECT_EQ(QVFileMgrCopyFile(nullptr, to.get()), kQVResultBadParam);
}

TEST_F(FileOps, AFileCopyIsLinkedInWholeAndNeverOverAnything) {
  MakeDir("Shots");
  MakeDir("Out");
  const std::string photo = Make("Shots/a.jpg", "jpeg bytes");
  chmod(photo.c_str(), 0640);
  struct timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
  utimensat(AT_FDCWD, photo.c_str(), old, 0);
  // The second copier takes one regular file and a full target path. As with the tree copy,
  // contents, mode and modification time must all arrive.
  CFHolder<CFURLRef> from(FileURL(photo)), to(FileURL(home + "/Out/a.jpg"));
  ASSERT_EQ(QVFileMgrCopyFileNoReplace(from.get(), to.get()), 0);
  EXPECT_EQ(ReadFile(home + "/Out/a.jpg"), "jpeg bytes");
  EXPECT_EQ(Mode(home + "/Out/a.jpg"), 0640u);
  struct stat st;
  ASSERT_EQ(stat((home + "/Out/a.jpg").c_str(), &st), 0);
  EXPECT_EQ(st.st_mtim.tv_sec, 1000000000);
  EXPECT_EQ(Entries(home + "/Out"), std::vector<std::string>{"a.jpg"});  // nothing hidden beside it

  // A taken name stays as it was.
  const std::string taken = Make("Out/b.jpg", "theirs");
  CFHolder<CFURLRef> onTaken(FileURL(taken));
  EXPECT_EQ(QVFileMgrCopyFileNoReplace(from.get(), onTaken.get()), EEXIST);
  EXPECT_EQ(ReadFile(taken), "theirs");

  // What is no regular file is left to the other copier, with nothing made.
  symlink("a.jpg", (home + "/Shots/link").c_str());
  // Opening a FIFO for reading normally waits for a writer, and none exists here. The copier
  // therefore has to settle the type of the source without such an open, or the test would hang.
  ASSERT_EQ(mkfifo((home + "/Shots/pipe").c_str(), 0600), 0);
  // EOPNOTSUPP means the item exists but is not a regular file, so a caller can turn to the tree
  // copy; ENOENT means there is nothing to copy. The link counts as a link, although it points to
  // a regular file.
  const struct {
    const char* source;
    int expected;
  } refused[] = {
      {"Shots/link", EOPNOTSUPP}, {"Shots", EOPNOTSUPP}, {"Shots/pipe", EOPNOTSUPP}, {"Shots/gone.jpg", ENOENT}};
  for (const auto& c : refused) {
    SCOPED_TRACE(c.source);
    // All rows share the target name "new", which works because no refused row may create it.
    CFHolder<CFURLRef> source(FileURL(home + "/" + c.source)), target(FileURL(home + "/Out/new"));
    EXPECT_EQ(QVFileMgrCopyFileNoReplace(source.get(), target.get()), c.expected);
    EXPECT_FALSE(Exists(home + "/Out/new"));
  }
  EXPECT_EQ(QVFileMgrCopyFileNoReplace(nullptr, to.get()), kQVResultBadParam);
}

TEST_F(FileOps, MoveRefusesAnExistingDestination) {
  std::string a = Make("a.txt", "A"), b = Make("b.txt", "B");
  CFHolder<CFURLRef> ua(FileURL(a)), ub(FileURL(b)), uc(FileURL(home + "/c.txt"));
  // Unlike a bare rename, which would silently replace b.txt, the move reports the taken name and
  // leaves both files alone.
  EXPECT_EQ(QVFileMgrMoveFile(ua.get(), ub.get()), EEXIST);
  EXPECT_EQ(ReadFile(b), "B");
  EXPECT_EQ(QVFileMgrMoveFile(ua.get(), uc.get()), 0);
  EXPECT_FALSE(Exists(a));
  EXPECT_EQ(ReadFile(home + "/c.txt"), "A");
  EXPECT_EQ(QVFileMgrMoveFile(ua.get(), nullptr), kQVResultBadParam);
  // By now a.txt has gone and c.txt exists, so both ENOENT and EEXIST would fit. The missing
  // source is what gets reported.
  EXPECT_EQ(QVFileMgrMoveFile(ua.get(), uc.get()), ENOENT);
}

TEST_F(FileOps, ReplaceSwapsInTheNewItemWithOneRename) {
  std::string target = Make("doc.xmp", "old"), fresh = Make("doc.new", "new");
  CFHolder<CFURLRef> ut(FileURL(target)), uf(FileURL(fresh));
  CFHolder<CFURLRef> result;
  // The new item comes first and the one to be replaced second. The result names the target's
  // path, and the new item's own path is gone afterwards.
  EXPECT_EQ(QVFileMgrReplaceFileWithFile(uf.get(), ut.get(), result.out()), 0);
  EXPECT_EQ(Path(result.get()), target);
  EXPECT_EQ(ReadFile(target), "new");
  EXPECT_FALSE(Exists(fresh));
  CFHolder<CFURLRef> again;
  // The replacement was used up by the first call. The failure must leave the result null and the
  // target with the contents it already had.
  EXPECT_EQ(QVFileMgrReplaceFileWithFile(uf.get(), ut.get(), again.out()), ENOENT);
  EXPECT_EQ(again.get(), nullptr);
  EXPECT_EQ(ReadFile(target), "new");
}

// Every path below root whose name holds "zelk-replace".
std::vector<std::string> ReplacementLeftovers(const std::string& root) {
  std::vector<std::string> found;
  std::error_code ec;
  // The error_code forms keep the walk from throwing; an error ends it with the paths found so
  // far. A default-built iterator marks the end.
  for (auto it = std::filesystem::recursive_directory_iterator(root, ec); !ec && it != decltype(it)(); it.increment(ec))
    if (it->path().filename().string().find("zelk-replace") != std::string::npos) found.push_back(it->path());
  return found;
}

// The temporary name's folder goes as soon as the item leaves it, whichever way it leaves.
void LeaveEachWay(const std::string& target, const std::string& scratch) {
  // The target decides which volume the temporary folder is made on, so it must exist before the
  // call. The replace pass changes its contents but keeps its path, so the later passes can use it
  // again.
  CFHolder<CFURLRef> onVolume(FileURL(target));
  for (const char* way : {"replace", "move", "delete"}) {
    SCOPED_TRACE(way);
    CFHolder<CFURLRef> temp;
    // The call creates the folder but not the file, so the test has to write the item itself
    // before it can leave.
    ASSERT_EQ(QVFileMgrCreateUniqueFileNameTemp(onVolume.get(), CFSTR("photo.jpg"), nullptr, temp.out()), 0);
    const std::string path = Path(temp.get());
    // Everything before the last slash is the folder made for this one name; it must be gone once
    // its item has left.
    const std::string folder = path.substr(0, path.rfind('/'));
    EXPECT_EQ(Mode(folder), 0700u);
    EXPECT_NE(folder, target.substr(0, target.rfind('/'))) << "never beside the target itself";
    zelktest::WriteFile(path, std::string(way));
    CFHolder<CFURLRef> result;
    // Wrapping the pointer in a std::string compares the text; comparing two char pointers would
    // compare addresses.
    if (std::string(way) == "replace") {
      ASSERT_EQ(QVFileMgrReplaceFileWithFile(temp.get(), onVolume.get(), result.out()), 0);
      EXPECT_EQ(ReadFile(target), "replace");
    } else if (std::string(way) == "move") {
      // scratch must not hold moved.jpg yet, since a move refuses a taken name. Each call passes a
      // different scratch folder.
      CFHolder<CFURLRef> moved(FileURL(scratch + "/moved.jpg"));
      ASSERT_EQ(QVFileMgrMoveFile(temp.get(), moved.get()), 0);
      EXPECT_EQ(ReadFile(scratch + "/moved.jpg"), "move");
    } else {
      ASSERT_EQ(QVFileMgrDeleteFile(temp.get()), 0);
    }
    EXPECT_FALSE(Exists(folder)) << folder;
  }
}

TEST_F(FileOps, TemporaryReplacementFoldersLeaveNothingBehind) {
  // On the volume of the private temporary folder.
  LeaveEachWay(Make("photo.jpg", "old"), home);
  EXPECT_EQ(ReplacementLeftovers(home), std::vector<std::string>{});

  // On another volume: below this user's folder at the top of that volume, gone afterwards.
  struct stat homeSt, shmSt;
  ASSERT_EQ(stat(home.c_str(), &homeSt), 0);
  // Equal device numbers mean /dev/shm is no separate volume, and the rest would then just repeat
  // the first half.
  if (stat("/dev/shm", &shmSt) != 0 || shmSt.st_dev == homeSt.st_dev || access("/dev/shm", W_OK) != 0) {
    GTEST_SKIP() << "no writable /dev/shm on a volume of its own to stand for another volume";
  }
  // mkdtemp writes the chosen letters over the X's, so this has to be a writable array and not a
  // pointer to a literal.
  char pattern[] = "/dev/shm/zelk-files-test-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string other = pattern;
  const std::string root = "/dev/shm/.zelk-replace-" + std::to_string(getuid());
  // The folder is named by user id, so other processes of the same user may share it. Its removal
  // can be demanded only if it was absent before the test.
  const bool rootWasThere = Exists(root);
  const std::string target = other + "/photo.jpg";
  zelktest::WriteFile(target, std::string("old"));
  CFHolder<CFURLRef> onVolume(FileURL(target)), temp;
  ASSERT_EQ(QVFileMgrCreateUniqueFileNameTemp(onVolume.get(), CFSTR("photo.jpg"), nullptr, temp.out()), 0);
  // rfind with position 0 can match only at the start, so a result of 0 means the path begins with
  // this prefix.
  EXPECT_EQ(Path(temp.get()).rfind(root + "/zelk-replace-", 0), 0u) << Path(temp.get());
  // No file was written under this name. Deleting it still succeeds, and the folder made for it
  // has to go too, or the check of root further down would fail.
  ASSERT_EQ(QVFileMgrDeleteFile(temp.get()), 0);
  LeaveEachWay(target, other);
  EXPECT_EQ(ReplacementLeftovers(other), std::vector<std::string>{});
  if (!rootWasThere) {
    EXPECT_FALSE(Exists(root));
  }
  // This folder lies outside home, so the test removes it itself.
  std::filesystem::remove_all(other);
}

TEST_F(FileOps, TemporaryNamesLieInANewPrivateFolderOnTheTargetsVolume) {
  std::string target = Make("photo.jpg", "old");
  CFHolder<CFURLRef> onVolume(FileURL(target));
  // The suffix follows the rules of the unique names: null keeps the name, "copy" is put before
  // the extension, and an empty one starts the counter at 1 even though the new folder is empty.
  struct Case {
    CFStringRef suffix;
    const char* name;
  } cases[] = {{nullptr, "photo.jpg"}, {CFSTR("copy"), "photo copy.jpg"}, {CFSTR(""), "photo 1.jpg"}};
  struct stat home_st, folder_st;
  ASSERT_EQ(stat(home.c_str(), &home_st), 0);
  std::string earlierFolder;
  for (const Case& c : cases) {
    CFHolder<CFURLRef> temp;
    ASSERT_EQ(QVFileMgrCreateUniqueFileNameTemp(onVolume.get(), CFSTR("photo.jpg"), c.suffix, temp.out()), 0);
    std::string path = Path(temp.get());
    size_t slash = path.rfind('/');
    std::string folder = path.substr(0, slash);
    EXPECT_EQ(path.substr(slash + 1), c.name);
    EXPECT_NE(folder, earlierFolder) << "every call makes a folder of its own";
    earlierFolder = folder;
    // Comparing the first home.size() characters checks that the folder lies below home; the
    // device numbers then show it is on the target's volume.
    EXPECT_EQ(folder.compare(0, home.size(), home), 0) << folder;
    ASSERT_EQ(stat(folder.c_str(), &folder_st), 0);
    EXPECT_EQ(folder_st.st_dev, home_st.st_dev);
    EXPECT_EQ(Mode(folder), 0700u);
    // Only the name is handed out; the caller creates the file.
    EXPECT_FALSE(Exists(path));
  }
  CFHolder<CFURLRef> none;
  // A target whose folder is missing gives ENOENT, and the output stays null.
  CFHolder<CFURLRef> missing(FileURL("/no/such/folder/x.jpg"));
  EXPECT_EQ(QVFileMgrCreateUniqueFileNameTemp(missing.get(), CFSTR("x.jpg"), nullptr, none.out()), ENOENT);
  EXPECT_EQ(none.get(), nullptr);
  EXPECT_EQ(QVFileMgrCreateUniqueFileNameTemp(nullptr, CFSTR("x.jpg"), nullptr, none.out()), kQVResultBadParam);

  // Resolving a link hands back the same URL: nothing is followed.
  CFHolder<CFURLRef> resolved;
  ASSERT_EQ(QVFileMgrResolveLink(onVolume.get(), resolved.out()), 0);
  // Compares the pointers, so an equal but newly made URL would not pass.
  EXPECT_EQ(resolved.get(), onVolume.get());
}

TEST_F(FileOps, DeleteFileIgnoresMissingItemsDeleteFolderDoesNot) {
  std::string dir = MakeDir("gone");
  Make("gone/x", "x");
  CFHolder<CFURLRef> udir(FileURL(dir, true)), missing(FileURL(home + "/never"));
  EXPECT_EQ(QVFileMgrDeleteFolder(udir.get()), 0);
  EXPECT_FALSE(Exists(dir));
  // The same missing item gets two answers: DeleteFile takes "already gone" as success, while
  // DeleteFolder reports ENOENT.
  EXPECT_EQ(QVFileMgrDeleteFile(missing.get()), 0);
  EXPECT_EQ(QVFileMgrDeleteFolder(missing.get()), ENOENT);
  // A link to a folder goes, the folder it points to stays.
  std::string kept = MakeDir("kept");
  Make("kept/k", "k");
  symlink(kept.c_str(), (home + "/alias").c_str());
  CFHolder<CFURLRef> alias(FileURL(home + "/alias"));
  EXPECT_EQ(QVFileMgrDeleteFile(alias.get()), 0);
  EXPECT_EQ(ReadFile(kept + "/k"), "k");
}

TEST_F(FileOps, TrashFollowsTheFreedesktopLayoutAndRestores) {
  std::string first = Make("Shot.jpg", "1");
  CFHolder<CFURLRef> u1(FileURL(first));
  CFHolder<CFURLRef> t1;
  EXPECT_TRUE(QVFileMgrCanRecycleItem(u1.get()));
  ASSERT_EQ(QVFileMgrRecycleItemCopy(u1.get(), t1.out()), 0);
  // The trash keeps two parallel folders: files holds the item itself, and info holds a record of
  // the same name plus .trashinfo with the path it came from.
  std::string trash = home + "/.local/share/Trash";
  EXPECT_EQ(Path(t1.get()), trash + "/files/Shot.jpg");
  EXPECT_FALSE(Exists(first));
  EXPECT_EQ(Mode(trash), 0700u);
  EXPECT_EQ(Mode(trash + "/info/Shot.jpg.trashinfo"), 0600u);
  std::string info = ReadFile(trash + "/info/Shot.jpg.trashinfo");
  // The record is compared only up to "DeletionDate=", since the time after it changes with every
  // run.
  EXPECT_EQ(info.rfind("[Trash Info]\nPath=" + BaseTrashEscapePath(first) + "\nDeletionDate=", 0), 0u) << info;

  // The same name again gets a numbered name of its own.
  Make("Shot.jpg", "2");
  CFHolder<CFURLRef> t2;
  // The URL is the same but the file behind it is new. The number is appended after the extension,
  // giving Shot.jpg.2, and the record takes the same numbered name.
  ASSERT_EQ(QVFileMgrRecycleItemCopy(u1.get(), t2.out()), 0);
  EXPECT_EQ(Path(t2.get()), trash + "/files/Shot.jpg.2");
  EXPECT_TRUE(Exists(trash + "/info/Shot.jpg.2.trashinfo"));

  // The place to restore to comes first and the trashed item second. That place is free because
  // the second Shot.jpg has been trashed too. Restoring removes the first item's record and leaves
  // the second's alone.
  EXPECT_EQ(QVFileMgrRestoreRecycledItem(u1.get(), t1.get()), 0);
  EXPECT_EQ(ReadFile(first), "1");
  EXPECT_FALSE(Exists(trash + "/info/Shot.jpg.trashinfo"));
  EXPECT_TRUE(Exists(trash + "/info/Shot.jpg.2.trashinfo"));

  CFHolder<CFURLRef> none;
  EXPECT_EQ(QVFileMgrRecycleItemCopy(nullptr, none.out()), kQVResultBadParam);
  CFHolder<CFURLRef> missing(FileURL(home + "/nothing"));
  EXPECT_EQ(QVFileMgrRecycleItemCopy(missing.get(), none.out()), ENOENT);
  EXPECT_EQ(none.get(), nullptr);
  EXPECT_FALSE(QVFileMgrCanRecycleItem(nullptr));
}

TEST(TrashInfo, PathsArePercentEscapedAndDatesLocal) {
  // Space, percent and hash are escaped, and é becomes the two UTF-8 bytes C3 A9, each escaped by
  // itself. Slashes and the dot stay as they are.
  EXPECT_EQ(BaseTrashEscapePath("/home/u/My Photo%#é.jpg"), "/home/u/My%20Photo%25%23%C3%A9.jpg");
  struct tm t = {};
  // struct tm counts years from 1900 and months from 0, so 4 is May. With tm_isdst at -1, mktime
  // works out daylight saving itself. It reads the fields as local time and the record prints
  // local time, so the expected text does not depend on the machine's zone.
  t.tm_year = 2023 - 1900;
  t.tm_mon = 4;
  t.tm_mday = 7;
  t.tm_hour = 9;
  t.tm_min = 5;
  t.tm_sec = 3;
  t.tm_isdst = -1;
  EXPECT_EQ(BaseTrashInfoText("/a b", mktime(&t)), "[Trash Info]\nPath=/a%20b\nDeletionDate=2023-05-07T09:05:03\n");
}

TEST_F(FileOps, WholeFileWritesReplaceThroughATemporaryFile) {
  // The old contents are longer than the new three bytes, so any leftover tail would show up in
  // the comparison below.
  std::string target = Make("settings.plist", "old contents that are longer");
  chmod(target.c_str(), 0640);
  struct stat before;
  stat(target.c_str(), &before);
  CFHolder<CFDataRef> data(CFDataCreate(nullptr, reinterpret_cast<const UInt8*>("new"), 3));
  CFHolder<CFURLRef> url(FileURL(target));
  ASSERT_EQ(QVFileMgrWriteFileContents(data.get(), url.get()), 0);
  EXPECT_EQ(ReadFile(target), "new");
  // The file that took the target's place has to be given the old one's permissions, since a new
  // file does not get them by itself.
  EXPECT_EQ(Mode(target), 0640u);
  struct stat after;
  stat(target.c_str(), &after);
  EXPECT_NE(before.st_ino, after.st_ino);  // a new file took its place; the old was not truncated
  EXPECT_EQ(Entries(home), std::vector<std::string>{"settings.plist"});

  CFHolder<CFDataRef> back;
  ASSERT_EQ(QVFileMgrGetFileContentsCopy(url.get(), back.out()), 0);
  EXPECT_EQ(CFDataGetLength(back.get()), 3);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(CFDataGetBytePtr(back.get())), 3), "new");

  ASSERT_EQ(QVFileMgrWriteFileContentsPathUTF8(data.get(), (home + "/fresh.bin").c_str()), 0);
  EXPECT_EQ(ReadFile(home + "/fresh.bin"), "new");
  // Folders on the way are not created; a missing one is reported as ENOENT.
  EXPECT_EQ(QVFileMgrWriteFileContentsPathUTF8(data.get(), (home + "/no/such/folder/x").c_str()), ENOENT);
  // A private write: owner-only whether the file is new or replaces a readable one.
  ASSERT_EQ(chmod((home + "/fresh.bin").c_str(), 0644), 0);
  // An ordinary write keeps the mode of the file it replaces, as 0640 shows above. The private
  // write must not take over the 0644 set here.
  ASSERT_EQ(QVFileMgrWritePrivateFileContentsPathUTF8(data.get(), (home + "/fresh.bin").c_str()), 0);
  EXPECT_EQ(Mode(home + "/fresh.bin"), 0600u) << "a replaced file readable by others";
  ASSERT_EQ(QVFileMgrWritePrivateFileContentsPathUTF8(data.get(), (home + "/private.bin").c_str()), 0);
  EXPECT_EQ(Mode(home + "/private.bin"), 0600u) << "a new file";
  EXPECT_EQ(ReadFile(home + "/private.bin"), "new");
  CFHolder<CFURLRef> missing(FileURL(home + "/missing"));
  CFHolder<CFDataRef> nothing;
  EXPECT_EQ(QVFileMgrGetFileContentsCopy(missing.get(), nothing.out()), ENOENT);
  EXPECT_EQ(nothing.get(), nullptr);
}

// A whole-file write beside a name of up to 255 bytes: its temporary name is cut to fit (never
// inside a character), the write lands under the name asked for, and nothing else is left.
TEST_F(FileOps, WholeFileWritesOfLongNamesLandAndLeaveNothing) {
  CFHolder<CFDataRef> data(CFDataCreate(nullptr, reinterpret_cast<const UInt8*>("xmp"), 3));
  const std::string accent = "\xc3\xa9";  // two bytes
  // The names are 244, 255, 255 and 247 bytes long; the last is 2 + 121 + 120 + 4. With the 12
  // bytes of ".zelk-XXXXXX" added, even the shortest would reach 256, one more than the limit, so
  // every row forces a cut.
  const struct {
    std::string name;
  } rows[] = {{std::string(240, 'a') + ".xmp"}, {std::string(251, 'b') + ".xmp"}, {std::string(255, 'c')},
              {accent + std::string(121, 'x') + [&] {
                 std::string s;
                 for (int i = 0; i < 60; ++i) s += accent;
                 return s;
               }() + ".xmp"}};
  for (const auto& row : rows) {
    ASSERT_LE(row.name.size(), 255u);
    const std::string folder = home + "/long";
    // One folder serves all rows and is emptied first, so the listing below can hold only the
    // current row's file.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directory(folder);
    const std::string target = folder + "/" + row.name;
    EXPECT_EQ(QVFileMgrWriteFileContentsPathUTF8(data.get(), target.c_str()), 0) << row.name.size();
    EXPECT_EQ(ReadFile(target), "xmp") << row.name.size();
    EXPECT_EQ(Entries(folder), std::vector<std::string>{row.name}) << row.name.size();
    const std::string pattern = BaseTempPatternBeside(folder, row.name);
    // Skips the folder and its slash, since the 255-byte limit applies to the name alone.
    const std::string temp = pattern.substr(folder.size() + 1);
    EXPECT_LE(temp.size(), 255u);
    // The template has to end the name, because mkstemp and its relatives fill in X's only at the
    // very end.
    EXPECT_EQ(temp.rfind(".zelk-XXXXXX"), temp.size() - 12);
    // Looks at the last byte kept before the template. The lead byte of a multi-byte UTF-8
    // character has its top two bits set, and one standing here would have lost the rest of its
    // character. For é, C3 would be caught, while A9, its second byte, passes.
    EXPECT_FALSE((static_cast<unsigned char>(temp[temp.size() - 13]) & 0xC0) == 0xC0) << "a character cut in two";
  }
}

// A FIFO (or a link to one) in the target's place is refused with EINVAL before a byte is
// written: no writer waits on it, it stays as it is, and nothing is left beside it.
TEST_F(FileOps, WholeFileWritesRefuseAFifo) {
  CFHolder<CFDataRef> data(CFDataCreate(nullptr, reinterpret_cast<const UInt8*>("jpeg"), 4));
  const std::string folder = home + "/fifo";
  std::filesystem::create_directory(folder);
  const std::string fifo = folder + "/out.jpg";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // The link's text is relative and resolves from its own folder, so it leads to the FIFO beside
  // it.
  ASSERT_EQ(symlink("out.jpg", (folder + "/link.jpg").c_str()), 0);
  for (const char* name : {"out.jpg", "link.jpg"}) {
    const std::string target = folder + "/" + name;
    EXPECT_EQ(QVFileMgrWriteFileContentsPathUTF8(data.get(), target.c_str()), EINVAL) << name;
    EXPECT_EQ(QVFileMgrWritePrivateFileContentsPathUTF8(data.get(), target.c_str()), EINVAL) << name;
  }
  struct stat st {};
  // lstat shows that the name still belongs to the FIFO itself, which a write that renamed a new
  // file into place would have replaced.
  ASSERT_EQ(lstat(fifo.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  EXPECT_EQ(Entries(folder), (std::vector<std::string>{"link.jpg", "out.jpg"}));
}

TEST_F(FileOps, ExistenceBelowTheMountRootsLooksOnlyAtLocalVolumes) {
  CFHolder<CFURLRef> fake(FileURL("/media/zelk-no-such-volume/file.jpg"));
  EXPECT_FALSE(QVFileMgrPathExists(fake.get()));
  CFHolder<CFURLRef> root(FileURL("/mnt", true));
  EXPECT_FALSE(QVFileMgrPathExists(root.get()));  // the mount root itself is no volume
  // A folder outside the mount roots is simply reported as existing.
  CFHolder<CFURLRef> plain(FileURL(home, true));
  EXPECT_TRUE(QVFileMgrPathExists(plain.get()));
  EXPECT_FALSE(QVFileMgrPathExists(nullptr));
}

TEST_F(FileOps, FreeSpaceAndWritability) {
  CFHolder<CFURLRef> url(FileURL(home, true));
  uint64_t bytes = 0;
  EXPECT_EQ(QVFileMgrGetBytesFreeFromPath(url.get(), &bytes), 0);
  EXPECT_GT(bytes, 0u);
  bool writable = false;
  EXPECT_EQ(QVFileMgrGetFolderWritable(url.get(), &writable), 0);
  EXPECT_TRUE(writable);
  CFHolder<CFURLRef> missing(FileURL(home + "/missing", true));
  // bytes still holds the free space from the first call, so the zero checked next shows that a
  // failure clears the output.
  EXPECT_EQ(QVFileMgrGetBytesFreeFromPath(missing.get(), &bytes), ENOENT);
  EXPECT_EQ(bytes, 0u);
}

TEST_F(FileOps, FileSizesComeFromTheEndOfTheFile) {
  Make("five.txt", "12345");
  Make("empty.txt", "");
  // An empty file has size 0 and a failure gives -1, so callers can tell the two apart.
  const std::pair<std::string, int64_t> cases[] = {
      {home + "/five.txt", 5}, {home + "/empty.txt", 0}, {home + "/missing.txt", -1}};
  for (const auto& c : cases) {
    CFHolder<CFURLRef> url(FileURL(c.first));
    EXPECT_EQ(CBaseCoreFile::GetFileSize(url.get()), c.second) << c.first;
  }
  EXPECT_EQ(CBaseCoreFile::GetFileSize(nullptr), -1);
}

}  // namespace

namespace {

// A second volume for moves and replacements across volumes: /dev/shm when it is one.
class AcrossVolumes : public TempHome {
 protected:
  void SetUp() override {
    // The base set-up has to run first, because the volume comparison below needs home.
    TempHome::SetUp();
    char pattern[] = "/dev/shm/zelk-files-test-XXXXXX";
    struct stat a, b;
    if (!mkdtemp(pattern)) { GTEST_SKIP() << "no /dev/shm"; }
    // Stored before the volumes are compared: a skip in SetUp still runs TearDown, which can then
    // remove the folder just made.
    other = pattern;
    if (stat(other.c_str(), &a) != 0 || stat(home.c_str(), &b) != 0 || a.st_dev == b.st_dev) {
      GTEST_SKIP() << "/dev/shm is on the same volume";
    }
  }
  void TearDown() override {
    // other stays empty when mkdtemp failed, and then there is nothing to remove.
    if (!other.empty()) BaseRemoveItem(other);
    TempHome::TearDown();
  }
  std::string other;
};

TEST_F(AcrossVolumes, MovesCopyAndRemoveTheSource) {
  std::string src = other + "/Shots";
  // The source is a folder with a file in it, so the move has to carry a tree and then delete all
  // of it on the far side.
  mkdir(src.c_str(), 0755);
  WriteFile(src + "/a.jpg", "a");
  CFHolder<CFURLRef> from(FileURL(src, true)), to(FileURL(home + "/Shots", true));
  EXPECT_EQ(QVFileMgrMoveFile(from.get(), to.get()), 0);
  EXPECT_EQ(ReadFile(home + "/Shots/a.jpg"), "a");
  EXPECT_FALSE(Exists(src));
}

// Across volumes a tree arrives whole (its link still a link) with nothing left beside it, and a
// target that is taken leaves the source as it was and no copy behind.
TEST_F(AcrossVolumes, AMoveIsCopiedComparedThenRenamedIntoPlace) {
  std::string src = other + "/Trip";
  mkdir(src.c_str(), 0755);
  mkdir((src + "/Day").c_str(), 0755);
  // 3 << 20 is 3,145,728 bytes, enough for a lost or repeated block to show up when the whole
  // contents are compared.
  WriteFile(src + "/a.jpg", std::string(3 << 20, 'a'));
  WriteFile(src + "/Day/b.xmp", "b");
  ASSERT_EQ(symlink("a.jpg", (src + "/link.jpg").c_str()), 0);
  EXPECT_EQ(BaseMoveItem(src, home + "/Trip"), 0);
  EXPECT_EQ(ReadFile(home + "/Trip/a.jpg"), std::string(3 << 20, 'a'));
  EXPECT_EQ(ReadFile(home + "/Trip/Day/b.xmp"), "b");
  struct stat st;
  ASSERT_EQ(lstat((home + "/Trip/link.jpg").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_FALSE(Exists(src));
  EXPECT_EQ(Entries(home), std::vector<std::string>{"Trip"}) << "no hidden copy left";

  WriteFile(other + "/c.jpg", "mine");
  WriteFile(home + "/c.jpg", "theirs");
  // The refusal must leave both files with their own contents, and the listing below must show no
  // half-made copy.
  EXPECT_EQ(BaseMoveItem(other + "/c.jpg", home + "/c.jpg"), EEXIST);
  EXPECT_EQ(ReadFile(other + "/c.jpg"), "mine");
  EXPECT_EQ(ReadFile(home + "/c.jpg"), "theirs");
  // The expected names stand in byte order, in which the capital T comes before the small c.
  EXPECT_EQ(Entries(home), (std::vector<std::string>{"Trip", "c.jpg"}));
}

TEST_F(AcrossVolumes, ReplaceCopiesBesideTheTargetBeforeSwapping) {
  std::string target = Make("doc.xmp", "old");
  std::string fresh = other + "/doc.new";
  WriteFile(fresh, "new");
  CFHolder<CFURLRef> ut(FileURL(target)), uf(FileURL(fresh));
  CFHolder<CFURLRef> result;
  // A rename cannot cross volumes, so the new contents have to be brought to the target's volume
  // before the swap. The listing below shows that no intermediate file remains there.
  EXPECT_EQ(QVFileMgrReplaceFileWithFile(uf.get(), ut.get(), result.out()), 0);
  EXPECT_EQ(ReadFile(target), "new");
  EXPECT_FALSE(Exists(fresh));
  EXPECT_EQ(Entries(home), std::vector<std::string>{"doc.xmp"});
}

TEST_F(AcrossVolumes, TrashingAnItemOfAnotherVolumeUnderZelkHomeUsesTheHomeTrash) {
  std::string item = other + "/far.jpg";
  WriteFile(item, "far");
  CFHolder<CFURLRef> url(FileURL(item));
  CFHolder<CFURLRef> trashed;
  ASSERT_EQ(QVFileMgrRecycleItemCopy(url.get(), trashed.out()), 0);
  EXPECT_EQ(Path(trashed.get()), home + "/.local/share/Trash/files/far.jpg");
  EXPECT_FALSE(Exists(item));
  // The per-volume trash folder of the freedesktop scheme, named by user id, must not appear on
  // the other volume, since the item went to the trash under home.
  EXPECT_FALSE(Exists(other + "/.Trash-" + std::to_string(getuid())));
}

}  // namespace
