// The browse utilities' paths and parsing as tables: which folders may become catalogued folders
// (and the box that says why not), which locations ask before they are added, the names folder
// listings hide, the first number of a text, and the error box's log title.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

#include "BRUtils.h"
#include "BrowseFixtures.h"
#include "HMSourcesModel.h"
#include "QVExploreAlbum.h"
#include "QVExploreService.h"
#include "ZarvoMessageBox.h"

namespace {

// Runs the BRUtils path, album and text helpers over rows of input and expected output, with a
// responder standing in for the user at message boxes. The fixture's responder adds each box to
// fBoxes as "title: text" and its default button to fDefaults, then returns fAnswer, so a test
// sets fAnswer before a call and reads the lists after it. The lists only grow, so tests that
// check them clear them between calls. The BrowseUtilsNames tests have no fixture; the one about
// errors installs and removes a responder of its own.
class BrowseUtilsPaths : public browsetest::ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    ZarvoMessageBox::setResponder([this](const ZarvoMessageBoxRecord& record) {
      fBoxes << record.title + ": " + record.text;
      fDefaults << record.defaultButton;
      return fAnswer;
    });
  }
  void TearDown() override {
    // Goes before the base teardown: the lambda holds this fixture's pointer and must not be
    // called once the fixture is gone.
    ZarvoMessageBox::setResponder({});
    ServicesTest::TearDown();
  }
  QStringList fBoxes;
  QStringList fDefaults;
  QString fAnswer = "OK";
};

TEST_F(BrowseUtilsPaths, WhichFoldersMayBeCatalogued) {
  const QString tree = qEnvironmentVariable("ZELK_HOME") + "/tree";
  ASSERT_TRUE(QDir().mkpath(tree + "/free"));
  ASSERT_TRUE(QDir().mkpath(tree + "/done"));
  QFile file(tree + "/note.txt");
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  // Registered before the rows run, so that tree/done is refused as existing in one row and
  // accepted in the last, where only the skip flag differs.
  ASSERT_TRUE(HMSourcesModel::instance()->addCatalog(QVQtPath(tree + "/done", true), EQVExploreCatalogPreviewPolicy(3)));
  QWidget parent;
  struct Row {
    const char* what;
    QWidget* parent;
    QString path;
    bool skip;
    bool valid;
    QString box;
  };
  // The first two rows are refused without a box even though the box flag is on: a missing parent
  // or an empty path fails silently. The others name the folder by its last part, as in
  // "note.txt", while the root and /mnt appear as full paths.
  const Row rows[] = {
      {"no parent", nullptr, tree + "/free", false, false, ""},
      {"empty path", &parent, "", false, false, ""},
      {"a free folder", &parent, tree + "/free", false, true, ""},
      {"a file", &parent, tree + "/note.txt", false, false,
       "Cannot Index Folder: note.txt cannot be added because it is not a folder."},
      {"gone", &parent, tree + "/gone", false, false,
       "Cannot Index Folder: gone cannot be added because it is not a folder."},
      {"the root", &parent, "/", false, false, "Cannot Index Folder: / cannot be added because it is a root volume."},
      {"a mount root", &parent, "/mnt", false, false,
       "Cannot Index Folder: /mnt cannot be added because it is a root volume."},
      {"catalogued already", &parent, tree + "/done", false, false,
       "Cannot add new Cataloged Folder: The Cataloged Folder could not be added because it already exists."},
      {"catalogued, check skipped", &parent, tree + "/done", true, true, ""},
  };
  for (const Row& row : rows) {
    // The row needs a real /mnt folder, since a path that does not exist is reported as not being
    // a folder, as the "gone" row shows.
    if (row.path == "/mnt" && !QFileInfo("/mnt").isDir()) continue;
    fBoxes.clear();
    EXPECT_EQ(BRUtils::isValidCatalogPath(row.parent, QVQtPath(row.path, true), row.skip, true), row.valid) << row.what;
    // Compares the whole list, so a second box for the same refusal fails as well as a missing
    // one.
    EXPECT_EQ(fBoxes, row.box.isEmpty() ? QStringList() : QStringList{row.box}) << row.what;
    fBoxes.clear();
    // Only silence is checked here; the result is dropped because the call above has covered it.
    BRUtils::isValidCatalogPath(row.parent, QVQtPath(row.path, true), row.skip, false);
    EXPECT_TRUE(fBoxes.isEmpty()) << row.what << ": no box without the flag";
  }
}

// The folders that are whole volumes (never catalogued, never trashed).
TEST_F(BrowseUtilsPaths, VolumeRoots) {
  // The /mnt row has no skip, unlike the catalogue test, so isVolumeRoot must answer true even
  // where that folder does not exist. An empty path is not a volume.
  const std::pair<QString, bool> rows[] = {{"/", true},
                                           {"/mnt", true},
                                           {QDir::homePath(), false},
                                           {qEnvironmentVariable("ZELK_HOME"), false},
                                           {fRoot, false},
                                           {"", false}};
  for (const auto& [path, volume] : rows) EXPECT_EQ(BRUtils::isVolumeRoot(QVQtPath(path, true)), volume) << path.toStdString();
}

TEST_F(BrowseUtilsPaths, SystemLocationsAskFirst) {
  const QString user = qEnvironmentVariable("USER");
  // "/home/" stands beside "/home" so that a trailing slash cannot get round the question.
  QStringList asking{"/", "/home", "/usr", "/var", "/opt", "/etc", "/mnt", QDir::homePath(), "/home/"};
  // Without a user name these would shrink to "/media/" and "/run/media/", which are other
  // folders.
  if (!user.isEmpty()) asking << "/media/" + user << "/run/media/" + user;
  for (const QString& path : asking) {
    fBoxes.clear();
    fDefaults.clear();
    // Each location is asked twice: "No" must give false and "Yes" true, so the result follows the
    // answer and not the path alone.
    fAnswer = "No";
    EXPECT_FALSE(BRUtils::warnAddCatalogTooBig(QVQtPath(path, true), nullptr)) << path.toStdString();
    // Stops the test here because first() below needs a list that is not empty.
    ASSERT_EQ(fBoxes.size(), 1) << path.toStdString();
    EXPECT_TRUE(fBoxes.first().startsWith("Cataloged Folder: Warning: The location you are adding to Cataloged Folders "
                                          "could result in decreased performance."));
    EXPECT_EQ(fDefaults.first(), "No");
    fAnswer = "Yes";
    EXPECT_TRUE(BRUtils::warnAddCatalogTooBig(QVQtPath(path, true), nullptr)) << path.toStdString();
  }
  // fAnswer is still "Yes" from the loop above, so a true result alone would prove nothing; the
  // empty fBoxes shows that no question was put. "/HOME" differs from "/home" by case, and the
  // other two lie below locations that do ask.
  for (const QString& path : {QString("/HOME"), QString("/usr/share"), QDir::homePath() + "/Pictures"}) {
    fBoxes.clear();
    EXPECT_TRUE(BRUtils::warnAddCatalogTooBig(QVQtPath(path, true), nullptr)) << path.toStdString();
    EXPECT_TRUE(fBoxes.isEmpty()) << path.toStdString();
  }
}

// Albums for the menus: natural order, case-insensitive ("album 2" before "Album 10").
TEST_F(BrowseUtilsPaths, AlbumsSortedByName) {
  // Added out of order on purpose. A plain character sort would put "Album 10" first and "Zoo"
  // before "album 2".
  for (const char* name : {"Album 10", "beach", "album 2", "Zoo"}) {
    auto* album = new QVExploreAlbum();
    album->setName(QString::fromUtf8(name));
    ASSERT_EQ(QVExploreService::sharedInstance()->update(album, 0, QStringLiteral("test")), 0);
    album->Release();
  }
  std::vector<QVExploreAlbum*> albums;
  ASSERT_EQ(BRUtils::getAllAlbumsSorted(albums), 0);
  QStringList names;
  for (QVExploreAlbum* album : albums) {
    names << album->name();
    // The caller owns a reference to each album in the filled vector and has to give it back after
    // use.
    album->Release();
  }
  EXPECT_EQ(names, (QStringList{"album 2", "Album 10", "beach", "Zoo"}));
}

TEST(BrowseUtilsNames, HiddenNames) {
  // Hidden endings match by exact case and need their dot: "Tools.app" is hidden, while
  // "Tools.APP" and "app" are shown.
  const std::pair<const char*, bool> rows[] = {
      {".", false},         {"..", false},        {".cache", false},         {"Tools.app", false},
      {"x.aplibrary", false}, {"y.lrdata", false}, {"z.pkg", false},          {"w.mpkg", false},
      {"Photo Booth Library", false}, {"Holiday", true}, {"photo booth library", true}, {"app", true},
      {"Tools.APP", true},  {"a.b", true},
  };
  for (const auto& [name, visible] : rows) {
    EXPECT_EQ(BRUtils::isVisible(QString::fromUtf8(name)), visible) << name;
    // The path form must judge the last part only, giving the same answer as the bare name.
    EXPECT_EQ(BRUtils::isVisible(QVQtPath(QStringLiteral("/some/") + name, true)), visible) << name;
  }
  EXPECT_EQ(BRUtils::getBrowseDiskCacheFolderName(), "DovraBrowseCache");
}

TEST(BrowseUtilsNames, FirstNumberOfAText) {
  // A comma before exactly three digits groups thousands, so "ISO 1,600" gives 1600 and
  // "2,000,000" two million. With any other count it is a decimal sign: "1,60" and "1,6000" both
  // give 1.6. An exponent counts only after a decimal part: "1.5e3" is 1500, but "1e5" stops at 1.
  const std::pair<const char*, float> rows[] = {
      {"f/5.6", 5.6f}, {"1/250", 1.f}, {"-0,7 EV", -0.7f}, {"1.5e3", 1500.f}, {"1e5", 1.f},
      {"none", 0.f},   {"", 0.f},      {"ISO 400", 400.f}, {"1,5", 1.5f}, {"ISO 1,600", 1600.f},
      {"2,000,000", 2000000.f}, {"1,6000", 1.6f}, {"1,60", 1.6f},
  };
  for (const auto& [text, expected] : rows) {
    // Starts at a number no row expects, so a call that leaves value untouched fails even where 0
    // is wanted.
    float value = 99;
    EXPECT_EQ(BRUtils::qStringToFloat(QString::fromUtf8(text), value), 0) << text;
    EXPECT_FLOAT_EQ(value, expected) << text;
  }
}

TEST(BrowseUtilsNames, ErrorBoxTitleAndQuietCodes) {
  EXPECT_EQ(BRUtils::reportErrorLogTitle("IMG_1.CR2", ""), "Photo Error IMG_1.CR2");
  EXPECT_EQ(BRUtils::reportErrorLogTitle("IMG_1.CR2", "Rotate Photo"), "Photo Error IMG_1.CR2 (Rotate Photo)");
  EXPECT_EQ(BRUtils::reportErrorLogTitle("", ""), "Photo Error");
  QStringList shown;
  ZarvoMessageBox::setResponder([&](const ZarvoMessageBoxRecord& record) {
    shown << record.title + "|" + record.buttons.join(",");
    return QStringLiteral("Close");
  });
  // These two codes must stay quiet, and they run before 1003 so that the empty list can be
  // checked.
  BRUtils::reportError(1007, "x", "");
  BRUtils::reportError(0, "x", "");
  EXPECT_TRUE(shown.isEmpty());
  BRUtils::reportError(1003, "Embed Metadata", "");
  // Removed before the assertion below, which may leave the function early while the lambda still
  // refers to the local list.
  ZarvoMessageBox::setResponder({});
  ASSERT_EQ(shown.size(), 1);
  EXPECT_EQ(shown.first(), "Embed Metadata|Close,Show Log");
}

}  // namespace
