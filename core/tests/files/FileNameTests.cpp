// Name rules of the file services: sidecar paths, legal names, extensions, unique names
// and relative path building.
#include "FileTestSupport.h"
#include "QVFileMgr.h"

#include <CoreFoundation/CFArray.h>

using namespace filetest;

namespace {

// Pairs an image path with the sidecar path expected for it. Both are plain C strings, so the
// image can be turned into a URL, the result compared as text, and the failing row named by its
// image.
struct SidecarCase {
  const char* image;
  const char* sidecar;
};

TEST(FileNames, SidecarReplacesTheExtensionOfTheLastComponentOnly) {
  // The rows fix where an extension begins. Only the last dot of the last component splits, so
  // /a/b.c.d becomes /a/b.c.xmp and the dot in /My.Photos leaves scan without an extension. A
  // closing dot counts as an empty extension and is replaced, while a leading dot belongs to the
  // name, so .hidden is kept whole.
  const SidecarCase cases[] = {
      {"/Photos/IMG_0001.CR2", "/Photos/IMG_0001.xmp"},
      {"/Photos/IMG_0001.jpg", "/Photos/IMG_0001.xmp"},  // images differing in extension share one
      {"/My.Photos/scan", "/My.Photos/scan.xmp"},        // never a file in the parent folder
      {"/a/b.c.d", "/a/b.c.xmp"},
      {"/a/name.", "/a/name.xmp"},
      {"/a/.hidden", "/a/.hidden.xmp"},
  };
  for (const SidecarCase& c : cases) {
    CFHolder<CFURLRef> image(FileURL(c.image));
    CFHolder<CFURLRef> sidecar;
    EXPECT_EQ(QVFileMgrCreateSidecarPathForImage(image.get(), sidecar.out()), 0);
    EXPECT_EQ(Path(sidecar.get()), c.sidecar) << c.image;
    EXPECT_FALSE(CFURLHasDirectoryPath(sidecar.get()));
  }
  // The output is null here as well, so the arguments have to be rejected before any result is
  // stored.
  EXPECT_EQ(QVFileMgrCreateSidecarPathForImage(nullptr, nullptr), kQVResultBadParam);
}

TEST(FileNames, LegalNamesLoseSeparatorsReservedCharactersAndTrailingStops) {
  // Each refused character turns into one space, and then the stops at the end go. "a:b?.."
  // becomes "a b ", where the space left by the question mark stays. Stops elsewhere survive, as
  // in "../../x". A name of nothing but stops comes out empty, so a caller must be ready for an
  // empty result.
  const std::pair<const char*, const char*> cases[] = {
      {"a:b?..", "a b "},
      {"..", ""},
      {".", ""},
      {"", ""},
      {"/etc/passwd", " etc passwd"},
      {"../../x", ".. .. x"},
      {"q\"*<>|\\z", "q      z"},
      {"Warm.Preset", "Warm.Preset"},
      {".hidden", ".hidden"},
      {"Été 2023", "Été 2023"},
  };
  for (const auto& c : cases) {
    CFHolder<CFStringRef> in(BaseCreateString(c.first));
    CFHolder<CFStringRef> out(QVFileMgrCreateLegalFileName(in.get()));
    EXPECT_EQ(Text(out.get()), c.second) << c.first;
  }
}

TEST(FileNames, NormalizedExtensions) {
  // No dot and an empty extension are different answers: README gives a null string, which the row
  // expects as "<null>", while "name." gives "". In x.ÉCU the C and U are lowered but É is not, so
  // extensions that differ in the case of an accented letter do not become equal.
  const std::pair<const char*, const char*> cases[] = {
      {"Photo.JPG", "jpg"}, {"README", "<null>"}, {"name.", ""}, {"a.b.TiF", "tif"}, {"x.ÉCU", "Écu"}};
  for (const auto& c : cases) {
    CFHolder<CFStringRef> in(BaseCreateString(c.first));
    CFHolder<CFStringRef> out(QVFileMgrGetNormalizedExtNameCopy(in.get()));
    EXPECT_EQ(Text(out.get()), c.second) << c.first;
  }
  // The URL form lowers the extension in the same way, while the stem taken from the same URL
  // keeps its capitals.
  CFHolder<CFURLRef> url(FileURL("/p/IMG_1.CR2"));
  CFHolder<CFStringRef> ext(QVFileMgrGetNormalizedExtCopy(url.get()));
  EXPECT_EQ(Text(ext.get()), "cr2");
  CFHolder<CFStringRef> stem(QVFileMgrGetFileNameNoExtCopy(url.get()));
  EXPECT_EQ(Text(stem.get()), "IMG_1");
  // Stripping edits the string in place, hence a mutable copy; the capacity of 0 sets no length
  // limit. One call removes one extension, so .d stays, as does the dot in the folder name. The
  // copy belongs to the test and is released by hand.
  CFMutableStringRef s = CFStringCreateMutableCopy(nullptr, 0, CFSTR("/a.b/c.d.e"));
  QVFileMgrStripFileExt(s);
  EXPECT_EQ(Text(s), "/a.b/c.d");
  CFRelease(s);
}

// Adds nothing to TempHome; it only gives the unique-name tests a suite of their own, with home
// and the file helpers inherited.
class UniqueNames : public TempHome {};

TEST_F(UniqueNames, CandidatesFollowTheSuffixAndCounterRule) {
  // One folder state and the name expected from it: existing lists the files written before the
  // call, and split says whether the counter or suffix goes before the extension.
  struct Case {
    const char* suffix;  // nullptr: no suffix
    bool split;
    std::vector<std::string> existing;
    const char* expected;
  };
  // With a null suffix the plain name is tried first and a counter follows after a space. An empty
  // suffix skips the plain name, so even an empty folder yields "IMG 1.jpg". A real suffix is
  // added from the start and its counter joins without a space, as in "IMG copy1.jpg". Without the
  // split, the counter lands behind the extension.
  const Case cases[] = {
      {nullptr, true, {}, "IMG.jpg"},
      {nullptr, true, {"IMG.jpg"}, "IMG 1.jpg"},
      {nullptr, true, {"IMG.jpg", "IMG 1.jpg"}, "IMG 2.jpg"},
      {"", true, {}, "IMG 1.jpg"},
      {"copy", true, {}, "IMG copy.jpg"},
      {"copy", true, {"IMG copy.jpg"}, "IMG copy1.jpg"},
      {"copy", true, {"IMG copy.jpg", "IMG copy1.jpg"}, "IMG copy2.jpg"},
      {nullptr, false, {"IMG.jpg"}, "IMG.jpg 1"},
  };
  int n = 0;
  for (const Case& c : cases) {
    // A folder per row (case0, case1 and so on) keeps the files of one row from taking names in
    // the next.
    std::string folder = MakeDir("case" + std::to_string(n++));
    for (const std::string& e : c.existing) WriteFile(folder + "/" + e, "x");
    CFHolder<CFURLRef> folderURL(FileURL(folder, true));
    // Null must reach the call as null: an empty string would choose the other counting rule.
    CFHolder<CFStringRef> suffix(c.suffix ? BaseCreateString(c.suffix) : nullptr);
    CFHolder<CFURLRef> unique(
        QVFileMgrCreateUniquePathName(folderURL.get(), CFSTR("IMG.jpg"), c.split, suffix.get(), nullptr));
    EXPECT_EQ(Path(unique.get()), folder + "/" + c.expected);
  }
}

TEST_F(UniqueNames, AvoidListCountsAsTaken) {
  CFHolder<CFURLRef> folderURL(FileURL(home, true));
  CFHolder<CFURLRef> taken(FileURL(home + "/IMG 1.jpg"));
  // IMG 1.jpg is not written to disk, only listed. The empty suffix starts counting at 1, finds
  // that name in the list and moves on to 2.
  const void* values[] = {taken.get()};
  CFHolder<CFArrayRef> avoid(CFArrayCreate(nullptr, values, 1, &kCFTypeArrayCallBacks));
  CFHolder<CFURLRef> unique(
      QVFileMgrCreateUniquePathName(folderURL.get(), CFSTR("IMG.jpg"), true, CFSTR(""), avoid.get()));
  EXPECT_EQ(Path(unique.get()), home + "/IMG 2.jpg");
}

TEST_F(UniqueNames, NamesThatAreNotSingleFileNamesAreRefused) {
  CFHolder<CFURLRef> folderURL(FileURL(home, true));
  // An empty name, the two dot names and names holding a slash give a null URL, so the result
  // cannot land outside the folder passed in.
  for (const char* bad : {"", ".", "..", "../escape.jpg", "a/b.jpg"}) {
    CFHolder<CFStringRef> name(BaseCreateString(bad));
    CFHolder<CFURLRef> unique(QVFileMgrCreateUniquePathName(folderURL.get(), name.get(), true, nullptr, nullptr));
    EXPECT_EQ(unique.get(), nullptr) << bad;
  }
}

TEST(FilePaths, PartialPathsAppendFolderComponentsAndRefuseParentSteps) {
  CFHolder<CFURLRef> base(FileURL("/base", true));
  CFHolder<CFURLRef> two(QVFileMgrCreatePathAppendingPartialPath(base.get(), CFSTR("Zelk/Common 2023")));
  EXPECT_EQ(Path(two.get()), "/base/Zelk/Common 2023");
  EXPECT_TRUE(CFURLHasDirectoryPath(two.get()));
  // Empty and "." components are passed over, so "a//./b/" adds just a and b.
  CFHolder<CFURLRef> skipped(QVFileMgrCreatePathAppendingPartialPath(base.get(), CFSTR("a//./b/")));
  EXPECT_EQ(Path(skipped.get()), "/base/a/b");
  // Followed step by step, this path would go from /base/a up to /base, then to the root, then
  // into etc. The whole call yields null instead of a shortened path.
  CFHolder<CFURLRef> escape(QVFileMgrCreatePathAppendingPartialPath(base.get(), CFSTR("a/../../etc")));
  EXPECT_EQ(escape.get(), nullptr);
  CFHolder<CFURLRef> file(FileURL("/base/old.txt"));
  CFHolder<CFURLRef> renamed(QVFileMgrCreateCopyReplacingLastPathComponent(file.get(), CFSTR("new.txt"), false));
  EXPECT_EQ(Path(renamed.get()), "/base/new.txt");
  CFHolder<CFURLRef> refused(QVFileMgrCreateCopyReplacingLastPathComponent(file.get(), CFSTR(".."), false));
  EXPECT_EQ(refused.get(), nullptr);
}

TEST(FilePaths, PathConversions) {
  CFHolder<CFURLRef> url(QVFileMgrCreateFileSystemRepresentation("/tmp/Été file.txt", false));
  CFHolder<CFStringRef> path(QVFileMgrGetFileSystemRepresentationCopy(url.get()));
  EXPECT_EQ(Text(path.get()), "/tmp/Été file.txt");
  // This copy and the UniChar one below are heap blocks that the caller gives back with free, not
  // with CFRelease.
  char* utf8 = QVFileMgrGetFileSystemRepresentationUTF8Copy(url.get());
  EXPECT_STREQ(utf8, "/tmp/Été file.txt");
  free(utf8);
  UniChar* units = QVFileMgrGetFileSystemRepresentationUnicharCopy(url.get());
  ASSERT_NE(units, nullptr);
  // The block carries no length of its own, so the count of UTF-16 units comes from the string.
  // The unit just behind them must be the zero terminator.
  CFHolder<CFStringRef> back(CFStringCreateWithCharacters(nullptr, units, CFStringGetLength(path.get())));
  EXPECT_EQ(Text(back.get()), "/tmp/Été file.txt");
  EXPECT_EQ(units[CFStringGetLength(path.get())], 0);
  free(units);
  // A path of 1024 bytes does not fit the 1024-byte buffer with its terminator.
  std::string longPath = "/" + std::string(1023, 'a');
  CFHolder<CFURLRef> longURL(FileURL(longPath));
  // A path that does not fit yields null, never a cut path that could name another file.
  CFHolder<CFStringRef> none(QVFileMgrGetFileSystemRepresentationCopy(longURL.get()));
  EXPECT_EQ(none.get(), nullptr);
  EXPECT_EQ(QVFileMgrGetFileSystemRepresentationCopy(nullptr), nullptr);
  // The length of 3 does not matter when there are no characters to read.
  EXPECT_EQ(QVFileMgrCreateFileSystemRepresentationFromUnichar(nullptr, 3, false), nullptr);
  EXPECT_EQ(Text(QVFileMgrGetPathSeparator()), "/");
}

}  // namespace
