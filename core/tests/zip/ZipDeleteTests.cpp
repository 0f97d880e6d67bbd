// Removing entries by rewriting the archive: the other entries are copied unchanged,
// names match ignoring case, and a failed rewrite leaves the original as it was.
#include <signal.h>
#include <sys/resource.h>

#include "ZipTestSupport.h"

using namespace ziptest;

namespace {

// Length and letters depend on i alone, so a test can compute an entry's expected bytes again
// instead of storing them. The length is 200 + 37 * i: 200 bytes for entry 0 and 3863 for entry
// 99, so no two entries have the same length.
std::string EntryBytes(int i) {
  std::string s;
  for (int k = 0; k < 200 + i * 37; ++k) s.push_back(static_cast<char>('a' + (k * i + k / 7) % 26));
  return s;
}

// The numbers are not zero-padded: the names run from img_0 to img_99, and the vector fixes their
// order in the archive.
std::vector<std::pair<std::string, std::string>> HundredEntries() {
  std::vector<std::pair<std::string, std::string>> entries;
  for (int i = 0; i < 100; ++i) entries.push_back({"photos/img_" + std::to_string(i) + ".jpg", EntryBytes(i)});
  return entries;
}

// Opens the archive with a reader and removes names; returns the result.
int Delete(const fs::path& archive, const std::vector<std::string>& names) {
  CUnZipArchive reader;
  CFHolder<CFStringRef> path(BaseCreateString(archive.string()));
  // EXPECT and not ASSERT, because a googletest ASSERT returns without a value and cannot be used
  // in a function that returns int.
  EXPECT_TRUE(reader.openArchive(path.get()));
  // kCFTypeArrayCallBacks makes the array retain each string, so the names stay valid after the
  // holder inside the loop has gone.
  CFHolder<CFMutableArrayRef> array(CFArrayCreateMutable(kCFAllocatorDefault, 0, &kCFTypeArrayCallBacks));
  for (const auto& n : names) {
    CFHolder<CFStringRef> s(BaseCreateString(n));
    CFArrayAppendValue(array.get(), s.get());
  }
  return reader.deleteFromArchive(array.get());
}

}  // namespace

TEST(ZipDelete, RemovesOneOfAHundredAndCopiesTheRestUnchanged) {
  ScratchDir dir;
  fs::path archive = dir / "a.zip";
  MakeArchive(archive, HundredEntries());
  // Set by hand so that the mode check at the end shows the rewritten archive keeps the
  // permissions of the old one.
  chmod(archive.c_str(), 0640);
  auto before = CentralDirectory(archive);
  ASSERT_EQ(before.size(), 100u);

  EXPECT_EQ(Delete(archive, {"PHOTOS/IMG_42.JPG"}), 0);  // names match ignoring case

  auto after = CentralDirectory(archive);
  ASSERT_EQ(after.size(), 99u);
  // Index into the new directory. It does not advance for the removed entry, so from there on it
  // trails i by one: before[43] is compared with after[42]. This also proves that the order is
  // kept.
  size_t j = 0;
  for (size_t i = 0; i < before.size(); ++i) {
    if (before[i].name == "photos/img_42.jpg") continue;
    const auto& a = before[i];
    const auto& b = after[j++];
    SCOPED_TRACE(a.name);
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.rawData, b.rawData) << "compressed bytes copied as they were";
    EXPECT_EQ(a.crc, b.crc);
    EXPECT_EQ(a.size, b.size);
    EXPECT_EQ(a.dosTime, b.dosTime);
    EXPECT_EQ(a.flags, b.flags);
    EXPECT_EQ(a.externalAttributes, b.externalAttributes);
  }
  auto contents = ReadAll(archive);
  EXPECT_EQ(contents.size(), 99u);
  EXPECT_EQ(contents["photos/img_41.jpg"], EntryBytes(41));
  EXPECT_EQ(contents.count("photos/img_42.jpg"), 0u);
  struct stat info;
  ASSERT_EQ(stat(archive.c_str(), &info), 0);
  // The mask drops the file type bits and keeps the permission bits.
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  // The full listing shows that the rewrite left no temporary file beside the archive.
  EXPECT_EQ(Entries(dir.Path()), (std::vector<std::string>{"a.zip", "home"}));
}

TEST(ZipDelete, KeepsFolderAttributesUTF8NamesAndTheArchiveComment) {
  ScratchDir dir;
  fs::path archive = dir / "a.zip";
  const std::string accented = "caf\xC3\xA9/men\xC3\xBC.txt";
  // The last name is split into two literals because a hex escape takes in every hex digit that
  // follows, and the "be" of "ber.txt" would be read as part of it.
  MakeArchive(archive, {{"caf\xC3\xA9/", ""},
                        {accented, "menu"},
                        {"gone", "x"},
                        {"\xC3\x9C"
                         "ber.txt",
                         "y"}});
  // Append an archive comment by rewriting the end record's comment length.
  std::string bytes = ReadFile(archive);
  // An end record without a comment is exactly 22 bytes long, so finding its signature there
  // proves that the last two bytes are a comment length of zero.
  ASSERT_EQ(bytes.substr(bytes.size() - 22, 4), std::string("PK\x05\x06", 4));
  // The length is little-endian: the low byte becomes 7, the length of "comment", and the high
  // byte stays 0.
  bytes[bytes.size() - 2] = 7;
  WriteFile(archive, bytes + "comment");

  EXPECT_EQ(Delete(archive, {"GONE",
                             "\xC3\xBC"
                             "BER.TXT"}),
            0);  // case folds beyond ASCII too
  auto after = CentralDirectory(archive);
  ASSERT_EQ(after.size(), 2u);
  // The upper half, 0x41ED, is the Unix mode 040755 of a folder; 0x10 in the lower half is the DOS
  // folder attribute. Both have to come through the rewrite.
  EXPECT_EQ(after[0].externalAttributes, 0x41ED0010u);
  // Bit 11 of the flags marks the name as UTF-8; without it other tools may read the bytes in
  // another code page.
  EXPECT_TRUE(after[1].flags & 0x0800);
  EXPECT_EQ(after[1].name, accented);
  std::string result = ReadFile(archive);
  EXPECT_EQ(result.substr(result.size() - 7), "comment");
}

TEST(ZipDelete, NoMatchLeavesTheArchiveUntouched) {
  ScratchDir dir;
  fs::path archive = dir / "a.zip";
  MakeArchive(archive, {{"a", "1"}, {"b", "2"}});
  struct stat before;
  ASSERT_EQ(stat(archive.c_str(), &before), 0);
  std::string bytes = ReadFile(archive);
  // A name that is not found is no error: the result is still 0. "a/" does not match the entry
  // "a", so the trailing slash counts.
  EXPECT_EQ(Delete(archive, {"c", "a/"}), 0);
  struct stat after;
  ASSERT_EQ(stat(archive.c_str(), &after), 0);
  // Equal bytes alone would not rule out a rewrite; the same inode shows that the file was not
  // replaced by a new one.
  EXPECT_EQ(before.st_ino, after.st_ino);
  EXPECT_EQ(ReadFile(archive), bytes);
  EXPECT_EQ(Entries(dir.Path()), (std::vector<std::string>{"a.zip", "home"}));
}

TEST(ZipDelete, ArgumentsAndClosedReader) {
  ScratchDir dir;
  fs::path archive = dir / "a.zip";
  MakeArchive(archive, {{"a", "1"}});
  CUnZipArchive reader;
  CFHolder<CFStringRef> name(BaseCreateString("a"));
  // No archive is open yet, so even a valid name gives -102.
  EXPECT_EQ(reader.deleteFromArchive(name.get()), -102);
  CFHolder<CFStringRef> path(BaseCreateString(archive.string()));
  ASSERT_TRUE(reader.openArchive(path.get()));
  CFHolder<CFArrayRef> empty(CFArrayCreate(kCFAllocatorDefault, nullptr, 0, &kCFTypeArrayCallBacks));
  EXPECT_EQ(reader.deleteFromArchive(empty.get()), -102);
  // The cast picks the overload, since a bare nullptr would fit the string version as well as the
  // array version.
  EXPECT_EQ(reader.deleteFromArchive(static_cast<CFArrayRef>(nullptr)), -102);
  EXPECT_EQ(reader.deleteFromArchive(name.get()), 0);
  // Removing the only entry is allowed and leaves an archive that reads as empty.
  EXPECT_TRUE(ReadAll(archive).empty());
}

TEST(ZipDelete, TheReaderKeepsReadingTheArchiveAsItWas) {
  ScratchDir dir;
  fs::path archive = dir / "a.zip";
  MakeArchive(archive, {{"a", "first"}, {"b", "second"}});
  CUnZipArchive reader;
  CFHolder<CFStringRef> path(BaseCreateString(archive.string()));
  CFHolder<CFStringRef> a(BaseCreateString("a"));
  ASSERT_TRUE(reader.openArchive(path.get()));
  EXPECT_EQ(reader.deleteFromArchive(a.get()), 0);
  // The entry has been removed from the file on disk, yet this reader can still select it and read
  // its five bytes. ReadAll below is given the path afresh and sees only "b".
  ASSERT_EQ(reader.setFileCurrent(a.get()), 0);
  char buffer[16];
  EXPECT_EQ(reader.readCurrentFile(buffer, sizeof buffer), 5);
  EXPECT_EQ(std::string(buffer, 5), "first");
  EXPECT_EQ(ReadAll(archive), (std::map<std::string, std::string>{{"b", "second"}}));
}

// A rewrite that cannot be completed (the file-size limit stands in for a full
// disk) fails, leaves the original byte for byte and removes the temporary file.
TEST(ZipDelete, AFailedRewriteLeavesTheOriginalIntact) {
  ScratchDir dir;
  fs::path archive = dir / "a.zip";
  MakeArchive(archive, HundredEntries());
  std::string original = ReadFile(archive);

  // The size limit and the ignored signal hold for a whole process, so they are set in a child and
  // end with it; the tests that follow are not affected.
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // By default SIGXFSZ kills the process. Ignored, it lets the write past the limit fail with an
    // error that the removal can report.
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit {
      static_cast<rlim_t>(original.size() / 2), RLIM_INFINITY
    };
    setrlimit(RLIMIT_FSIZE, &limit);
    int result = Delete(archive, {"photos/img_7.jpg"});
    // The child exits with 0 when the removal failed, as it should here. _exit skips the exit
    // handlers inherited from the test program.
    _exit(result == 0 ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the rewrite reported failure";
  EXPECT_EQ(ReadFile(archive), original);
  EXPECT_EQ(Entries(dir.Path()), (std::vector<std::string>{"a.zip", "home"}));
}

// A folder the user cannot write to: the temporary archive cannot be made. Under
// the superuser the removal runs in a child that has given up its privileges.
TEST(ZipDelete, AnUnwritableFolderFailsWithTheOriginalIntact) {
  ScratchDir dir;
  fs::create_directories(dir / "ro");
  fs::path archive = dir / "ro/a.zip";
  MakeArchive(archive, {{"a", "1"}, {"b", "2"}});
  std::string original = ReadFile(archive);
  chmod(dir.Path().c_str(), 0755);
  chmod(archive.c_str(), 0644);
  // Reading and entering the folder stay allowed, so the archive can be opened; only making a new
  // file in it is refused.
  chmod((dir / "ro").c_str(), 0555);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // Permission bits do not hold back the superuser. The group is changed first, because after
    // setuid the process may no longer change it. Exit code 2 tells a failed change of user from a
    // wrong result, which gives 1.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
    _exit(Delete(archive, {"a"}) == -104 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  // Write permission comes back before the next assertion can leave the test early, as the
  // folder's contents could not be deleted without it.
  chmod((dir / "ro").c_str(), 0755);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the removal answered -104";
  EXPECT_EQ(ReadFile(archive), original);
  EXPECT_EQ(Entries(dir / "ro"), (std::vector<std::string>{"a.zip"}));
}

TEST(ZipDelete, ALinkedArchiveStaysALink) {
  ScratchDir dir;
  fs::create_directories(dir / "store");
  MakeArchive(dir / "store/real.zip", {{"a", "1"}, {"b", "2"}});
  fs::create_symlink(dir / "store/real.zip", dir / "link.zip");
  // The archive is named through the link, but the rewrite has to land on store/real.zip. Renaming
  // a new file over the given path would turn link.zip into a plain file and leave the real
  // archive as it was.
  EXPECT_EQ(Delete(dir / "link.zip", {"a"}), 0);
  EXPECT_TRUE(fs::is_symlink(dir / "link.zip"));
  EXPECT_EQ(ReadAll(dir / "store/real.zip"), (std::map<std::string, std::string>{{"b", "2"}}));
  EXPECT_EQ(Entries(dir / "store"), (std::vector<std::string>{"real.zip"}));
}
