// Paths, path filters and the well-known folders: the parts of a path, whole-component prefix
// and containment, file kinds, and folders that stay under ZELK_HOME.
#include <gtest/gtest.h>

#include <QFile>

#include "QVProduct.h"
#include "QVProductNames.h"
#include "QVQtPath.h"
#include "QVQtPathFilter.h"
#include "QVQtPathUtils.h"
#include "ZelkTestSupport.h"

namespace {

TEST(QtPath, Parts) {
  struct Row {
    const char* path;
    bool folder;
    const char* filename;
    const char* baseName;
    const char* suffix;
    const char* pathOnly;
  };
  // The suffix is what follows the last dot, in the case given. A folder has none: "Extras 2023.1"
  // keeps its dot in the base name. The root is its own file name and its own parent.
  const Row rows[] = {
      {"/a/b/photo.tar.NEF", false, "photo.tar.NEF", "photo.tar", "NEF", "/a/b"},
      {"/a/b/noext", false, "noext", "noext", "", "/a/b"},
      {"/a/Extras 2023.1", true, "Extras 2023.1", "Extras 2023.1", "", "/a"},
      {"/top.jpg", false, "top.jpg", "top", "jpg", "/"},
      {"/", true, "/", "/", "", "/"},
  };
  for (const Row& row : rows) {
    QVQtPath path(row.path, row.folder);
    EXPECT_EQ(path.filename(), row.filename) << row.path;
    EXPECT_EQ(path.baseName(), row.baseName) << row.path;
    EXPECT_EQ(path.suffix(), row.suffix) << row.path;
    EXPECT_EQ(path.pathOnly().path(), row.pathOnly) << row.path;
    EXPECT_TRUE(path.pathOnly().isFolder()) << row.path;
  }
  // An empty path has no parent, and must not turn into the root.
  EXPECT_TRUE(QVQtPath().pathOnly().isEmpty());
}

TEST(QtPath, CleanedTextKeepsAListingsDotEntries) {
  struct Row {
    const char* given;
    const char* stored;
  };
  // Doubled slashes, a trailing slash and dot entries inside the path are resolved, but a last "."
  // or ".." stays. So "/a/./b/.." loses only its inner dot and does not become "/a".
  const Row rows[] = {{"/a//b/./c/", "/a/b/c"},
                      {"/a/b/../c", "/a/c"},
                      {"/a/b/.", "/a/b/."},
                      {"/a/b/..", "/a/b/.."},
                      {"/a/./b/..", "/a/b/.."},
                      {"/.", "/."},
                      {"/", "/"}};
  for (const Row& row : rows) EXPECT_EQ(QVQtPath(row.given, true).path(), row.stored) << row.given;
}

TEST(QtPath, AppendAndUrl) {
  QVQtPath path("/a", true);
  // append() changes the path itself and returns it for chaining; the last part added decides
  // whether the whole is a folder.
  path.append("b/c", true).append("d.png", false);
  EXPECT_EQ(path.path(), "/a/b/c/d.png");
  EXPECT_FALSE(path.isFolder());
  // The root already ends in a slash, so a plain join would give "//x".
  EXPECT_EQ(QVQtPath("/", true).append("x", true).path(), "/x");
  // The space and the '#' must survive the trip through a URL; parsed as URL text, "#d.jpg" would
  // be cut off as a fragment.
  EXPECT_EQ(QVQtPath("/a b/c#d.jpg").makeQUrl().toLocalFile(), "/a b/c#d.jpg");
  EXPECT_TRUE(QVQtPath().makeQUrl().isEmpty());
}

TEST(QtPath, PrefixAndContainmentCompareWholeComponents) {
  struct Row {
    const char* path;
    const char* root;
    bool startsWith;
  };
  // A plain text prefix would wrongly accept "/a/Extras2" under "/a/Extras". The root needs care
  // the other way, since it ends in the separator already, and an empty root holds nothing
  // although every text starts with an empty one.
  const Row rows[] = {
      {"/a/Extras", "/a/Extras", true},
      {"/a/Extras/Borders/x.png", "/a/Extras", true},
      {"/a/Extras2", "/a/Extras", false},
      {"/a/Extras2/x.png", "/a/Extras", false},
      {"/a/Extras", "/a/Extras/Borders", false},
      {"/anything", "/", true},
      {"", "/a", false},
      {"/a", "", false},
  };
  for (const Row& row : rows) {
    QVQtPath path(row.path, true), root(row.root, true);
    EXPECT_EQ(path.startsWith(root), row.startsWith) << row.path << " / " << row.root;
    // Containment is the same question asked from the root's side, so one expected value serves
    // both calls.
    EXPECT_EQ(root.contains(path), row.startsWith) << row.path << " / " << row.root;
  }
  QVQtPath extras("/x/Extras/Borders/Small/frame.png");
  // Given a text instead of a path, contains() looks for one whole component equal to it: "Small"
  // is found, but neither "Small Town Borders" nor the shortened "Smal" matches.
  EXPECT_TRUE(extras.contains(QString("Small")));
  EXPECT_FALSE(QVQtPath("/x/Extras/Borders/Small Town Borders/frame.png").contains(QString("Small")));
  EXPECT_FALSE(extras.contains(QString("Smal")));
  EXPECT_FALSE(extras.contains(QString()));
}

TEST(QtPath, FileKinds) {
  struct Row {
    const char* path;
    bool raw, qvphoto, zelk, xmp;
  };
  // Suffixes are compared without regard to case, and a name that merely equals one, such as
  // "/p/nef", has no suffix and so no kind.
  const Row rows[] = {
      {"/p/a.NEF", true, false, false, false},     {"/p/a.dng", true, false, false, false},
      {"/p/a.cs16", true, false, false, false},    {"/p/a.jpg", false, false, false, false},
      {"/p/a.QVPhoto", false, true, false, false}, {"/p/a.zelk", false, false, true, false},
      {"/p/a.ZELKX", false, false, true, false},   {"/p/a.xmp", false, false, false, true},
      {"/p/nef", false, false, false, false},
  };
  for (const Row& row : rows) {
    QVQtPath path(row.path);
    EXPECT_EQ(path.isRawPhoto(), row.raw) << row.path;
    EXPECT_EQ(path.isQVPhoto(), row.qvphoto) << row.path;
    EXPECT_EQ(path.isZelk(), row.zelk) << row.path;
    EXPECT_EQ(path.isXMP(), row.xmp) << row.path;
  }
  // A folder is no raw photo, whatever its name ends in.
  EXPECT_FALSE(QVQtPath("/p/folder.nef", true).isRawPhoto());
}

TEST(QtPathFilter, ExtensionsAndVideo) {
  QVQtPathFilter filter;
  EXPECT_TRUE(filter.isSupported("JPG"));
  EXPECT_TRUE(filter.isSupported("mov"));
  EXPECT_FALSE(filter.isSupported("gif"));
  // Clearing drops the picture extensions only. Video is answered apart from the list: "MP4" stays
  // supported, yet extensions() below holds just "gif".
  filter.clearExtensions();
  EXPECT_FALSE(filter.isSupported("jpg"));
  EXPECT_TRUE(filter.isSupported("MP4"));
  // Extensions are stored in lower case, and isSupported() ignores the case of what it is asked.
  filter.addExtension("GIF");
  EXPECT_EQ(filter.extensions(), QStringList{"gif"});
  EXPECT_TRUE(filter.isSupported("gif"));
}

TEST(QtPathUtils, FoldersStayUnderTheHome) {
  // The temporary home must be in place before any folder is asked for, as the folders below are
  // expected under it.
  zelktest::TempHome home("zelk-paths");
  QString root = QString::fromStdString(home.Path());
  QVProductRef layers = QVProductGetProduct(kQVProductDovraLayers, nullptr);
  ASSERT_NE(layers, nullptr);
  const QVQtPath folders[] = {QVQtPathUtils::getUserAppDataPathForProduct(layers),
                              QVQtPathUtils::getSystemDataPathForProduct(layers),
                              QVQtPathUtils::getExtrasFolderPath(false, layers),
                              QVQtPathUtils::getUserExtrasFolderPath(false, layers), QVQtPathUtils::picturesPath()};
  for (const QVQtPath& folder : folders) {
    EXPECT_TRUE(folder.startsWith(QVQtPath(root, true))) << folder.path().toStdString();
    EXPECT_TRUE(folder.isFolder());
  }
  EXPECT_NE(QVQtPathUtils::getExtrasFolderPath(false, layers), QVQtPathUtils::getUserExtrasFolderPath(false, layers));
  EXPECT_TRUE(QVQtPathUtils::getSystemDataPathForProduct(nullptr).isEmpty());

  // This folder is never created: the location is taken as given, without a check that it exists.
  QVQtPath factory(root + "/Factory Content", true);
  QVQtPathUtils::setFactoryContentLocation(factory);
  EXPECT_EQ(QVQtPathUtils::getExtrasFolderPath(false, layers), factory);
  // The location is a static setting that would carry over into later tests; an empty path brings
  // the default folder back.
  QVQtPathUtils::setFactoryContentLocation(QVQtPath());
  EXPECT_NE(QVQtPathUtils::getExtrasFolderPath(false, layers), factory);
}

TEST(QtPathUtils, CreateCopyAndWritable) {
  zelktest::TempHome home("zelk-paths");
  QString root = QString::fromStdString(home.Path());
  QVQtPath folder(root + "/one/two", true);
  // Missing parents are made too: neither "one" nor "two" exists yet.
  EXPECT_EQ(QVQtPathUtils::createFolder(folder), 0);
  // The path object is older than the folder, so exists() has to ask the disk now.
  EXPECT_TRUE(folder.exists());
  EXPECT_TRUE(QVQtPathUtils::dirPathWriteable(folder));
  EXPECT_FALSE(QVQtPathUtils::dirPathWriteable(QVQtPath(root + "/missing", true)));
  EXPECT_EQ(QVQtPathUtils::createFolder(QVQtPath()), 1005);

  // The file goes into "one", which the createFolder() call above has made.
  zelktest::WriteFile(home.File("one/a.txt"), "bytes");
  QVQtPath source(root + "/one/a.txt"), copy(root + "/one/two/a.txt");
  EXPECT_EQ(QVQtPathUtils::copyFile(source, copy), 0);
  EXPECT_EQ(zelktest::ReadFile(copy.path().toStdString()), "bytes");
  // An existing file is not overwritten. Only failure is required here, not a particular code.
  EXPECT_NE(QVQtPathUtils::copyFile(source, copy), 0);  // the destination exists
  // The destination exists here too, but the empty source decides the result.
  EXPECT_EQ(QVQtPathUtils::copyFile(QVQtPath(), copy), 1005);
}

}  // namespace
