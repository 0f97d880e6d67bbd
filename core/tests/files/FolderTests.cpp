// Special folders under a temporary ZELK_HOME, folder creation with its permissions, and
// the folder listings.
#include <CoreFoundation/CFArray.h>

#include "BaseFolders.h"
#include "CBaseFile.h"
#include "FileTestSupport.h"
#include "QVFileMgr.h"

using namespace filetest;

namespace {

class Folders : public TempHome {
 protected:
  std::string Folder(QVFolderType type, const char* relative = nullptr) {
    Owned<CFStringRef> rel(relative ? CF(relative) : nullptr);
    Owned<CFURLRef> url;
    EXPECT_EQ(QVFileMgrGetFolderPathCopy(nullptr, type, rel.get(), url.out()), 0);
    if (url.get()) EXPECT_TRUE(CFURLHasDirectoryPath(url.get()));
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
  };
  for (const auto& c : cases) EXPECT_EQ(Folder(c.first), c.second) << c.first;
  EXPECT_EQ(Folder(kQVFolderApplicationSupport, "Zelk/Zelk Layers 2023"), home + "/.local/share/Zelk/Zelk Layers 2023");
  EXPECT_EQ(BaseFoldersGetPath(BaseFolderKind::kConfigHome), home + "/.config");
  EXPECT_EQ(BaseFoldersGetPath(BaseFolderKind::kCacheHome), home + "/.cache");
  EXPECT_EQ(BaseFoldersGetPath(BaseFolderKind::kTrash), home + "/.local/share/Trash");
  unsetenv("XDG_DATA_HOME");
}

TEST_F(Folders, TypesWithoutFolderGiveNullEvenWithARelativePath) {
  for (QVFolderType type : {3, 5, 10, 13, 99}) EXPECT_EQ(Folder(type, "a/b"), "<null>") << type;
  EXPECT_EQ(Folder(kQVFolderApplicationSupport, "a/../../.."), "<null>");
  EXPECT_EQ(QVFileMgrGetFolderPathCopy(nullptr, 0, nullptr, nullptr), kQVResultBadParam);
}

TEST_F(Folders, TemporaryFolderIsPrivate) {
  std::string temp = Folder(kQVFolderTemporary);
  EXPECT_EQ(Mode(temp), 0700u);
}

TEST_F(Folders, UserDirsAreTakenOnlyInsideZelkHome) {
  MakeDir(".config");
  WriteText(home + "/.config/user-dirs.dirs",
            "# written by xdg-user-dirs-update\n"
            "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n"
            "XDG_DOCUMENTS_DIR=\"/etc\"\n");
  EXPECT_EQ(Folder(kQVFolderPictures), home + "/Bilder");
  EXPECT_EQ(Folder(kQVFolderDocuments), home + "/Documents");
}

TEST_F(Folders, CreateDirectoryMakesPrivateFoldersInTheDataHomeOnly) {
  std::string data = Folder(kQVFolderApplicationSupport, "Zelk/Zelk Layers 2023/Profiles");
  Owned<CFURLRef> dataURL(URL(data, true));
  EXPECT_EQ(QVFileMgrCreateDirectory(dataURL.get()), 0);
  EXPECT_EQ(Mode(home + "/.local/share"), 0700u);
  EXPECT_EQ(Mode(home + "/.local/share/Zelk"), 0700u);
  EXPECT_EQ(Mode(data), 0700u);
  std::string shared = Folder(kQVFolderSharedApplicationSupport, "Zelk/Common 2023/Profiles");
  Owned<CFURLRef> sharedURL(URL(shared, true));
  EXPECT_EQ(QVFileMgrCreateDirectory(sharedURL.get()), 0);
  EXPECT_EQ(Mode(shared), 0700u);
  EXPECT_EQ(QVFileMgrCreateDirectory(sharedURL.get()), 0);  // existing: fine

  std::string user = home + "/Pictures/Zelk Samples/2023";
  Owned<CFURLRef> userURL(URL(user, true));
  EXPECT_EQ(QVFileMgrCreateDirectory(userURL.get()), 0);
  mode_t mask = umask(0);
  umask(mask);
  EXPECT_EQ(Mode(user), 0777u & ~mask);
  EXPECT_EQ(QVFileMgrCreateDirectory(nullptr), 0);
  EXPECT_TRUE(QVFileMgrIsDir(userURL.get()));
}

TEST_F(Folders, ListingSkipsHiddenEntriesFiltersAndSortsByName) {
  std::string dir = MakeDir("list");
  for (const char* n : {"IMG10.jpg", "img2.JPG", "b.tif", ".hidden.jpg", "noext", "e.jpg", "é.jpg"})
    WriteText(dir + "/" + n, "x");
  MakeDir("list/c.jpg");
  Owned<CFURLRef> dirURL(URL(dir, true));

  Owned<CFArrayRef> all;
  EXPECT_EQ(QVFileMgrGetFolderContentsCopy(dirURL.get(), nullptr, kQVFileSortByName, all.out()), 0);
  std::vector<std::string> names;
  for (CFIndex i = 0; i < CFArrayGetCount(all.get()); ++i) {
    auto* f = static_cast<const CBaseFile*>(CFArrayGetValueAtIndex(all.get(), i));
    names.push_back(Str(f->GetName()));
    EXPECT_NE(f->GetModDate(), nullptr);
  }
  ASSERT_EQ(names.size(), 7u);
  EXPECT_EQ(names[0], "b.tif");
  EXPECT_EQ(names[1], "c.jpg");
  // 'e' and 'é' sort next to each other, numbers by value.
  EXPECT_TRUE((names[2] == "e.jpg" && names[3] == "é.jpg") || (names[2] == "é.jpg" && names[3] == "e.jpg"));
  EXPECT_EQ(names[4], "img2.JPG");
  EXPECT_EQ(names[5], "IMG10.jpg");
  EXPECT_EQ(names[6], "noext");

  const void* exts[] = {CFSTR("JPG")};
  Owned<CFArrayRef> filter(CFArrayCreate(nullptr, exts, 1, &kCFTypeArrayCallBacks));
  Owned<CFArrayRef> paths;
  EXPECT_EQ(QVFileMgrGetFolderPathsCopy(dirURL.get(), filter.get(), kQVFileSortByName, paths.out()), 0);
  std::vector<std::string> got;
  for (CFIndex i = 0; i < CFArrayGetCount(paths.get()); ++i)
    got.push_back(Str(static_cast<CFStringRef>(CFArrayGetValueAtIndex(paths.get(), i))));
  // Plain case-sensitive order of whole paths; the folder c.jpg matches the filter too.
  std::vector<std::string> want = {dir + "/IMG10.jpg", dir + "/c.jpg", dir + "/e.jpg", dir + "/img2.JPG",
                                   dir + "/é.jpg"};
  EXPECT_EQ(got, want);

  Owned<CFURLRef> missing(URL(home + "/missing", true));
  Owned<CFArrayRef> empty;
  EXPECT_EQ(QVFileMgrGetFolderContentsCopy(missing.get(), nullptr, 0, empty.out()), ENOENT);
  ASSERT_NE(empty.get(), nullptr);
  EXPECT_EQ(CFArrayGetCount(empty.get()), 0);
}

}  // namespace
