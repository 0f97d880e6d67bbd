// The batch's file tree over a generated folder: image files by extension (letter case kept),
// other files, hidden entries and links left out, a link loop not followed, subfolders only when
// asked (an empty one still an entry), the depth bound, an excluded destination, and the entry
// helpers (full names and paths, the first file, names looked up), a list of files grouped by folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

#include "HMBatchEntry.h"
#include "HMBatchFileLoader.h"
#include "SupportedImageTypes.h"

namespace {

// Builds a small real folder on disk for each test and compares the loader's entry tree with it,
// in order. SetUp lays out images, other files, hidden entries and two links; Touch makes each
// file and Names flattens one level of the tree into strings. The loader is given its excluded
// folders before load, and its root and file count are read afterwards. Touch returns nothing
// because ASSERT macros need a void function, and a failed one leaves only Touch, not the test.
void Touch(const QString& path) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
  file.write("x");
}

// Keeps the order of the children and marks folders with a slash, so a comparison also catches a
// wrong order or a folder listed as a file.
QStringList Names(HMBatchEntry* folder) {
  QStringList names;
  for (HMBatchEntry* child : folder->children())
    names << (child->kind() == HMBatchEntry::kFolder ? child->name() + "/" : child->fullName());
  return names;
}

// The test framework makes a new fixture for each test, so each has its own temporary folder,
// removed when the fixture goes.
class BatchTree : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { SupportedImageTypes::instance(); }
  void SetUp() override {
    ASSERT_TRUE(fDir.isValid());
    fRoot = fDir.path() + "/shoot";
    ASSERT_TRUE(QDir().mkpath(fRoot + "/day2/deeper"));
    ASSERT_TRUE(QDir().mkpath(fRoot + "/empty"));
    ASSERT_TRUE(QDir().mkpath(fRoot + "/.cache"));
    Touch(fRoot + "/a.JPG");
    Touch(fRoot + "/b.txt");
    Touch(fRoot + "/c");
    Touch(fRoot + "/.hidden.jpg");
    Touch(fRoot + "/.cache/d.jpg");
    Touch(fRoot + "/day2/e.tif");
    Touch(fRoot + "/day2/deeper/f.png");
    // The link leads to a real image and has an image extension, so only its being a link can keep
    // it out of the lists.
    ASSERT_EQ(::symlink((fRoot + "/a.JPG").toUtf8().constData(), (fRoot + "/link.jpg").toUtf8().constData()), 0);
    // Points from day2 back to the root: followed, it would lead through day2/loop/day2/loop
    // without end.
    ASSERT_EQ(::symlink(fRoot.toUtf8().constData(), (fRoot + "/day2/loop").toUtf8().constData()), 0);
  }
  QTemporaryDir fDir;
  QString fRoot;
};

TEST_F(BatchTree, OneFolderWithAndWithoutItsSubfolders) {
  HMBatchFileLoader flat;
  ASSERT_EQ(flat.load(QVQtPath(fRoot, true), false), 0);
  EXPECT_EQ(Names(flat.root()), QStringList{"a.JPG"});
  EXPECT_EQ(flat.fileCount(), 1);
  HMBatchEntry* a = flat.root()->children().first();
  EXPECT_EQ(a->name(), "a");
  EXPECT_EQ(a->extension(), "JPG");
  EXPECT_EQ(a->fullPath().path(), fRoot + "/a.JPG");
  HMBatchFileLoader deep;
  ASSERT_EQ(deep.load(QVQtPath(fRoot, true), true), 0);
  EXPECT_EQ(Names(deep.root()), (QStringList{"a.JPG", "day2/", "empty/"}));
  HMBatchEntry* day2 = deep.root()->entryWithName("day2");
  ASSERT_NE(day2, nullptr);
  // Files come before subfolders: "deeper" would sort ahead of "e.tif" by name alone.
  EXPECT_EQ(Names(day2), (QStringList{"e.tif", "deeper/"})) << "the loop link is not followed";
  // One image on each level: a.JPG, day2/e.tif and day2/deeper/f.png.
  EXPECT_EQ(deep.fileCount(), 3);
  EXPECT_EQ(deep.root()->firstFile(), deep.root()->children().first());
  EXPECT_EQ(deep.root()->entryWithName("a.jpg"), nullptr) << "letter case counts";
}

TEST_F(BatchTree, TheDestinationInsideIsNotListedAndMissingFolders) {
  HMBatchFileLoader loader;
  // Exclusion goes by full path and takes the whole branch, so day2 is missing as an entry too,
  // unlike a folder that is merely empty.
  loader.setExcludedFolders({fRoot + "/day2"});
  ASSERT_EQ(loader.load(QVQtPath(fRoot, true), true), 0);
  EXPECT_EQ(Names(loader.root()), (QStringList{"a.JPG", "empty/"}));
  HMBatchFileLoader none;
  EXPECT_EQ(none.load(QVQtPath(fRoot + "/gone", true), true), 1059);
  // A file given as the folder gets the same code as a missing folder; an empty path has its own,
  // 1005.
  EXPECT_EQ(none.load(QVQtPath(fRoot + "/a.JPG", true), true), 1059);
  EXPECT_EQ(none.load(QVQtPath(), true), 1005);
}

TEST_F(BatchTree, TheDepthIsBounded) {
  QString folder = fDir.path() + "/tower";
  // Makes levels 0 to kMaxDepth + 2, which is kMaxDepth + 3 nested folders with one photo each.
  for (int level = 0; level <= HMBatchFileLoader::kMaxDepth + 2; ++level) {
    ASSERT_TRUE(QDir().mkpath(folder));
    Touch(folder + "/p.jpg");
    folder += "/n";
  }
  HMBatchFileLoader loader;
  ASSERT_EQ(loader.load(QVQtPath(fDir.path() + "/tower", true), true), 0);
  // Levels 0 to kMaxDepth are read, the two deepest are not. The load still returns 0, so a
  // cut-off tree is not reported as an error.
  EXPECT_EQ(loader.fileCount(), HMBatchFileLoader::kMaxDepth + 1);
}

TEST_F(BatchTree, EntriesNamesAndAListOfFiles) {
  QVRef<HMBatchEntry> folder(new HMBatchEntry());
  folder->setKind(HMBatchEntry::kFolder);
  folder->setPath(QVQtPath("/in", true));
  QVRef<HMBatchEntry> empty(new HMBatchEntry());
  empty->setKind(HMBatchEntry::kFolder);
  folder->addChild(empty.get());
  QVRef<HMBatchEntry> photo(new HMBatchEntry());
  photo->setKind(HMBatchEntry::kFile);
  photo->setName("photo.tif");
  photo->setExtension("tif");
  folder->addChild(photo.get());
  folder->addChild(nullptr);
  EXPECT_EQ(photo->fullName(), "photo.tif") << "a name that ends with its extension keeps it";
  // The photo was never given a path; it is put together from its parent's path and its own full
  // name.
  EXPECT_EQ(photo->fullPath().path(), "/in/photo.tif");
  EXPECT_EQ(folder->firstFile(), photo.get()) << "past a folder without files";
  EXPECT_EQ(photo->parent(), folder.get());
  // Two files of two folders both named A: one entry A holding both.
  QDir().mkpath(fDir.path() + "/x/A");
  QDir().mkpath(fDir.path() + "/y/A");
  Touch(fDir.path() + "/x/A/1.jpg");
  Touch(fDir.path() + "/y/A/2.jpg");
  QVRef<QVPhotoLocation> one(new QVPhotoLocation(QVExploreKey(), QVQtPath(fDir.path() + "/x/A/1.jpg"), false));
  QVRef<QVPhotoLocation> two(new QVPhotoLocation(QVExploreKey(), QVQtPath(fDir.path() + "/y/A/2.jpg"), false));
  HMBatchFileLoader loader;
  // Grouping goes by the folder's last name only, so x/A and y/A fall into one entry. Its files
  // lie in different real folders, and no single folder path can serve both.
  ASSERT_EQ(loader.loadFilesFolders({one.get(), two.get()}, false), 0);
  EXPECT_EQ(loader.root()->kind(), HMBatchEntry::kListRoot);
  EXPECT_EQ(Names(loader.root()), QStringList{"A/"});
  EXPECT_EQ(Names(loader.root()->children().first()), (QStringList{"1.jpg", "2.jpg"}));
  HMBatchFileLoader nothing;
  // An empty list succeeds and still leaves a root, so the caller can walk it without a null
  // check.
  ASSERT_EQ(nothing.loadFilesFolders({}, false), 0);
  EXPECT_TRUE(nothing.root()->children().isEmpty());
}

}  // namespace
