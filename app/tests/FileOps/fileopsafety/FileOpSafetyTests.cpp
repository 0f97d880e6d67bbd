// What the file operations refuse before a byte moves, and the links they never follow, on real
// files: a destination or a source folder this user cannot write (1056), a volume without room
// for what is written (1079), a destination folder that is a link to elsewhere (1026), a pipe
// among the sources (1006); a link planted at a destination name is never written through.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <sys/stat.h>

#include <functional>

#include "CatalogueSuite.h"
#include "HMFileOpService.h"
#include "HMFileUtils.h"
#include "PresetServiceSupport.h"
#include "SettingsTestSupport.h"
#include "UnprivilegedSupport.h"
#include "ZarvoMessageBox.h"

namespace {

QByteArray SafetyRead(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool SafetyWrite(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

class FileOpSafety : public apptest::CatalogueSuite {
 public:
  void SetUp() override {
    ASSERT_TRUE(sStarted);
    apptest::ConfigureEdition();
    ASSERT_EQ(presettest::StartPresetService(), 0);
    fHome = qEnvironmentVariable("ZELK_HOME");
    fShoot = fHome + "/Shoot";
    service = HMFileOpService::sharedInstance();
    ZarvoMessageBox::setResponder([this](const ZarvoMessageBoxRecord& record) {
      told << record.title + ": " + record.text;
      return answer;
    });
  }
  void TearDown() override {
    for (const QString& folder : {fShoot, fShoot + "/Sub"}) apptest::MakeWritable(folder);
    HMFileUtils::setFreeBytesForTesting({});
    ZarvoMessageBox::setResponder({});
    service->dropHistory();
    presettest::StopPresetService();
  }
  // A fresh shoot: a.jpg with its sidecars, an empty Sub, and a file outside it.
  void fresh() {
    for (const QString& folder : {fShoot, fShoot + "/Sub"}) apptest::MakeWritable(folder);
    QDir(fShoot).removeRecursively();
    QDir(fHome + "/Elsewhere").removeRecursively();
    ASSERT_TRUE(QDir().mkpath(fShoot + "/Sub"));
    ASSERT_TRUE(QDir().mkpath(fHome + "/Elsewhere"));
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    ASSERT_TRUE(image.save(fShoot + "/a.jpg", "JPEG"));
    ASSERT_TRUE(SafetyWrite(fShoot + "/a.xmp", "xmp"));
    ASSERT_TRUE(SafetyWrite(fShoot + "/a.zelk", "settings"));
    ASSERT_TRUE(SafetyWrite(fHome + "/Elsewhere/precious.jpg", "not to be touched"));
    fBytes = SafetyRead(fShoot + "/a.jpg");
    told.clear();
  }
  QStringList subFiles() const { return QDir(fShoot + "/Sub").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System); }
  bool untouched() const {
    return SafetyRead(fShoot + "/a.jpg") == fBytes && SafetyRead(fShoot + "/a.zelk") == "settings" &&
           SafetyRead(fHome + "/Elsewhere/precious.jpg") == "not to be touched";
  }

  HMFileOpService* service = nullptr;
  QString fHome, fShoot;
  QByteArray fBytes;
  QStringList told;
  QString answer;
};

// The refusals, each before anything is written: the code, the folder left empty, the source
// untouched and the reason told (or handed back).
TEST_F(FileOpSafety, RefusedBeforeAByteMoves) {
  struct Case {
    const char* name;
    bool needsUnprivileged;
    std::function<void(FileOpSafety&)> setUp;
    std::function<int(FileOpSafety&, QString*)> run;
    int rc;
    const char* reasonHas;
  } cases[] = {
      {"copy into a folder this user cannot write", true,
       [](FileOpSafety& t) { ASSERT_TRUE(apptest::MakeReadOnlyFolder(t.fShoot + "/Sub")); },
       [](FileOpSafety& t, QString* r) { return t.service->copySelection({t.fShoot + "/a.jpg"}, t.fShoot + "/Sub", r); },
       1056, "permission to write"},
      {"move out of a folder this user cannot write", true,
       [](FileOpSafety& t) { ASSERT_TRUE(apptest::MakeReadOnlyFolder(t.fShoot)); },
       [](FileOpSafety& t, QString* r) { return t.service->moveSelection({t.fShoot + "/a.jpg"}, t.fShoot + "/Sub", r); },
       1056, "move items out"},
      {"trash from a folder this user cannot write", true,
       [](FileOpSafety& t) { ASSERT_TRUE(apptest::MakeReadOnlyFolder(t.fShoot)); },
       [](FileOpSafety& t, QString* r) {
         const int rc = t.service->recycleSelection({t.fShoot + "/a.jpg"});
         *r = t.service->lastReport;
         return rc;
       },
       1056, "permission to write"},
      {"copy onto a volume without room", false,
       [](FileOpSafety&) { HMFileUtils::setFreeBytesForTesting([](const QString&) { return qint64(100); }); },
       [](FileOpSafety& t, QString* r) { return t.service->copySelection({t.fShoot + "/a.jpg"}, t.fShoot + "/Sub", r); },
       1079, "not enough room"},
      {"duplicate on a volume without room", false,
       [](FileOpSafety&) { HMFileUtils::setFreeBytesForTesting([](const QString&) { return qint64(100); }); },
       [](FileOpSafety& t, QString* r) {
         const int rc = t.service->duplicateSelection({t.fShoot + "/a.jpg"});
         *r = t.service->lastReport;
         return rc;
       },
       1079, "not enough room"},
      {"into a link to a folder elsewhere", false,
       [](FileOpSafety& t) {
         ASSERT_TRUE(QFile::link(t.fHome + "/Elsewhere", t.fShoot + "/Linked"));
       },
       [](FileOpSafety& t, QString* r) { return t.service->moveSelection({t.fShoot + "/a.jpg"}, t.fShoot + "/Linked", r); },
       1026, "is a link"},
      {"a pipe among the sources", false,
       [](FileOpSafety& t) { ASSERT_EQ(::mkfifo(QFile::encodeName(t.fShoot + "/pipe").constData(), 0600), 0); },
       [](FileOpSafety& t, QString* r) {
         return t.service->moveSelection({t.fShoot + "/a.jpg", t.fShoot + "/pipe"}, t.fShoot + "/Sub", r);
       },
       1006, "not a file or folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    c.setUp(*this);
    if (c.needsUnprivileged && !apptest::ReadOnlyFolderRefuses(fShoot + (QFileInfo(fShoot + "/Sub").isWritable() ? "" : "/Sub"))) {
      std::printf("skipped \"%s\": this process writes into read-only folders (root without scripts/unprivileged.sh)\n", c.name);
      continue;
    }
    QString reason;
    EXPECT_EQ(c.run(*this, &reason), c.rc);
    EXPECT_TRUE(reason.contains(c.reasonHas)) << reason.toStdString();
    EXPECT_TRUE(subFiles().isEmpty()) << subFiles().join(' ').toStdString();
    EXPECT_TRUE(untouched());
    EXPECT_TRUE(QDir(fHome + "/Elsewhere").entryList(QDir::Files).size() == 1) << "nothing through the link";
    HMFileUtils::setFreeBytesForTesting({});
  }
  // Room is needed only for what is written: a move within the volume goes.
  fresh();
  HMFileUtils::setFreeBytesForTesting([](const QString&) { return qint64(100); });
  QString reason;
  EXPECT_EQ(service->moveSelection({fShoot + "/a.jpg"}, fShoot + "/Sub", &reason), 0) << reason.toStdString();
  EXPECT_EQ(SafetyRead(fShoot + "/Sub/a.jpg"), fBytes);
}

// A link planted at the name a photo is copied to: the question is asked as for any file there;
// Keep Both leaves the link and what it points at alone, Replace puts the link itself in the Trash
// and writes a file of its own in its place; the file the link pointed at is never written.
TEST_F(FileOpSafety, ALinkAtTheDestinationIsNeverWrittenThrough) {
  for (const char* choice : {"Keep Both", "Replace"}) {
    SCOPED_TRACE(choice);
    fresh();
    ASSERT_TRUE(QFile::link(fHome + "/Elsewhere/precious.jpg", fShoot + "/Sub/a.jpg"));
    answer = choice;
    QString reason;
    ASSERT_EQ(service->copySelection({fShoot + "/a.jpg"}, fShoot + "/Sub", &reason), 0) << reason.toStdString();
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(SafetyRead(fHome + "/Elsewhere/precious.jpg"), "not to be touched");
    const QString arrived = fShoot + (QString(choice) == "Replace" ? "/Sub/a.jpg" : "/Sub/a 2.jpg");
    EXPECT_FALSE(QFileInfo(arrived).isSymLink());
    EXPECT_EQ(SafetyRead(arrived), fBytes);
    EXPECT_EQ(QFileInfo(fShoot + "/Sub/a.jpg").isSymLink(), QString(choice) == "Keep Both");
  }
}

}  // namespace
