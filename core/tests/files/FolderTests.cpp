// Special folders under a temporary ZELK_HOME, folder creation with its permissions, and
// the folder listings.
#include <CoreFoundation/CFArray.h>

#include <optional>
#include <string>

#include "BaseFileCopy.h"
#include "BaseFolders.h"
#include "CBaseFile.h"
#include "FileTestSupport.h"
#include "QVFileMgr.h"

using namespace filetest;

namespace {

// Calls the QVFileMgr and BaseFolders functions and compares what they return with paths, modes
// and files on the real disk. Most tests build on a temporary ZELK_HOME, so expected paths start
// from home; the one that runs without it switches environment variables for the whole process and
// has to put them back before it ends. Results arrive through the out() of a CFHolder, which owns
// them, and are turned into std::string by Path or Text before they are compared.
class Folders : public TempHome {
 protected:
  // Expects status 0 even for a type that has no folder. The URL then stays null and the caller
  // compares the returned text with "<null>", so a failed call and an absent folder show up as
  // different failures.
  std::string Folder(QVFolderType type, const char* relative = nullptr) {
    CFHolder<CFStringRef> rel(relative ? BaseCreateString(relative) : nullptr);
    CFHolder<CFURLRef> url;
    EXPECT_EQ(QVFileMgrGetFolderPathCopy(nullptr, type, rel.get(), url.out()), 0);
    // CFURLHasDirectoryPath needs a real URL, so an absent folder skips this check.
    if (url.get()) {
      EXPECT_TRUE(CFURLHasDirectoryPath(url.get()));
    }
    return Path(url.get());
  }
};

TEST_F(Folders, EveryUserFolderLiesUnderZelkHome) {
  setenv("XDG_DATA_HOME", "/elsewhere/data", 1);  // ignored while ZELK_HOME is set
  const std::pair<QVFolderType, std::string> cases[] = {
      {kQVFolderApplicationSupport, home + "/.local/share"},
      {kQVFolderSharedApplicationSupport, home + "/.local/share/zelk-shared"},
      {kQVFolderSharedApplicationSupport2, home + "/.local/share/zelk-shared"},
      {kQVFolderPictures, home + "/Pictures"},
      {kQVFolderDocuments, home + "/Documents"},
      {kQVFolderApplications, home + "/opt"},
      {kQVFolderSystemApplications, home + "/usr/lib"},
      {kQVFolderTemporary, home + "/tmp"},
      {kQVFolderHome, home},
      {kQVFolderHostPlugIns, home + "/.local/share/zelk-shared/Adobe/Plug-Ins/CC"},
      {kQVFolderConfigHome, home + "/.config"},
      {kQVFolderRuntime, home + "/.run"},
  };
  // The type is printed on failure because the loop gives every row the same line number.
  for (const auto& c : cases) EXPECT_EQ(Folder(c.first), c.second) << c.first;
  EXPECT_EQ(Folder(kQVFolderApplicationSupport, "Zelk/Zelk Layers 2023"), home + "/.local/share/Zelk/Zelk Layers 2023");
  EXPECT_EQ(BaseFoldersGetPath(BaseFolderKind::kConfigHome), home + "/.config");
  EXPECT_EQ(BaseFoldersGetPath(BaseFolderKind::kCacheHome), home + "/.cache");
  EXPECT_EQ(BaseFoldersGetPath(BaseFolderKind::kTrash), home + "/.local/share/Trash");
  // The environment belongs to the process, so a value left here would reach the tests that run
  // later.
  unsetenv("XDG_DATA_HOME");
}

TEST_F(Folders, TypesWithoutFolderGiveNullEvenWithARelativePath) {
  // The relative path must not be joined to an absent base, which would give a path such as
  // "/a/b".
  for (QVFolderType type : {3, 5, 10, 13, 99}) EXPECT_EQ(Folder(type, "a/b"), "<null>") << type;
  // From .local/share, "a/.." comes back to the base and the two further ".." climb to .local and
  // then to home. The result would still lie inside ZELK_HOME, but leaving the base folder is
  // enough to be refused.
  EXPECT_EQ(Folder(kQVFolderApplicationSupport, "a/../../.."), "<null>");
  EXPECT_EQ(QVFileMgrGetFolderPathCopy(nullptr, 0, nullptr, nullptr), kQVResultBadParam);
}

TEST_F(Folders, TemporaryAndRuntimeFoldersArePrivate) {
  // The whole mode is compared, so a single group or other bit fails the test.
  for (QVFolderType type : {kQVFolderTemporary, kQVFolderRuntime}) EXPECT_EQ(Mode(Folder(type)), 0700u) << type;
}

TEST_F(Folders, UserDirsAreTakenOnlyInsideZelkHome) {
  MakeDir(".config");
  // $HOME in this file stands for the temporary home, so Bilder is accepted. /etc lies outside it,
  // and Documents falls back to its default name.
  WriteFile(home + "/.config/user-dirs.dirs",
            "# written by xdg-user-dirs-update\n"
            "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n"
            "XDG_DOCUMENTS_DIR=\"/etc\"\n");
  EXPECT_EQ(Folder(kQVFolderPictures), home + "/Bilder");
  EXPECT_EQ(Folder(kQVFolderDocuments), home + "/Documents");
}

TEST_F(Folders, CreateDirectoryMakesPrivateFoldersInTheDataHomeOnly) {
  std::string data = Folder(kQVFolderApplicationSupport, "Zelk/Zelk Layers 2023/Profiles");
  CFHolder<CFURLRef> dataURL(FileURL(data, true));
  // One call makes the whole chain. The checks on share, Zelk and the last folder show that the
  // parents get 0700 too, not just the leaf.
  EXPECT_EQ(QVFileMgrCreateDirectory(dataURL.get()), 0);
  EXPECT_EQ(Mode(home + "/.local/share"), 0700u);
  EXPECT_EQ(Mode(home + "/.local/share/Zelk"), 0700u);
  EXPECT_EQ(Mode(data), 0700u);
  std::string shared = Folder(kQVFolderSharedApplicationSupport, "Zelk/Common 2023/Profiles");
  CFHolder<CFURLRef> sharedURL(FileURL(shared, true));
  EXPECT_EQ(QVFileMgrCreateDirectory(sharedURL.get()), 0);
  EXPECT_EQ(Mode(shared), 0700u);
  EXPECT_EQ(QVFileMgrCreateDirectory(sharedURL.get()), 0);  // existing: fine

  // Pictures lies outside the data home, so the usual rule applies here: 0777 less the umask, for
  // example 0755 with a umask of 022.
  std::string user = home + "/Pictures/Zelk Samples/2023";
  CFHolder<CFURLRef> userURL(FileURL(user, true));
  EXPECT_EQ(QVFileMgrCreateDirectory(userURL.get()), 0);
  // umask can be read only by setting it, so the old value is put back at once.
  mode_t mask = umask(0);
  umask(mask);
  EXPECT_EQ(Mode(user), 0777u & ~mask);
  // A null URL counts as nothing to do and gives 0, not an error.
  EXPECT_EQ(QVFileMgrCreateDirectory(nullptr), 0);
  EXPECT_TRUE(QVFileMgrIsDir(userURL.get()));
}

TEST_F(Folders, ListingSkipsHiddenEntriesFiltersAndSortsByName) {
  std::string dir = MakeDir("list");
  // Six of these files are visible; with the folder c.jpg made below, the unfiltered listing has 7
  // entries.
  for (const char* n : {"IMG10.jpg", "img2.JPG", "b.tif", ".hidden.jpg", "noext", "e.jpg", "é.jpg"})
    WriteFile(dir + "/" + n, "x");
  MakeDir("list/c.jpg");
  CFHolder<CFURLRef> dirURL(FileURL(dir, true));

  CFHolder<CFArrayRef> all;
  EXPECT_EQ(QVFileMgrGetFolderContentsCopy(dirURL.get(), nullptr, kQVFileSortByName, all.out()), 0);
  std::vector<std::string> names;
  for (CFIndex i = 0; i < CFArrayGetCount(all.get()); ++i) {
    // The array holds plain CBaseFile pointers, borrowed from it, so they are not released here
    // and are valid only while the array lives.
    auto* f = static_cast<const CBaseFile*>(CFArrayGetValueAtIndex(all.get(), i));
    names.push_back(Text(f->GetName()));
    EXPECT_NE(f->GetModDate(), nullptr);
  }
  // ASSERT stops the test here, since the indexes below would read past the end of a shorter list.
  ASSERT_EQ(names.size(), 7u);
  EXPECT_EQ(names[0], "b.tif");
  EXPECT_EQ(names[1], "c.jpg");
  // 'e' and 'é' sort next to each other, numbers by value.
  EXPECT_TRUE((names[2] == "e.jpg" && names[3] == "é.jpg") || (names[2] == "é.jpg" && names[3] == "e.jpg"));
  // 2 comes before 10 and case is ignored; a plain byte comparison would put IMG10.jpg first.
  EXPECT_EQ(names[4], "img2.JPG");
  EXPECT_EQ(names[5], "IMG10.jpg");
  EXPECT_EQ(names[6], "noext");

  // The filter takes extensions without a dot and ignores case: "JPG" also matches e.jpg.
  const void* exts[] = {CFSTR("JPG")};
  CFHolder<CFArrayRef> filter(CFArrayCreate(nullptr, exts, 1, &kCFTypeArrayCallBacks));
  CFHolder<CFArrayRef> paths;
  // The same sort flag gives another order for paths than for file objects: 'I' (0x49) comes
  // before 'c' (0x63), and the first UTF-8 byte of 'é' (0xC3) puts it last.
  EXPECT_EQ(QVFileMgrGetFolderPathsCopy(dirURL.get(), filter.get(), kQVFileSortByName, paths.out()), 0);
  std::vector<std::string> got;
  for (CFIndex i = 0; i < CFArrayGetCount(paths.get()); ++i)
    got.push_back(Text(static_cast<CFStringRef>(CFArrayGetValueAtIndex(paths.get(), i))));
  // Plain case-sensitive order of whole paths; the folder c.jpg matches the filter too.
  std::vector<std::string> want = {dir + "/IMG10.jpg", dir + "/c.jpg", dir + "/e.jpg", dir + "/img2.JPG",
                                   dir + "/é.jpg"};
  EXPECT_EQ(got, want);

  CFHolder<CFURLRef> missing(FileURL(home + "/missing", true));
  CFHolder<CFArrayRef> empty;
  // A failed listing still hands out an empty array, so a caller can count it without a null
  // check.
  EXPECT_EQ(QVFileMgrGetFolderContentsCopy(missing.get(), nullptr, 0, empty.out()), ENOENT);
  ASSERT_NE(empty.get(), nullptr);
  EXPECT_EQ(CFArrayGetCount(empty.get()), 0);
}

}  // namespace

namespace {

TEST(FoldersWithoutZelkHome, XDGVariablesCountOnlyWhenAbsolute) {
  // mkdtemp writes the final name over the X's, so this must be a writable array and not a pointer
  // to a literal.
  char pattern[] = "/tmp/zelk-xdg-test-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  std::string fakeHome = pattern;
  // The values are copied because a later setenv or unsetenv may invalidate the pointer from
  // getenv.
  std::string oldHome = getenv("HOME") ? getenv("HOME") : "";
  // The optional tells an unset variable from one set to empty, so an unset ZELK_HOME is not
  // brought back as "".
  const std::optional<std::string> oldZelkHome =
      getenv("ZELK_HOME") ? std::optional<std::string>(getenv("ZELK_HOME")) : std::nullopt;
  // While ZELK_HOME is set it overrides the XDG variables, so it must go before the lookups below.
  unsetenv("ZELK_HOME");
  setenv("HOME", fakeHome.c_str(), 1);
  setenv("XDG_DATA_HOME", (fakeHome + "/data").c_str(), 1);
  setenv("XDG_CONFIG_HOME", "relative/config", 1);
  EXPECT_EQ(BaseFoldersGetPath(BaseFolderKind::kDataHome), fakeHome + "/data");
  EXPECT_EQ(BaseFoldersGetPath(BaseFolderKind::kSharedData), fakeHome + "/data/zelk-shared");
  EXPECT_EQ(BaseFoldersGetPath(BaseFolderKind::kConfigHome), fakeHome + "/.config");
  // Without ZELK_HOME this is the system's own /opt; with it, the folder is home + "/opt".
  EXPECT_EQ(BaseFoldersGetPath(BaseFolderKind::kApplications), "/opt");
  CFHolder<CFURLRef> pictures;
  QVFileMgrGetFolderPathCopy(nullptr, kQVFolderPictures, nullptr, pictures.out());
  EXPECT_EQ(Path(pictures.get()), fakeHome + "/Pictures");
  unsetenv("XDG_DATA_HOME");
  unsetenv("XDG_CONFIG_HOME");
  setenv("HOME", oldHome.c_str(), 1);
  // What runs after this in the process keeps to the test's home, never the real one.
  if (oldZelkHome) setenv("ZELK_HOME", oldZelkHome->c_str(), 1);
  BaseRemoveItem(fakeHome);
}

TEST(FoldersOfBundles, MainBundleFoldersAndUnknownIdentifiers) {
  CFHolder<CFURLRef> resources, parent, unknown;
  EXPECT_EQ(QVFileMgrGetFolderPathCopy(nullptr, kQVFolderResources, nullptr, resources.out()), 0);
  EXPECT_NE(resources.get(), nullptr);
  EXPECT_EQ(QVFileMgrGetFolderPathCopy(nullptr, kQVFolderMainBundleParent, nullptr, parent.out()), 0);
  ASSERT_NE(parent.get(), nullptr);
  std::string executableFolder = Path(resources.get());
  // rfind with position 0 is a prefix test. The added slash keeps a parent "/a/b" from matching
  // "/a/bc".
  EXPECT_EQ(executableFolder.rfind(Path(parent.get()) + "/", 0), 0u) << executableFolder;
  // An unknown bundle identifier is no error: the status is 0 and the URL stays null.
  EXPECT_EQ(QVFileMgrGetFolderPathCopy(CFSTR("com.example.no.such.bundle"), kQVFolderPrivateFrameworks, nullptr,
                                       unknown.out()),
            0);
  EXPECT_EQ(unknown.get(), nullptr);
}

class BundleVersions : public TempHome {
 protected:
  // Returns a URL the caller owns. The entries go into the dictionary unescaped, so they must be
  // well-formed XML, and each folder level is made in turn because mkdir makes only one.
  CFURLRef Bundle(const std::string& name, const std::string& entries) {
    MakeDir(name);
    MakeDir(name + "/Contents");
    Make(name + "/Contents/Info.plist",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" + entries + "</dict></plist>\n");
    return FileURL(home + "/" + name, true);
  }
};

TEST_F(BundleVersions, NumericShortAndTextVersions) {
  struct Case {
    const char* entries;
    _QVVersionInfo want;
  };
  // CFBundleVersion serves when the short string is absent, leading text such as "Beta " is
  // skipped, and a missing third number reads as 0.
  const Case cases[] = {
      {"<key>CFBundleShortVersionString</key><string>3.10.2</string>", {3, 10, 2}},
      {"<key>CFBundleVersion</key><string>17.2.1</string>", {17, 2, 1}},
      {"<key>CFBundleShortVersionString</key><string>Beta 4.1</string>", {4, 1, 0}},
      {"<key>CFBundleShortVersionString</key><string>0.9</string>", {0, 0, 0}},
  };
  int n = 0;
  for (const Case& c : cases) {
    // Each case gets its own bundle, B0.app, B1.app and so on, so none can read the plist of
    // another.
    CFHolder<CFURLRef> url(Bundle("B" + std::to_string(n++) + ".app",
                                  std::string("<key>CFBundleName</key><string>Zelk Layers</string>") + c.entries));
    CFHolder<CFStringRef> name;
    // Starting from -1 shows up a field that the call leaves unwritten.
    _QVVersionInfo v{-1, -1, -1};
    EXPECT_EQ(QVFileMgrGetFileVersionInfoCopy(url.get(), name.out(), &v), 0);
    EXPECT_EQ(Text(name.get()), "Zelk Layers");
    EXPECT_EQ(v.major, c.want.major) << c.entries;
    EXPECT_EQ(v.minor, c.want.minor) << c.entries;
    EXPECT_EQ(v.patch, c.want.patch) << c.entries;
  }
  CFHolder<CFURLRef> missing(FileURL(home + "/none.app", true));
  CFHolder<CFStringRef> name;
  _QVVersionInfo v;
  EXPECT_EQ(QVFileMgrGetFileVersionInfoCopy(missing.get(), name.out(), &v), -1);
}

}  // namespace
