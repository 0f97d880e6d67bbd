// The file-operation engine on real files and a real catalogue: the groups stepped through on a
// worker thread under the progress window; a Cancel pressed in the middle of a batch leaves every
// file whole (the groups done stay done and undoable, the rest untouched) for each command that
// runs a batch; a group that fails half-way is taken back and ends a copy.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QThread>

#include <atomic>

#include "CatalogueSuite.h"
#include "HMFileOp.h"
#include "HMFileOpService.h"
#include "HMFileUtils.h"
#include "PresetServiceSupport.h"
#include "QVProgress.h"
#include "SettingsTestSupport.h"
#include "UnprivilegedSupport.h"
#include "ZarvoMessageBox.h"
#include "ZarvoProgressMgr.h"

namespace {

QByteArray EngineRead(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool EngineWrite(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

class FileOpEngine : public apptest::CatalogueSuite {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sStarted);
    apptest::ConfigureEdition();
    ASSERT_EQ(presettest::StartPresetService(), 0);
    fShoot = qEnvironmentVariable("ZELK_HOME") + "/Shoot";
    ASSERT_TRUE(QDir().mkpath(fShoot + "/Sub"));
    service = HMFileOpService::sharedInstance();
    service->dropHistory();
    ZarvoMessageBox::setResponder([this](const ZarvoMessageBoxRecord& record) {
      boxes << record.title + ": " + record.text;
      return QStringLiteral("Move to Trash");
    });
  }
  void TearDown() override {
    HMFileOp::setAfterGroupForTesting({});
    ZarvoMessageBox::setResponder({});
    service->dropHistory();
    presettest::StopPresetService();
  }
  // Photos name.jpg with their XMP and settings sidecars; their bytes by name.
  QMap<QString, QByteArray> photos(const QStringList& names) {
    QMap<QString, QByteArray> bytes;
    for (const QString& name : names) {
      QImage image(40, 30, QImage::Format_RGB32);
      image.fill(QColor(40 * int(bytes.size()), 90, 160));
      EXPECT_TRUE(image.save(fShoot + "/" + name + ".jpg", "JPEG"));
      EXPECT_TRUE(EngineWrite(fShoot + "/" + name + ".xmp", "xmp of " + name.toUtf8()));
      EXPECT_TRUE(EngineWrite(fShoot + "/" + name + ".zelk", "settings of " + name.toUtf8()));
      bytes[name] = EngineRead(fShoot + "/" + name + ".jpg");
    }
    return bytes;
  }
  QStringList paths(const QStringList& names) const {
    QStringList list;
    for (const QString& name : names) list << fShoot + "/" + name + ".jpg";
    return list;
  }

  HMFileOpService* service = nullptr;
  QString fShoot;
  QStringList boxes;
};

// Cancel pressed once the second of four photos went, for each command that runs a batch: the
// two done are whole where the command put them, the other two untouched; undo takes back the two.
TEST_F(FileOpEngine, ACancelledBatchLeavesEveryFileWhole) {
  enum Command { Move, Copy, Trash, Duplicate };
  struct Case {
    const char* name;
    Command command;
    // Where a done photo's JPEG lies ("%1" its name), and whether its original stays.
    const char* doneAt;
    bool originalStays;
  } cases[] = {
      {"move", Move, "Sub/%1.jpg", false},
      {"copy", Copy, "Sub/%1.jpg", true},
      {"trash", Trash, "", false},
      {"duplicate", Duplicate, "%1 copy.jpg", true},
  };
  const QStringList names = {"a", "b", "c", "d"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QDir(fShoot).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(fShoot + "/Sub"));
    const QMap<QString, QByteArray> bytes = photos(names);
    std::atomic<bool> offMainThread{false};
    QThread* const mainThread = QThread::currentThread();
    HMFileOp::setAfterGroupForTesting([&](int index) {
      offMainThread = QThread::currentThread() != mainThread;
      if (index != 1) return;
      // As the window's Cancel does.
      QVProgressRef progress = ZarvoProgressMgr::sharedInstance()->copyCurrentProgress();
      ASSERT_NE(progress, nullptr);
      QVProgressSetCancel(progress, true);
      QVProgressRelease(progress);
    });
    QString reason;
    int rc = 0;
    switch (c.command) {
      case Move: rc = service->moveSelection(paths(names), fShoot + "/Sub", &reason); break;
      case Copy: rc = service->copySelection(paths(names), fShoot + "/Sub", &reason); break;
      case Trash: rc = service->recycleSelection(paths(names)); break;
      case Duplicate: rc = service->duplicateSelection(paths(names)); break;
    }
    HMFileOp::setAfterGroupForTesting({});
    EXPECT_EQ(rc, 1007);
    EXPECT_TRUE(offMainThread) << "the steps run on the operation's own thread";
    for (qsizetype i = 0; i < names.size(); ++i) {
      const QString& name = names[i];
      const bool done = i < 2;
      const QString original = fShoot + "/" + name + ".jpg";
      if (*c.doneAt) {
        const QString made = fShoot + "/" + QString::fromLatin1(c.doneAt).arg(name);
        EXPECT_EQ(EngineRead(made), done ? bytes[name] : QByteArray()) << name.toStdString();
      }
      EXPECT_EQ(EngineRead(original), done && !c.originalStays ? QByteArray() : bytes[name]) << name.toStdString();
      // The sidecars of a photo not reached are where they were.
      if (!done) EXPECT_EQ(EngineRead(fShoot + "/" + name + ".zelk"), "settings of " + name.toUtf8());
    }
    ASSERT_TRUE(service->canUndo()) << "what was done is one step";
    ASSERT_EQ(service->undo(), 0) << service->lastReport.toStdString();
    for (const QString& name : names) EXPECT_EQ(EngineRead(fShoot + "/" + name + ".jpg"), bytes[name]);
    EXPECT_TRUE(QDir(fShoot + "/Sub").isEmpty());
    EXPECT_FALSE(QFile::exists(fShoot + "/a copy.jpg"));
  }
}

// A copy whose second photo cannot be read whole (its XMP unreadable): the first stays copied,
// what the second's copy had made is removed, the rest is not touched, and the reason is told.
TEST_F(FileOpEngine, AGroupThatFailsHalfWayIsTakenBack) {
  photos({"a", "b", "c"});
  ASSERT_TRUE(QFile::setPermissions(fShoot + "/b.xmp", QFileDevice::Permissions()));
  if (QFile(fShoot + "/b.xmp").open(QIODevice::ReadOnly))
    GTEST_SKIP() << "this process reads a file without read permission (root without scripts/unprivileged.sh)";
  QString reason;
  EXPECT_EQ(service->copySelection(paths({"a", "b", "c"}), fShoot + "/Sub", &reason), 1003);
  EXPECT_TRUE(reason.contains("b.xmp")) << reason.toStdString();
  EXPECT_EQ(QDir(fShoot + "/Sub").entryList(QDir::Files | QDir::Hidden, QDir::Name),
            QStringList({"a.jpg", "a.xmp", "a.zelk"}));
  EXPECT_FALSE(service->canUndo()) << "a failed operation leaves nothing to undo";
  QFile::setPermissions(fShoot + "/b.xmp", QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

}  // namespace
