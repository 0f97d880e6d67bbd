// The sources panes' folder operations through the file-operation service, on real folders: a
// new folder with the default name and the next free one, a rename with the names it refuses,
// a drop that moves (the catalogue following) or copies, and every refusal told to the user
// with nothing on disk overwritten.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include "BRCatalogPaneCtrlr.h"
#include "BRSourcesSharedModel.h"
#include "HMFileOpService.h"
#include "QVExploreService.h"
#include "SettingsTestSupport.h"
#include "SourcesTestSupport.h"

namespace {

using sourcestest::SourcesTest;

bool WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray ReadFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class FolderOps : public SourcesTest {
 protected:
  void SetUp() override {
    apptest::ConfigureEdition();
    SourcesTest::SetUp();
    ASSERT_EQ(fPane.initialize(nullptr, true), 0);
  }
  void TearDown() override {
    HMFileOpService::setNameAskerForTesting({});
    SourcesTest::TearDown();
  }
  sourcestest::ToldBoxes fBoxes;
  QStringList& fTold = fBoxes.told;
  BRCatalogPaneCtrlr fPane;
};

// A new folder takes the default name, then the next free one; a parent that is gone is said.
TEST_F(FolderOps, AddSubfolderTakesTheNextFreeDefaultName) {
  QString made;
  ASSERT_EQ(fPane.addSubfolder(path("Other"), &made), 0);
  EXPECT_EQ(made, path("Other/untitled folder"));
  EXPECT_TRUE(QFileInfo(made).isDir());
  ASSERT_EQ(fPane.addSubfolder(path("Other"), &made), 0);
  EXPECT_EQ(made, path("Other/untitled folder 2"));
  EXPECT_TRUE(fTold.isEmpty());
  EXPECT_EQ(fPane.addSubfolder(path("Gone"), &made), 1016);
  EXPECT_TRUE(made.isEmpty());
  ASSERT_EQ(fTold.size(), 1);
  EXPECT_TRUE(fTold[0].startsWith("Add Subfolder: ")) << fTold[0].toStdString();
}

// A rename takes the asked name, the catalogue following; names it refuses and a taken name
// leave the folder as it was and are said; a cancelled dialog says nothing.
TEST_F(FolderOps, RenameChecksTheNameAndNeverReplaces) {
  const QString guid = catalogue("Shoots");
  ASSERT_TRUE(WriteFile(path("Other/Trip/keep.txt"), "mine"));
  struct Row {
    const char* name;
    int rc;
    bool told;
  } rows[] = {{"", 1007, false},          {"..", 1006, true},         {"a/b", 1006, true},
              {"tab\there", 1006, true},  {"Other", 1026, true},      {"Shoots", 0, false},
              {"Shoots 2024", 0, false}};
  QString current = path("Shoots");
  for (const Row& row : rows) {
    fTold.clear();
    HMFileOpService::setNameAskerForTesting([&](const QString&) { return QString::fromUtf8(row.name); });
    EXPECT_EQ(fPane.renamePath(current), row.rc) << row.name;
    EXPECT_EQ(!fTold.isEmpty(), row.told) << row.name;
    if (row.rc == 0) current = path(QString::fromUtf8(row.name));
    EXPECT_TRUE(QFileInfo(current).isDir()) << row.name;
  }
  EXPECT_EQ(ReadFile(path("Other/Trip/keep.txt")), "mine") << "the taken name's folder untouched";
  EXPECT_FALSE(QFileInfo::exists(path("Shoots")));
  // The catalogued root follows under its new path.
  QVExploreKey key;
  ASSERT_EQ(QVExploreService::sharedInstance()->keyForGuid(guid, &key), 0);
  QVQtPath now;
  ASSERT_EQ(QVExploreService::sharedInstance()->pathFromKey(key, &now), 0);
  EXPECT_EQ(QDir::cleanPath(now.path()).toStdString(), path("Shoots 2024").toStdString());
}

// A drop moves the folder (the catalogue following), a copy drop copies it; a folder dropped
// into itself is refused and said; onto a folder holding its name asks first, nothing overwritten.
TEST_F(FolderOps, ADropMovesOrCopiesAndRefusesWhatWouldOverwrite) {
  catalogue("Shoots");
  const QString other = catalogue("Other");
  ASSERT_TRUE(WriteFile(path("Shoots/2025/a.txt"), "first"));
  const QString moved = guidOf("Shoots/2025");
  ASSERT_FALSE(moved.isEmpty());
  ASSERT_EQ(fPane.dropEvent(other, {path("Shoots/2025")}, false), 0);
  EXPECT_EQ(guidOf("Other/2025"), moved) << "the catalogue's folder follows";
  EXPECT_FALSE(QFileInfo::exists(path("Shoots/2025")));
  EXPECT_EQ(ReadFile(path("Other/2025/a.txt")), "first");
  EXPECT_TRUE(fTold.isEmpty());

  const QString shoots = guidOf("Shoots");
  ASSERT_EQ(fPane.dropEvent(shoots, {path("Other/2025")}, true), 0);
  EXPECT_EQ(ReadFile(path("Shoots/2025/a.txt")), "first");
  EXPECT_EQ(ReadFile(path("Other/2025/a.txt")), "first") << "a copy keeps its source";

  // The same name in the target: the collision question, closed (Stop): both left as they are.
  ASSERT_TRUE(WriteFile(path("Shoots/2025/a.txt"), "second"));
  EXPECT_EQ(fPane.dropEvent(other, {path("Shoots/2025")}, false), 1007);
  EXPECT_EQ(ReadFile(path("Shoots/2025/a.txt")), "second");
  EXPECT_EQ(ReadFile(path("Other/2025/a.txt")), "first");
  ASSERT_EQ(fTold.size(), 1);
  EXPECT_TRUE(fTold[0].startsWith("Move: ")) << fTold[0].toStdString();
  EXPECT_EQ(fPane.dropEvent(other, {path("Shoots/2025")}, true), 1007) << "a copy neither";
  EXPECT_EQ(ReadFile(path("Other/2025/a.txt")), "first");
  // A folder holding a pipe is not copied (a copy would wait on the pipe for ever); what the
  // copy had written is taken away again.
  ASSERT_EQ(::mkfifo(QFile::encodeName(path("Shoots/2024/July/pipe")).constData(), 0600), 0);
  EXPECT_EQ(fPane.dropEvent(other, {path("Shoots/2024")}, true), 1003);
  EXPECT_FALSE(QFileInfo::exists(path("Other/2024")));
  EXPECT_TRUE(QFileInfo::exists(path("Shoots/2024/July/pipe")));
  // Into itself and below itself.
  const QString y2024 = guidOf("Shoots/2024");
  EXPECT_EQ(fPane.dropEvent(y2024, {path("Shoots")}, false), 1026);
  EXPECT_TRUE(QFileInfo(path("Shoots/2024/June")).isDir());
  EXPECT_EQ(fPane.dropEvent(QStringLiteral("no-such-guid"), {path("Shoots")}, false), 1016);
}

// The name rule of the service.
TEST(FolderNames, TheNamesAFolderCannotTake) {
  struct Row {
    const char* name;
    bool ok;
  } rows[] = {{"June", true}, {"Été 2024", true}, {" lead", true}, {"", false},     {"  ", false},
              {".", false},   {"..", false},      {"a/b", false},  {"a\nb", false}, {"del\x7f", false}};
  for (const Row& row : rows)
    EXPECT_EQ(HMFileOpService::nameProblem(QString::fromUtf8(row.name)).isEmpty(), row.ok) << row.name;
  EXPECT_FALSE(HMFileOpService::nameProblem(QString(256, QLatin1Char('x'))).isEmpty());
  EXPECT_TRUE(HMFileOpService::nameProblem(QString(255, QLatin1Char('x'))).isEmpty());
}

}  // namespace
