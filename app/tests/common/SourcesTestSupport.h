// The sources panes' tests' shared set-up: the catalogue started in a folder of its own under the
// test's home, a folder tree made on disk below it, the shared sources model running over them,
// the waits on events these tests share and the message boxes they record.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMutex>
#include <QTemporaryDir>
#include <QThread>

#include <functional>
#include <memory>

#include "BRSourcesSharedModel.h"
#include "EventWaits.h"
#include "QVExploreBaseItem.h"
#include "QVExploreParams.h"
#include "QVExploreService.h"
#include "QVQtPathFilter.h"
#include "ZarvoMessageBox.h"

namespace sourcestest {

// Waits up to 20 s unless told otherwise.
inline bool WaitFor(const std::function<bool()>& done, int ms = 20000) { return apptest::WaitFor(done, ms); }

// The message boxes shown while it lives, as "title: text", each answered OK (none is shown).
class ToldBoxes {
 public:
  ToldBoxes() {
    ZarvoMessageBox::setResponder([this](const ZarvoMessageBoxRecord& record) {
      told << record.title + ": " + record.text;
      return QStringLiteral("OK");
    });
  }
  ~ToldBoxes() { ZarvoMessageBox::setResponder({}); }
  ToldBoxes(const ToldBoxes&) = delete;
  ToldBoxes& operator=(const ToldBoxes&) = delete;
  QStringList told;
};

// The shared model's signals as they arrive (on its worker's thread), counted per GUID.
class SignalLog : public QObject {
 public:
  explicit SignalLog(BRSourcesSharedModel* model) {
    connect(
        model, &BRSourcesSharedModel::resultReady, this, [this](const QString& g) { add(fResults, g); },
        Qt::DirectConnection);
    connect(
        model, &BRSourcesSharedModel::removal, this, [this](const QString& g) { add(fRemovals, g); },
        Qt::DirectConnection);
  }
  int results(const QString& guid) const { return count(fResults, guid); }
  int removals(const QString& guid) const { return count(fRemovals, guid); }

 private:
  void add(QStringList& list, const QString& guid) {
    QMutexLocker lock(&fLock);
    list << guid;
  }
  int count(const QStringList& list, const QString& guid) const {
    QMutexLocker lock(&fLock);
    return int(list.count(guid));
  }
  mutable QMutex fLock;
  QStringList fResults;
  QStringList fRemovals;
};

class SourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const QString home = qEnvironmentVariable("ZELK_HOME");
    ASSERT_FALSE(home.isEmpty());
    fDir = std::make_unique<QTemporaryDir>(home + "/sources-XXXXXX");
    ASSERT_TRUE(fDir->isValid());
    QVExploreParams params;
    params.set(QVExploreParams::kDatastoreLocation, QVariant::fromValue(QVQtPath(fDir->path() + "/store", true)));
    bool upgrade = false;
    ASSERT_EQ(QVExploreService::sharedInstance()->initialize(nullptr, &params, false, upgrade), 0);
    fTree = fDir->path() + "/tree";
    for (const char* folder : {"Shoots/2024/June", "Shoots/2024/July", "Shoots/2025", "Other/Trip"})
      ASSERT_TRUE(QDir(fTree).mkpath(QString::fromLatin1(folder)));
    ASSERT_EQ(BRSourcesSharedModel::initialize(), 0);
    model = BRSourcesSharedModel::singleton();
    ASSERT_NE(model, nullptr);
  }
  void TearDown() override {
    model->shutdown();
    QVExploreService::shutdown();
  }
  QString path(const QString& relative) const { return fTree + "/" + relative; }
  // Catalogues a folder with everything below it and marks it a catalogued root.
  QString catalogue(const QString& relative) {
    QVExploreService* service = QVExploreService::sharedInstance();
    QVExploreService::ExploreParams explore;
    explore.catalogTree = true;
    QVExploreKey key;
    EXPECT_EQ(service->explore(QVQtPath(path(relative), true), QVQtPathFilter(), explore, nullptr, &key), 0);
    QVExploreBaseItem* folder = nullptr;
    EXPECT_EQ(service->discoverFolder(QVQtPath(path(relative), true), &folder), 0);
    QString guid = folder ? folder->guid() : QString();
    if (folder) folder->Release();
    return guid;
  }
  QString guidOf(const QString& relative) const {
    QString guid;
    QVExploreService::sharedInstance()->guidFromPath(QVQtPath(path(relative), true), &guid);
    return guid;
  }

  std::unique_ptr<QTemporaryDir> fDir;
  QString fTree;
  BRSourcesSharedModel* model = nullptr;
};

}  // namespace sourcestest
