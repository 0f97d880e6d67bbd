// The import job over a card folder and the real catalogue: dated subfolders made once, a name
// clash under a free name logged once, bytes equal, the backup, the card marked imported and
// ejected; a full disk and a pulled card stop it with their message and leave nothing half
// written; the preflight messages; a source whose downloads keep failing, a cancel that leaves
// the card in, names cut to their length and capitalised extensions, a zero-byte photo, a folder
// that cannot be written.
#include <gtest/gtest.h>

#include <cerrno>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMap>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <set>

#include "ImportCardSupport.h"
#include "UnprivilegedSupport.h"
#include "BRImportItem.h"
#include "BRImportJob.h"
#include "BRImportJobItem.h"
#include "BRImportParams.h"
#include "CatalogueSuite.h"
#include "HMRenameRules.h"
#include "IBRImportSourceManager.h"
#include "QVBackgroundTaskMgr.h"
#include "QVBackgroundTaskMgrJobParams.h"
#include "QVExploreBaseItem.h"
#include "QVExploreMediaItem.h"
#include "QVExploreMetadataProperties.h"
#include "QVExploreService.h"
#include "HMConstants.h"
#include "PCScratchDoc.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"
#include "QVNDServiceParams.h"
#include "ZelkTestSupport.h"

namespace {

QStringList FilesBelow(const QString& root) {
  QStringList files;
  QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) files << QDir(root).relativeFilePath(it.next());
  files.sort();
  return files;
}

// The card's manager with its downloads steered: before each request the hook is asked for a
// code to answer instead (0: the card's file), and the ejects it is asked for are counted.
class SteeredManager : public BRImportSourceManagerLinux {
 public:
  int requestImportItemAsynch(const QString& id, const QVExploreKey& key) override {
    const int rc = hook ? hook(requests++) : 0;
    return rc != 0 ? rc : BRImportSourceManagerLinux::requestImportItemAsynch(id, key);
  }
  bool ejectVolume(const QVQtPath& path) override {
    ++ejects;
    return BRImportSourceManagerLinux::ejectVolume(path);
  }
  std::function<int(int request)> hook;
  std::atomic<int> requests{0};
  std::atomic<int> ejects{0};
};

class ImportJob : public apptest::CatalogueSuite {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sStarted);
    fCard = importcard::MakeCard(fDir.path());
    fDest = fDir.path() + "/Pictures";
    QDir().mkpath(fDest);
    BRImportSourceManagerLinux::setTestVolumes({fCard});
    fManager = QVRef<SteeredManager>(new SteeredManager());
    fManager->initImportDuplicateDetector(fDir.path() + "/data/AlreadyImportedDB");
  }
  void TearDown() override { BRImportSourceManagerLinux::setTestVolumes({}); }

  QString id() const { return "volume:" + fCard; }

  QVRef<BRImportParams> Params(bool skipDuplicates = true) {
    EXPECT_EQ(fManager->loadSourceContent(id(), false, skipDuplicates), 0);
    QVRef<BRImportParams> params(new BRImportParams());
    params->deviceId = id();
    params->deviceName = "CARD";
    params->destinationPath = QVQtPath(fDest, true);
    QList<BRImportItem*> items;
    fManager->getSourceItems(id(), items);
    for (BRImportItem* item : items) {
      if (item->importChecked.load()) params->keysToImport << item->key;
      item->Release();
    }
    return params;
  }

  // Runs the job on a task manager's worker, as the program does.
  static void RunInBackground(BRImportJob* job) {
    QVRef<QVBackgroundTaskMgr> tasks(new QVBackgroundTaskMgr());
    QVRef<QVBackgroundTaskMgrJobParams> params(new QVBackgroundTaskMgrJobParams());
    params->name = "Import CARD";
    std::promise<void> ended;
    params->completion = [&ended](IQVBackgroundTaskMgrImplementation*) { ended.set_value(); };
    int jobId = -1;
    ASSERT_EQ(tasks->addJob(job, params.get(), &jobId), 0);
    ended.get_future().wait();
    tasks->shutdown();
  }

  QTemporaryDir fDir;
  QString fCard, fDest;
  // A job over params run to its end without a stop, count photos imported; the job for its items.
  QVRef<BRImportJob> ImportAll(BRImportParams* params, int count) {
    QVRef<BRImportJob> job(new BRImportJob());
    job->setSourcesManager(fManager.get());
    job->setParams(params);
    RunInBackground(job.get());
    EXPECT_EQ(job->stopCode(), 0);
    EXPECT_EQ(job->importedCount(), count);
    return job;
  }
  QVRef<SteeredManager> fManager;
};

}  // namespace

TEST_F(ImportJob, CardIntoDatedFoldersWithBackup) {
  QDir().mkpath(fCard + "/DCIM/101TEST");
  QFile::copy(importcard::Fixture("IMG_0101.jpg"), fCard + "/DCIM/101TEST/IMG_0101.jpg");
  const QString backup = fDir.path() + "/Backup";
  QDir().mkpath(backup);
  auto params = Params();
  ASSERT_EQ(params->keysToImport.size(), 4);
  QVRef<HMRenameRules> folders(new HMRenameRules());
  folders->setEnabled(true);
  folders->setRename("{date_YYYY}/({date_YYYY}-{date_MM}-{date_DD})");
  params->setGenerateSubfolders(folders.get());
  params->backupEnable = true;
  params->backupPath = QVQtPath(backup, true);
  params->ejectWhenDone = true;
  QVRef<BRImportJob> job(new BRImportJob());
  job->setSourcesManager(fManager.get());
  job->setParams(params.get());
  QString message;
  ASSERT_TRUE(job->preflight(nullptr, message)) << message.toStdString();
  zelktest::LogCapture log;
  RunInBackground(job.get());
  EXPECT_EQ(job->stopCode(), 0);
  EXPECT_EQ(job->importedCount(), 4);
  EXPECT_TRUE(job->errors().isEmpty());
  const QStringList placed = FilesBelow(fDest);
  ASSERT_EQ(placed.size(), 4) << placed.join(" ").toStdString();
  EXPECT_TRUE(placed.contains("2003/2003-12-04/IMG_0101.jpg"));
  EXPECT_TRUE(placed.contains("2001/2001-08-01/IMG_0102.jpg"));
  EXPECT_TRUE(placed.contains("1999/1999-12-06/IMG_0103.jpg"));
  EXPECT_EQ(FilesBelow(backup), placed) << "the backup has the same layout";
  int conflicts = 0;
  for (const std::string& line : log.Lines())
    conflicts += line.find("Import name conflict. IMG_0101.jpg was renamed to") != std::string::npos ? 1 : 0;
  EXPECT_EQ(conflicts, 1);
  QList<BRImportJobItem*> items;
  job->getImportItemList(items);
  for (BRImportJobItem* item : items) {
    EXPECT_EQ(importcard::Bytes(item->destination.path()), importcard::Bytes(item->sourcePath.path()))
        << item->destination.path().toStdString();
    EXPECT_NE(item->destinationPhoto(), nullptr) << "catalogued";
    EXPECT_NE(item->backupPhoto(), nullptr);
  }
  // The card is as it was.
  for (const QString& name : importcard::Fixtures())
    EXPECT_EQ(importcard::Bytes(fCard + "/DCIM/100TEST/" + name), importcard::Bytes(importcard::Fixture(name)));
  // The same card again offers nothing new.
  EXPECT_TRUE(Params()->keysToImport.isEmpty());
}

TEST_F(ImportJob, ImportMetadataAndAGivenCaptureDateReachTheCataloguedPhotos) {
  auto params = Params();
  ASSERT_EQ(params->keysToImport.size(), 3);
  QVRef<QVExploreMetadataProperties> import(new QVExploreMetadataProperties());
  import->setCopyright(QStringLiteral("(c) Studio"));
  import->setKeywords({QStringLiteral("card import")});
  params->setMetadata(import.get());
  params->captureDateAdjustmentType = 1;
  params->specificCaptureDate = QDateTime(QDate(2020, 5, 6), QTime(10, 0));
  QVRef<HMRenameRules> folders(new HMRenameRules());
  folders->setEnabled(true);
  folders->setRename("{date_YYYY}/({date_YYYY}-{date_MM}-{date_DD})");
  params->setGenerateSubfolders(folders.get());
  QVRef<BRImportJob> job = ImportAll(params.get(), 3);
  // The given date lays them out and is what the catalogue holds; the import's fields are added.
  for (const QString& placed : FilesBelow(fDest)) EXPECT_TRUE(placed.startsWith("2020/2020-05-06/")) << placed.toStdString();
  QList<BRImportJobItem*> items;
  job->getImportItemList(items);
  for (BRImportJobItem* item : items) {
    ASSERT_NE(item->destinationPhoto(), nullptr);
    QVExploreBaseItem* read = nullptr;
    ASSERT_EQ(QVExploreService::sharedInstance()->readCopy(item->destinationPhoto()->key(), 0x10, &read), 0);
    QVRef<QVExploreBaseItem> held(read);
    auto* media = dynamic_cast<QVExploreMediaItem*>(read);
    ASSERT_NE(media, nullptr);
    EXPECT_EQ(media->captureDate(), QDateTime(QDate(2020, 5, 6), QTime(10, 0))) << item->name.toStdString();
    QVRef<QVExploreMetadataProperties> record(media->metadataCopy());
    ASSERT_NE(record.get(), nullptr);
    EXPECT_EQ(record->copyright(), QStringLiteral("(c) Studio"));
    EXPECT_TRUE(record->keywords().contains(QStringLiteral("card import")));
  }
}

TEST_F(ImportJob, TheDevelopPresetBecomesEachPhotosSettings) {
  QVNDService::sharedInstance()->resetForTesting();
  QVRef<QVNDServiceParams> service(new QVNDServiceParams());
  service->fDatastoreLocation = QVQtPath(fDir.path() + "/NDService");
  ASSERT_EQ(QVNDService::sharedInstance()->initialize(service.get()), 0);
  HMConstants::setCurrentNDESettingsKey(QStringLiteral("com.zelk.test.settings"));
  QVRef<PCStackDocCtrlr> scratch;
  ASSERT_EQ(PCMakeScratchDoc(_QVRectF{0, 0, 100, 100}, QByteArray(), scratch), 0);
  QByteArray data;
  ASSERT_EQ(PCScratchDocBytes(scratch.get(), data), 0);
  QVRef<QVNDPresetWrapper> preset(new QVNDPresetWrapper(data, QString()));
  preset->setUsage(QVNDPresetWrapper::kUsageFilterPreset);
  preset->setUuid(QStringLiteral("5b0c7f7e-0d3a-4e8f-9a51-2c7d9e1f3a40"));
  preset->setName(QStringLiteral("Import look"));
  preset->setCategories({QStringLiteral("imports")});
  ASSERT_EQ(QVNDService::sharedInstance()->addFactoryPreset(preset.get()), 0);

  auto params = Params();
  params->presetId = "5b0c7f7e-0d3a-4e8f-9a51-2c7d9e1f3a40";
  QVRef<BRImportJob> job = ImportAll(params.get(), 3);
  QList<BRImportJobItem*> items;
  job->getImportItemList(items);
  for (BRImportJobItem* item : items) {
    ASSERT_NE(item->destinationPhoto(), nullptr);
    QString guid;
    ASSERT_EQ(QVExploreService::sharedInstance()->guidForKey(item->destinationPhoto()->key(), &guid), 0);
    QVNDPresetWrapper* record = nullptr;
    EXPECT_EQ(QVNDService::sharedInstance()->getSettingForPhotoCopy(guid, QStringLiteral("com.zelk.test.settings"), false, record), 0);
    QVRef<QVNDPresetWrapper> held(record);
    ASSERT_NE(record, nullptr) << item->name.toStdString();
    EXPECT_FALSE(record->data().isEmpty());
    EXPECT_EQ(record->usage(), QVNDPresetWrapper::kUsagePhotoSettings);
  }
  // A preset whose data gives no settings: the photos are imported all the same, without them.
  QVRef<QVNDPresetWrapper> empty(new QVNDPresetWrapper(QByteArray("<plist version=\"1.0\"><dict/></plist>"), QString()));
  empty->setUsage(QVNDPresetWrapper::kUsageFilterPreset);
  empty->setUuid(QStringLiteral("7a1c0e2d-5b3f-4c6a-8d9e-0f1a2b3c4d5e"));
  empty->setName(QStringLiteral("Nothing"));
  empty->setCategories({QStringLiteral("imports")});
  ASSERT_EQ(QVNDService::sharedInstance()->addFactoryPreset(empty.get()), 0);
  QDir(fDest).removeRecursively();
  QDir().mkpath(fDest);
  auto again = Params(false);
  again->presetId = "7a1c0e2d-5b3f-4c6a-8d9e-0f1a2b3c4d5e";
  QVRef<BRImportJob> plain = ImportAll(again.get(), 3);
  for (const QVBackgroundTaskProgressError& error : plain->errors()) ADD_FAILURE() << error.message.toStdString();
  QVNDService::shutdown();
  QVNDService::sharedInstance()->resetForTesting();
}

TEST_F(ImportJob, FullDiskStopsWithNothingHalfWritten) {
  auto params = Params();
  QVRef<BRImportJob> job(new BRImportJob());
  job->setSourcesManager(fManager.get());
  job->setParams(params.get());
  job->setFreeBytesProbe([](const QString&) { return qint64(100); });
  job->run();
  EXPECT_EQ(job->stopCode(), 1079);
  EXPECT_EQ(job->importedCount(), 0);
  const auto errors = job->errors();
  ASSERT_EQ(errors.size(), 1);
  EXPECT_EQ(errors[0].message, QString("Destination %1 is out of space.").arg(fDest));
  EXPECT_EQ(errors[0].severity, 3);
  EXPECT_TRUE(FilesBelow(fDest).isEmpty());
  // Nothing was marked imported: the card offers all of it again.
  EXPECT_EQ(Params()->keysToImport.size(), 3);
}

// Copies run several at once, but each item keeps its place: across three batches of two folders
// whose files share their names, every file arrives whole, and of each pair the earlier item keeps
// the name and the later one gets the free name beside it.
TEST_F(ImportJob, CopiesMadeSideBySideKeepTheItemsOrder) {
  const QByteArray base = importcard::Bytes(importcard::Fixture("IMG_0101.jpg"));
  for (const QString& folder : {QString("100TEST"), QString("101TEST")}) {
    QDir().mkpath(fCard + "/DCIM/" + folder);
    for (int i = 0; i < 40; ++i) {
      QFile file(fCard + QString("/DCIM/%1/S%2.jpg").arg(folder).arg(i, 2, 10, QChar('0')));
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      // Each file its own bytes after the picture, of its own length.
      file.write(base + QByteArray(i + 1, char('a' + i % 26)) + folder.toLatin1());
    }
  }
  auto params = Params();
  ASSERT_EQ(params->keysToImport.size(), 83);
  zelktest::LogCapture log;
  QVRef<BRImportJob> job = ImportAll(params.get(), 83);
  EXPECT_TRUE(job->errors().isEmpty());
  EXPECT_EQ(FilesBelow(fDest).size(), 83);
  QList<BRImportJobItem*> items;
  job->getImportItemList(items);
  QMap<QString, int> firstOfName;
  for (int i = 0; i < items.size(); ++i) {
    const BRImportJobItem* item = items[i];
    EXPECT_EQ(item->result, 0) << item->name.toStdString();
    EXPECT_EQ(importcard::Bytes(item->destination.path()), importcard::Bytes(item->sourcePath.path()))
        << item->sourcePath.path().toStdString();
    if (!firstOfName.contains(item->name)) {
      firstOfName[item->name] = i;
      EXPECT_EQ(item->destinationName, item->name) << "the first of its name keeps it";
    } else {
      EXPECT_NE(item->destinationName, item->name) << item->sourcePath.path().toStdString();
    }
  }
  int conflicts = 0;
  for (const std::string& line : log.Lines()) conflicts += line.find("Import name conflict.") != std::string::npos;
  EXPECT_EQ(conflicts, 40);
}

// The room a batch's copies need is counted before any is made: with room for five and a half
// photos, five arrive whole and the sixth stops the import with the one message; the card offers
// the rest again.
TEST_F(ImportJob, ABatchThatDoesNotFitStopsWhereTheRoomEnds) {
  QDir(fCard + "/DCIM/100TEST").removeRecursively();
  QDir().mkpath(fCard + "/DCIM/100TEST");
  const QByteArray base = importcard::Bytes(importcard::Fixture("IMG_0101.jpg"));
  for (int i = 0; i < 12; ++i) {
    QFile file(fCard + QString("/DCIM/100TEST/E%1.jpg").arg(i, 2, 10, QChar('0')));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(base + QByteArray(8, char('a' + i)));
  }
  const qint64 size = base.size() + 8;
  auto params = Params();
  ASSERT_EQ(params->keysToImport.size(), 12);
  QVRef<BRImportJob> job(new BRImportJob());
  job->setSourcesManager(fManager.get());
  job->setParams(params.get());
  job->setFreeBytesProbe([size](const QString&) { return size * 11 / 2; });
  job->run();
  EXPECT_EQ(job->stopCode(), 1079);
  EXPECT_EQ(job->importedCount(), 5);
  const auto errors = job->errors();
  ASSERT_EQ(errors.size(), 1);
  EXPECT_EQ(errors[0].message, QString("Destination %1 is out of space.").arg(fDest));
  const QStringList placed = FilesBelow(fDest);
  ASSERT_EQ(placed.size(), 5);
  for (const QString& name : placed)
    EXPECT_EQ(QFileInfo(fDest + "/" + name).size(), size) << name.toStdString();
  EXPECT_EQ(Params()->keysToImport.size(), 7);
}

TEST_F(ImportJob, PulledCardStopsAndKeepsWhatCame) {
  auto params = Params();
  QVRef<BRImportJob> job(new BRImportJob());
  job->setSourcesManager(fManager.get());
  job->setParams(params.get());
  // The card goes while its photos are asked for.
  ASSERT_TRUE(QDir().rename(fCard, fCard + "-gone"));
  job->run();
  EXPECT_EQ(job->stopCode(), 1050);
  const auto errors = job->errors();
  ASSERT_FALSE(errors.isEmpty());
  EXPECT_EQ(errors.last().message, QString("The volume %1 has gone offline.").arg(fCard));
  EXPECT_TRUE(FilesBelow(fDest).isEmpty());
  EXPECT_TRUE(fManager->getListOfDevicesDoingDownload().isEmpty()) << "the session was closed";
}

// The card's folder taken away midway, the card itself still there: one stop with 1050 and one
// message naming the folder, every photo once (imported, or failed with the stop's code, or
// never reached), and nothing half-written in the destination.
TEST_F(ImportJob, ACardFolderGoneMidwayStopsWithOneMessage) {
  for (int i = 0; i < 5; ++i)
    QFile::copy(importcard::Fixture("IMG_0101.jpg"), fCard + QString("/DCIM/100TEST/F%1.jpg").arg(i));
  auto params = Params(false);
  ASSERT_EQ(params->keysToImport.size(), 8);
  const QString folder = fCard + "/DCIM/100TEST";
  fManager->requests = 0;
  fManager->hook = [folder](int request) {
    if (request == 3) QDir(folder).removeRecursively();
    return 0;
  };
  QVRef<BRImportJob> job(new BRImportJob());
  job->setSourcesManager(fManager.get());
  job->setParams(params.get());
  job->run();
  fManager->hook = {};
  EXPECT_EQ(job->stopCode(), 1050);
  const auto errors = job->errors();
  ASSERT_EQ(errors.size(), 1) << errors.first().message.toStdString();
  EXPECT_EQ(errors[0].code, 1050);
  EXPECT_EQ(errors[0].message, QString("The folder %1 of the import source has gone.").arg(folder));
  QList<BRImportJobItem*> items;
  job->getImportItemList(items);
  int imported = 0;
  for (BRImportJobItem* item : items) {
    EXPECT_TRUE(item->result == 0 || item->result == 1050 || item->result == -1) << item->result;
    imported += item->result == 0;
  }
  EXPECT_EQ(imported, job->importedCount());
  const QStringList placed = FilesBelow(fDest);
  EXPECT_EQ(placed.size(), imported) << placed.join(' ').toStdString();
  EXPECT_TRUE(fManager->getListOfDevicesDoingDownload().isEmpty()) << "the session was closed";
}

// Names that can never be folders are refused by the preflight with a message, before anything
// is made: a new subfolder "..", one of 300 bytes, a subfolder template of a 300-byte level.
TEST_F(ImportJob, FolderNamesThatCannotBeAreRefusedBeforeTheRun) {
  const QString longName(300, QChar('n'));
  const struct {
    QString newSubfolder;
    QString subfolders;
    const char* message;
  } rows[] = {
      {"..", QString(), "\"..\" cannot be the name of a folder."},
      {" . ", QString(), "\".\" cannot be the name of a folder."},
      {longName, QString(), "The new subfolder's name is longer than 255 bytes."},
      {QString(), "{date_YYYY}/" + longName, "A folder the subfolder template makes has a name longer than 255 bytes."},
      {"Trip", "{date_YYYY}", ""},
  };
  for (const auto& row : rows) {
    auto params = Params(false);
    params->destinationNewSubfolder = row.newSubfolder;
    if (!row.subfolders.isEmpty()) {
      QVRef<HMRenameRules> folders(new HMRenameRules());
      folders->setEnabled(true);
      folders->setRename(row.subfolders);
      params->setGenerateSubfolders(folders.get());
    }
    QVRef<BRImportJob> job(new BRImportJob());
    job->setParams(params.get());
    QString message;
    EXPECT_EQ(job->preflight(nullptr, message), QString(row.message).isEmpty()) << row.message;
    EXPECT_EQ(message, row.message);
  }
  EXPECT_TRUE(FilesBelow(fDest).isEmpty());
  EXPECT_TRUE(QDir(fDest).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty()) << "no folder made";
}

TEST_F(ImportJob, PreflightMessages) {
  const struct {
    bool keys;
    const char* destination;
    const char* message;
  } rows[] = {{false, "Pictures", "No items to import are selected."},
              {true, "missing", "The destination does not exist."},
              {true, "Pictures", ""}};
  for (const auto& row : rows) {
    auto params = Params();
    if (!row.keys) params->keysToImport.clear();
    params->destinationPath = QVQtPath(fDir.path() + "/" + row.destination, true);
    QVRef<BRImportJob> job(new BRImportJob());
    job->setParams(params.get());
    QString message;
    EXPECT_EQ(job->preflight(nullptr, message), QString(row.message).isEmpty()) << row.message;
    EXPECT_EQ(message, row.message);
  }
}

// 200 photos imported on a worker while this thread reads the sources as the dialog does; then
// the same import cancelled part way: it stops before its next item, closes its session and
// leaves only whole files, each one it counted.
TEST_F(ImportJob, ManyItemsWhileBrowsingAndCancelled) {
  for (int i = 0; i < 200; ++i)
    QFile::copy(importcard::Fixture("IMG_0101.jpg"), fCard + QString("/DCIM/100TEST/C%1.jpg").arg(i, 3, 10, QChar('0')));
  for (const bool cancel : {false, true}) {
    QDir(fDest).removeRecursively();
    QDir().mkpath(fDest);
    // The second round takes the same photos again, the record of the first notwithstanding.
    auto params = Params(!cancel);
    ASSERT_EQ(params->keysToImport.size(), 203);
    QVRef<BRImportJob> job(new BRImportJob());
    job->setSourcesManager(fManager.get());
    job->setParams(params.get());
    QVRef<QVBackgroundTaskMgr> tasks(new QVBackgroundTaskMgr());
    QVRef<QVBackgroundTaskMgrJobParams> jobParams(new QVBackgroundTaskMgrJobParams());
    jobParams->name = "Import CARD";
    std::promise<void> ended;
    jobParams->completion = [&ended](IQVBackgroundTaskMgrImplementation*) { ended.set_value(); };
    int jobId = -1;
    ASSERT_EQ(tasks->addJob(job.get(), jobParams.get(), &jobId), 0);
    std::future<void> done = ended.get_future();
    int reads = 0;
    while (done.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) {
      QList<BRImportItem*> items;
      fManager->getSourceItems(id(), items);
      for (BRImportItem* item : items) {
        (void)item->importChecked.load();
        item->Release();
      }
      fManager->getListOfDevicesDoingDownload();
      if (cancel && ++reads == 20) tasks->cancelJob(jobId);
    }
    tasks->shutdown();
    EXPECT_TRUE(fManager->getListOfDevicesDoingDownload().isEmpty()) << "the session was closed";
    const QStringList placed = FilesBelow(fDest);
    EXPECT_EQ(placed.size(), job->importedCount()) << "only whole files, each counted";
    if (cancel) {
      EXPECT_LT(job->importedCount(), 203);
    } else {
      EXPECT_EQ(job->importedCount(), 203);
    }
  }
}

// Three failed downloads in a row are item errors; the fourth stops the import as a source gone
// offline. A download that comes through in between starts the count again.
TEST_F(ImportJob, TheFourthFailedDownloadInARowStops) {
  for (int i = 0; i < 5; ++i)
    QFile::copy(importcard::Fixture("IMG_0101.jpg"), fCard + QString("/DCIM/100TEST/F%1.jpg").arg(i));
  const struct {
    std::set<int> failing;  // requests answered 1016
    int stop;
    int imported;
  } rows[] = {{{0, 1, 2, 3, 4, 5, 6, 7}, 1080, 0}, {{0, 1, 2, 4, 5, 6}, 0, 2}, {{1, 2, 3}, 0, 5}};
  for (const auto& row : rows) {
    QDir(fDest).removeRecursively();
    QDir().mkpath(fDest);
    auto params = Params(false);
    ASSERT_EQ(params->keysToImport.size(), 8);
    fManager->requests = 0;
    fManager->hook = [&row](int request) { return row.failing.count(request) ? 1016 : 0; };
    QVRef<BRImportJob> job(new BRImportJob());
    job->setSourcesManager(fManager.get());
    job->setParams(params.get());
    job->run();
    fManager->hook = {};
    EXPECT_EQ(job->stopCode(), row.stop);
    EXPECT_EQ(job->importedCount(), row.imported);
    EXPECT_EQ(FilesBelow(fDest).size(), row.imported);
    int itemErrors = 0, offline = 0;
    for (const auto& error : job->errors()) {
      itemErrors += error.message.startsWith("Error downloading item") ? 1 : 0;
      offline += error.code == 1080 ? 1 : 0;
    }
    EXPECT_EQ(itemErrors, row.stop == 0 ? int(row.failing.size()) : 3);
    EXPECT_EQ(offline, row.stop == 1080 ? 1 : 0);
    if (row.stop == 1080) EXPECT_EQ(fManager->requests.load(), 4) << "nothing asked after the stop";
    EXPECT_TRUE(fManager->getListOfDevicesDoingDownload().isEmpty()) << "the session was closed";
  }
}

// A cancelled import with Eject When Done leaves the card in and closes what it opened; the
// same import run to its end ejects the card once.
TEST_F(ImportJob, ACancelledImportDoesNotEject) {
  for (const bool cancel : {true, false}) {
    QDir(fDest).removeRecursively();
    QDir().mkpath(fDest);
    auto params = Params(false);
    params->ejectWhenDone = true;
    QVRef<BRImportJob> job(new BRImportJob());
    job->setSourcesManager(fManager.get());
    job->setParams(params.get());
    QVRef<QVBackgroundTaskMgr> tasks(new QVBackgroundTaskMgr());
    QVRef<QVBackgroundTaskMgrJobParams> jobParams(new QVBackgroundTaskMgrJobParams());
    jobParams->name = "Import CARD";
    std::promise<void> ended;
    jobParams->completion = [&ended](IQVBackgroundTaskMgrImplementation*) { ended.set_value(); };
    std::atomic<int> jobId{-1};
    fManager->requests = 0;
    fManager->ejects = 0;
    fManager->hook = [&](int request) {
      if (cancel && request == 1) tasks->cancelJob(jobId.load());
      return 0;
    };
    int id = -1;
    ASSERT_EQ(tasks->addJob(job.get(), jobParams.get(), &id), 0);
    jobId = id;
    ended.get_future().wait();
    tasks->shutdown();
    fManager->hook = {};
    EXPECT_EQ(fManager->ejects.load(), cancel ? 0 : 1);
    EXPECT_EQ(job->importedCount(), cancel ? FilesBelow(fDest).size() : 3);
    if (cancel) EXPECT_LT(job->importedCount(), 3);
    EXPECT_TRUE(fManager->getListOfDevicesDoingDownload().isEmpty()) << "the session was closed";
    for (const QString& placed : FilesBelow(fDest))
      EXPECT_EQ(importcard::Bytes(fDest + "/" + placed), importcard::Bytes(importcard::Fixture(placed)))
          << "only whole photos: " << placed.toStdString();
  }
}

// Generated names: the capitalised extension when asked, the name cut to 250 characters before
// its extension, and names that come out the same made free without passing the file system's
// limit.
TEST_F(ImportJob, GeneratedNamesAreCutAndCapitalised) {
  const QString longText(300, QChar('x'));
  const struct {
    QString rule;
    bool capitalise;
    QStringList names;  // sorted
  } rows[] = {
      {"{filename}", true, {"IMG_0101.JPG", "IMG_0102.JPG", "IMG_0103.JPG"}},
      {"{filename}" + longText, false,
       {"IMG_0101" + QString(242, 'x') + ".jpg", "IMG_0102" + QString(242, 'x') + ".jpg",
        "IMG_0103" + QString(242, 'x') + ".jpg"}},
  };
  for (const auto& row : rows) {
    QDir(fDest).removeRecursively();
    QDir().mkpath(fDest);
    auto params = Params(false);
    QVRef<HMRenameRules> rules(new HMRenameRules());
    rules->setEnabled(true);
    rules->setRename(row.rule);
    rules->setCapitalizeExtension(row.capitalise);
    params->setRenameRules(rules.get());
    ImportAll(params.get(), 3);
    EXPECT_EQ(FilesBelow(fDest), row.names);
  }
  // All three named alike: the first takes the cut name, the others free names within 255 bytes.
  QDir(fDest).removeRecursively();
  QDir().mkpath(fDest);
  auto params = Params(false);
  QVRef<HMRenameRules> rules(new HMRenameRules());
  rules->setEnabled(true);
  rules->setRename(longText);
  params->setRenameRules(rules.get());
  QVRef<BRImportJob> job = ImportAll(params.get(), 3);
  const QStringList placed = FilesBelow(fDest);
  ASSERT_EQ(placed.size(), 3) << job->errors().size();
  EXPECT_TRUE(placed.contains(QString(250, 'x') + ".jpg"));
  for (const QString& name : placed) EXPECT_LE(QFile::encodeName(name).size(), 255) << name.toStdString();
}

// The import's naming over a card with a raw file and its JPEG (one shot): the two share one
// number, a name taken at the destination gets a free one and the file there stays as it was,
// a template that gives a photo no name leaves it its own; the import's rating and label become
// the catalogue's marks, and a develop preset no longer stored imports the photos without one.
TEST_F(ImportJob, RenamedInSequenceWithTwinsMarksAndAMissingDevelopPreset) {
  const QString folder = fCard + "/DCIM/100TEST";
  ASSERT_TRUE(QFile::copy(ZELK_SOURCE_DIR "/tests/fixtures/dng/cfa_o1.dng", folder + "/IMG_0101.DNG"));
  QFile sidecar(folder + "/IMG_0101.xmp");
  ASSERT_TRUE(sidecar.open(QIODevice::WriteOnly));
  sidecar.write("<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"/>");
  sidecar.close();
  // The sidecar of the photo that takes the taken name has its own name taken too.
  QFile takenSidecar(fDest + "/Trip_008.xmp");
  ASSERT_TRUE(takenSidecar.open(QIODevice::WriteOnly));
  takenSidecar.write("already here");
  takenSidecar.close();
  ASSERT_TRUE(QFile::copy(importcard::Fixture("IMG_0102.jpg"), folder + "/IMG_0102.XMP"));
  QFile taken(fDest + "/Trip_008.jpg");
  ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
  taken.write("already here");
  taken.close();
  auto params = Params(false);
  ASSERT_EQ(params->keysToImport.size(), 4);
  QVRef<HMRenameRules> rules(new HMRenameRules());
  rules->setEnabled(true);
  rules->setRename("Trip_{seq_nnn}");
  rules->setSequenceStart(7);
  params->setRenameRules(rules.get());
  QVRef<QVExploreMetadataProperties> import(new QVExploreMetadataProperties());
  import->setCopyright(QStringLiteral("(c) Ana"));
  import->setRating(4);
  import->setLabel(QStringLiteral("Yellow"));
  params->setMetadata(import.get());
  params->presetId = "3f0d2c1e-0000-4000-8000-000000000000";
  QVRef<BRImportJob> job = ImportAll(params.get(), 4);
  // The files are the card's, byte for byte: the import's fields are the catalogue's record.
  // The sidecar follows its shot's new name (the raw file and the JPEG share it, the first copy
  // stays); a sidecar's name already taken is left as it was.
  EXPECT_EQ(FilesBelow(fDest), (QStringList{"Trip_007.DNG", "Trip_007.jpg", "Trip_007.xmp", "Trip_008 1.XMP",
                                            "Trip_008 1.jpg", "Trip_008.jpg", "Trip_008.xmp", "Trip_009.jpg"}));
  EXPECT_EQ(importcard::Bytes(fDest + "/Trip_007.xmp"), importcard::Bytes(folder + "/IMG_0101.xmp"));
  EXPECT_EQ(importcard::Bytes(fDest + "/Trip_008.xmp"), QByteArray("already here"));
  EXPECT_EQ(importcard::Bytes(fDest + "/Trip_007.jpg"), importcard::Bytes(importcard::Fixture("IMG_0101.jpg")));
  EXPECT_EQ(importcard::Bytes(fDest + "/Trip_008.jpg"), QByteArray("already here"));
  QList<BRImportJobItem*> items;
  job->getImportItemList(items);
  for (BRImportJobItem* item : items) {
    ASSERT_NE(item->destinationPhoto(), nullptr) << item->name.toStdString();
    QVExploreBaseItem* read = nullptr;
    ASSERT_EQ(QVExploreService::sharedInstance()->readCopy(item->destinationPhoto()->key(), 0x10, &read), 0);
    QVRef<QVExploreBaseItem> held(read);
    auto* media = dynamic_cast<QVExploreMediaItem*>(read);
    ASSERT_NE(media, nullptr);
    EXPECT_EQ(media->rating(), 4) << item->name.toStdString();
    EXPECT_EQ(media->label(), 2) << item->name.toStdString();
  }
  // A template that gives nothing for these photos: they keep their names.
  QDir(fDest).removeRecursively();
  QDir().mkpath(fDest);
  auto again = Params(false);
  QVRef<HMRenameRules> empty(new HMRenameRules());
  empty->setEnabled(true);
  empty->setRename("{iptc_city}");
  again->setRenameRules(empty.get());
  ImportAll(again.get(), 4);
  EXPECT_EQ(FilesBelow(fDest), (QStringList{"IMG_0101.DNG", "IMG_0101.jpg", "IMG_0101.xmp", "IMG_0102.XMP",
                                            "IMG_0102.jpg", "IMG_0103.jpg"}));
}

// The backup holds each photo's sidecars beside it under the photo's backup name, as the
// destination does; a sidecar's name already taken in the backup is left as it was.
TEST_F(ImportJob, SidecarsGoToTheBackupWithTheirPhotos) {
  const QString folder = fCard + "/DCIM/100TEST";
  const QString backup = fDir.path() + "/Backup";
  QDir().mkpath(backup);
  const auto write = [](const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
  };
  write(folder + "/IMG_0101.xmp", "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"/>");
  write(folder + "/IMG_0102.XMP", "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><!-- 2 --></x:xmpmeta>");
  write(backup + "/Trip_002.XMP", "already here");
  auto params = Params();
  ASSERT_EQ(params->keysToImport.size(), 3);
  QVRef<HMRenameRules> rules(new HMRenameRules());
  rules->setEnabled(true);
  rules->setRename("Trip_{seq_nnn}");
  params->setRenameRules(rules.get());
  params->backupEnable = true;
  params->backupPath = QVQtPath(backup, true);
  ImportAll(params.get(), 3);
  const QStringList placed{"Trip_001.jpg", "Trip_001.xmp", "Trip_002.XMP", "Trip_002.jpg", "Trip_003.jpg"};
  EXPECT_EQ(FilesBelow(fDest), placed);
  EXPECT_EQ(FilesBelow(backup), placed);
  EXPECT_EQ(importcard::Bytes(backup + "/Trip_001.xmp"), importcard::Bytes(folder + "/IMG_0101.xmp"));
  EXPECT_EQ(importcard::Bytes(fDest + "/Trip_002.XMP"), importcard::Bytes(folder + "/IMG_0102.XMP"));
  EXPECT_EQ(importcard::Bytes(backup + "/Trip_002.XMP"), QByteArray("already here"));
  EXPECT_EQ(importcard::Bytes(backup + "/Trip_001.jpg"), importcard::Bytes(importcard::Fixture("IMG_0101.jpg")));
}

// A zero-byte and a cut-off JPEG are imported as files, byte for byte, beside the whole ones.
TEST_F(ImportJob, EmptyAndTruncatedPhotosAreImportedAsFiles) {
  QFile(fCard + "/DCIM/100TEST/EMPTY.JPG").open(QIODevice::WriteOnly);
  const QByteArray whole = importcard::Bytes(importcard::Fixture("IMG_0101.jpg"));
  QFile cut(fCard + "/DCIM/100TEST/CUT.JPG");
  ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
  cut.write(whole.left(whole.size() / 3));
  cut.close();
  auto params = Params(false);
  ASSERT_EQ(params->keysToImport.size(), 5);
  QVRef<BRImportJob> job = ImportAll(params.get(), 5);
  EXPECT_EQ(QFileInfo(fDest + "/EMPTY.JPG").size(), 0);
  EXPECT_EQ(importcard::Bytes(fDest + "/CUT.JPG"), whole.left(whole.size() / 3));
  EXPECT_EQ(FilesBelow(fDest).size(), 5);
}

// A destination or a backup folder that cannot be written stops the import at the first photo
// with one message naming it (not one per photo); what reached the destination stays, nothing is
// marked imported. (Run without root's right to write anywhere: see UNPRIVILEGED.)
TEST_F(ImportJob, AFolderThatCannotBeWrittenStopsWithOneMessage) {
  const QString backup = fDir.path() + "/Backup";
  const struct {
    bool destinationReadOnly;
    QString message;
    int placed;
  } rows[] = {{true, "The import destination " + fDest + " is not writeable.", 0},
              {false, "The backup folder " + backup + " is not writeable.", 1}};
  for (const auto& row : rows) {
    const QString folder = row.destinationReadOnly ? fDest : backup;
    ASSERT_TRUE(apptest::MakeReadOnlyFolder(folder));
    if (!apptest::ReadOnlyFolderRefuses(folder)) {
      apptest::MakeWritable(folder);
      GTEST_SKIP() << apptest::kWritesEverywhere;
    }
    auto params = Params();
    ASSERT_EQ(params->keysToImport.size(), 3);
    params->backupEnable = true;
    params->backupPath = QVQtPath(backup, true);
    params->ejectWhenDone = true;
    QVRef<BRImportJob> job(new BRImportJob());
    job->setSourcesManager(fManager.get());
    job->setParams(params.get());
    RunInBackground(job.get());
    apptest::MakeWritable(folder);
    EXPECT_EQ(job->stopCode(), EACCES);
    EXPECT_EQ(job->importedCount(), 0);
    const auto errors = job->errors();
    ASSERT_EQ(errors.size(), 1) << (errors.isEmpty() ? "" : errors.last().message.toStdString());
    EXPECT_EQ(errors[0].message, row.message);
    EXPECT_EQ(errors[0].severity, 3);
    EXPECT_EQ(FilesBelow(fDest).size(), row.placed);
    EXPECT_EQ(fManager->ejects, 0) << "a stopped import leaves the card in";
    EXPECT_EQ(Params()->keysToImport.size(), 3);
    QDir(fDest).removeRecursively();
    QDir().mkpath(fDest);
  }
}

// Subfolder templates as the folders the import makes, through the naming engine's path form:
// every field and every piece between fields outside a group is a level, a group is one; a "/"
// only separates levels, so templates written with "/" between their levels make what they did.
// The backup gets the same folders from its own engine, each engine counting once per photo.
TEST_F(ImportJob, SubfolderTemplatesMakeTheEnginesLevels) {
  const QString backup = fDir.path() + "/Backup";
  const struct {
    const char* pattern;
    QStringList folders;  // of IMG_0101 (2003-12-04), IMG_0102 (2001-08-01), IMG_0103 (1999-12-06)
  } rows[] = {
      {"{date_YYYY}{date_MM}", {"2003/12", "2001/08", "1999/12"}},
      {"{date_YYYY} {date_MM}", {"2003/12", "2001/08", "1999/12"}},
      {"Trip {date_YYYY}", {"Trip/2003", "Trip/2001", "Trip/1999"}},
      {"(Trip {date_YYYY})", {"Trip 2003", "Trip 2001", "Trip 1999"}},
      {"({date_YYYY}-{date_MM})", {"2003-12", "2001-08", "1999-12"}},
      {"{date_YYYY}/{date_MM}", {"2003/12", "2001/08", "1999/12"}},
      {"{date_YYYY} / /{date_MM}/", {"2003/12", "2001/08", "1999/12"}},
      {"{date_YYYY}/({date_YYYY}-{date_MM}-{date_DD})", {"2003/2003-12-04", "2001/2001-08-01", "1999/1999-12-06"}},
      {"Shoots/../{date_YYYY}", {"Shoots/2003", "Shoots/2001", "Shoots/1999"}},
      {"({date_YYYY} {seq_nn})", {"2003 01", "2001 02", "1999 03"}},
  };
  for (const auto& row : rows) {
    for (const QString& folder : {fDest, backup}) {
      QDir(folder).removeRecursively();
      QDir().mkpath(folder);
    }
    auto params = Params(false);
    QVRef<HMRenameRules> folders(new HMRenameRules());
    folders->setEnabled(true);
    folders->setRename(row.pattern);
    params->setGenerateSubfolders(folders.get());
    params->backupEnable = true;
    params->backupPath = QVQtPath(backup, true);
    QVRef<BRImportJob> job = ImportAll(params.get(), 3);
    const QStringList expected = QStringList{row.folders[0] + "/IMG_0101.jpg", row.folders[1] + "/IMG_0102.jpg",
                                             row.folders[2] + "/IMG_0103.jpg"};
    QStringList sorted = expected;
    sorted.sort();
    EXPECT_EQ(FilesBelow(fDest), sorted) << row.pattern;
    EXPECT_EQ(FilesBelow(backup), sorted) << row.pattern;
    QList<BRImportJobItem*> items;
    job->getImportItemList(items);
    for (BRImportJobItem* item : items) {
      EXPECT_TRUE(item->destinationFolder.isFolder()) << row.pattern;
      EXPECT_TRUE(expected.contains(QDir(fDest).relativeFilePath(item->destination.path()))) << row.pattern;
    }
  }
}

// A level that cannot be made (a file holds its name) is logged once for the whole job, with
// its path as it is ("%" and all), and the import goes on: the photos of other folders are
// placed, the ones for that folder fail with their own message.
TEST_F(ImportJob, ALevelThatCannotBeMadeIsLoggedOnceAndTheImportGoesOn) {
  QDir().mkpath(fCard + "/DCIM/101TEST");
  QFile::copy(importcard::Fixture("IMG_0101.jpg"), fCard + "/DCIM/101TEST/IMG_0101.jpg");
  const QString dest = fDir.path() + "/Photos 100%s";
  QDir().mkpath(dest);
  QFile blocker(dest + "/2003");
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  auto params = Params(false);
  ASSERT_EQ(params->keysToImport.size(), 4);
  params->destinationPath = QVQtPath(dest, true);
  QVRef<HMRenameRules> folders(new HMRenameRules());
  folders->setEnabled(true);
  folders->setRename("{date_YYYY}{date_MM}");
  params->setGenerateSubfolders(folders.get());
  QVRef<BRImportJob> job(new BRImportJob());
  job->setSourcesManager(fManager.get());
  job->setParams(params.get());
  zelktest::LogCapture log;
  RunInBackground(job.get());
  EXPECT_EQ(job->stopCode(), 0);
  EXPECT_EQ(job->importedCount(), 2);
  EXPECT_EQ(job->errors().size(), 2);
  QMap<QString, int> failed;
  for (const std::string& line : log.Lines()) {
    const std::string::size_type at = line.find("Import: Creating subfolder failed. May not be fatal.  ");
    if (at != std::string::npos) ++failed[QString::fromStdString(line.substr(at)).trimmed()];
  }
  const QString prefix = "Import: Creating subfolder failed. May not be fatal.  ";
  const QMap<QString, int> once{{prefix + dest + "/2003.", 1}, {prefix + dest + "/2003/12.", 1}};
  EXPECT_EQ(failed, once) << failed.keys().join(" | ").toStdString();
  EXPECT_EQ(FilesBelow(dest), (QStringList{"1999/12/IMG_0103.jpg", "2001/08/IMG_0102.jpg", "2003"}));
}

// A subfolder without any folder to go under gives 1001 and makes nothing, not even relative to
// the working folder; a key no field has is the engine's 1025, the other levels still made.
TEST_F(ImportJob, SubfolderWithoutAFolderOrWithAnUnknownKey) {
  auto params = Params(false);
  QVRef<HMRenameRules> folders(new HMRenameRules());
  folders->setEnabled(true);
  params->setGenerateSubfolders(folders.get());
  QVRef<BRImportJob> job(new BRImportJob());
  job->setParams(params.get());
  QVRef<BRImportJobItem> item(new BRImportJobItem());
  item->sourceName = "IMG_0101.jpg";
  item->sourceDate = QDateTime(QDate(2003, 12, 4), QTime(10, 0));
  HMRenameEngine engine;
  const QString cwd = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(fDir.path()));
  const struct {
    const char* pattern;
    QString base;
    int code;
    QString result;
  } rows[] = {
      {"{date_YYYY}", QString(), 1001, QString()},
      {"   ", QString(), 1001, QString()},
      {"{foo} {date_YYYY}", fDest, 1025, fDest + "/2003"},
      {"   ", fDest, 0, fDest},
  };
  for (const auto& row : rows) {
    folders->setRename(row.pattern);
    QVQtPath result;
    EXPECT_EQ(job->generateDestSubfolder(engine, item.get(), QVQtPath(row.base, true), result), row.code) << row.pattern;
    EXPECT_EQ(result.path(), row.result) << row.pattern;
  }
  QDir::setCurrent(cwd);
  EXPECT_FALSE(QFileInfo::exists(fDir.path() + "/2003")) << "nothing made where the program runs";
  EXPECT_TRUE(QFileInfo(fDest + "/2003").isDir());
  EXPECT_EQ(engine.mSequence.load(), 5) << "advanced once per call";
}

// A photo whose metadata has no capture date goes into the folder of its file's creation time.
TEST_F(ImportJob, APhotoWithoutACaptureDateIsFolderedByItsFile) {
  QImage image(16, 16, QImage::Format_RGB32);
  image.fill(Qt::darkCyan);
  ASSERT_TRUE(image.save(fCard + "/DCIM/100TEST/NODATE.JPG", "JPEG"));
  QDateTime created;
  ASSERT_EQ(QVQtPath(fCard + "/DCIM/100TEST/NODATE.JPG").created(created), 0);
  auto params = Params(false);
  ASSERT_EQ(params->keysToImport.size(), 4);
  QVRef<HMRenameRules> folders(new HMRenameRules());
  folders->setEnabled(true);
  folders->setRename("({date_YYYY}-{date_MM})");
  params->setGenerateSubfolders(folders.get());
  ImportAll(params.get(), 4);
  EXPECT_TRUE(FilesBelow(fDest).contains(created.toLocalTime().toString("yyyy-MM") + "/NODATE.JPG"))
      << FilesBelow(fDest).join(" ").toStdString();
}

// Date folders: the year and month (and day) of the capture date, else of the source file's
// creation time, made when missing and remembered for the job; no date is 1028, a folder that
// cannot be made its code.
TEST_F(ImportJob, DateFoldersOfTheCaptureDateOrTheFile) {
  QVRef<BRImportJob> job(new BRImportJob());
  QVRef<BRImportJobItem> dated(new BRImportJobItem());
  QVRef<QVExploreMetadataProperties> record(new QVExploreMetadataProperties());
  record->setCaptureDate(QDateTime(QDate(2003, 12, 4), QTime(10, 0)));
  dated->metadata = record->toJson(true);
  QVQtPath path(fDest, true);
  EXPECT_EQ(job->generateDestinationPathByYearMonth(dated.get(), path), 0);
  EXPECT_EQ(path.path(), fDest + "/2003/12");
  EXPECT_TRUE(QFileInfo(fDest + "/2003/12").isDir());
  path = QVQtPath(fDest, true);
  EXPECT_EQ(job->generateDestinationPathByYearMonthDay(dated.get(), path), 0);
  EXPECT_EQ(path.path(), fDest + "/2003/12/04");
  // Known to the job: not looked for or made again.
  ASSERT_TRUE(QDir(fDest + "/2003").removeRecursively());
  path = QVQtPath(fDest, true);
  EXPECT_EQ(job->generateDestinationPathByYearMonth(dated.get(), path), 0);
  EXPECT_FALSE(QFileInfo::exists(fDest + "/2003"));
  // No capture date: the source file's creation time.
  QVRef<BRImportJobItem> file(new BRImportJobItem());
  file->sourcePath = QVQtPath(fCard + "/DCIM/100TEST/IMG_0101.jpg");
  QDateTime created;
  ASSERT_EQ(file->sourcePath.created(created), 0);
  path = QVQtPath(fDest, true);
  EXPECT_EQ(job->generateDestinationPathByYearMonth(file.get(), path), 0);
  EXPECT_EQ(path.path(), fDest + "/" + created.toString("yyyy/MM"));
  // Neither: 1028; a source that went: its code; a file in the folder's place: the creation's code.
  QVRef<BRImportJobItem> none(new BRImportJobItem());
  path = QVQtPath(fDest, true);
  EXPECT_EQ(job->generateDestinationPathByYearMonth(none.get(), path), 1028);
  none->sourcePath = QVQtPath(fCard + "/gone.jpg");
  EXPECT_EQ(job->generateDestinationPathByYearMonth(none.get(), path), ENOENT);
  QFile blocker(fDir.path() + "/Blocked/2003");
  QDir().mkpath(fDir.path() + "/Blocked");
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  path = QVQtPath(fDir.path() + "/Blocked", true);
  EXPECT_NE(job->generateDestinationPathByYearMonth(dated.get(), path), 0);
}

// Each level is looked at on disk once per job: a level the job made (or found) is not looked
// for again, even when it went away in the meantime; the next job looks again.
TEST_F(ImportJob, EachLevelIsLookedAtOncePerJob) {
  auto params = Params(false);
  QVRef<HMRenameRules> folders(new HMRenameRules());
  folders->setEnabled(true);
  folders->setRename("{date_YYYY}{date_MM}");
  params->setGenerateSubfolders(folders.get());
  QVRef<BRImportJobItem> item(new BRImportJobItem());
  item->sourceName = "IMG_0101.jpg";
  item->sourceDate = QDateTime(QDate(2003, 12, 4), QTime(10, 0));
  QDir().mkpath(fDest + "/2003");  // found, not made
  for (int job = 0; job < 2; ++job) {
    QVRef<BRImportJob> run(new BRImportJob());
    run->setParams(params.get());
    HMRenameEngine engine;
    QVQtPath result;
    ASSERT_EQ(run->generateDestSubfolder(engine, item.get(), QVQtPath(fDest, true), result), 0);
    EXPECT_EQ(result.path(), fDest + "/2003/12");
    EXPECT_TRUE(QFileInfo(fDest + "/2003/12").isDir()) << "job " << job;
    ASSERT_TRUE(QDir(fDest + "/2003").removeRecursively());
    ASSERT_EQ(run->generateDestSubfolder(engine, item.get(), QVQtPath(fDest, true), result), 0);
    EXPECT_FALSE(QFileInfo::exists(fDest + "/2003")) << "known to job " << job << ", not looked for again";
  }
}
