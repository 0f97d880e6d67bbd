// Cameras and phones as import sources over the scripted camera layer: listed by model name as
// they come and go, their listings (names from the device made legal, keys kept, photos
// imported before unchecked), imports byte for byte, a camera pulled out or stalling midway,
// and listings the device refuses.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <future>

#include "BRImportItem.h"
#include "BRImportJob.h"
#include "BRImportJobItem.h"
#include "BRImportParams.h"
#include "BRImportSource.h"
#include "BRImportSourceManagerLinux.h"
#include "CatalogueSuite.h"
#include "IBRImportPtpSourceAddedOrRemovedListener.h"
#include "QVBackgroundTaskMgr.h"
#include "QVBackgroundTaskMgrJobParams.h"
#include "QVFakeCameraAccess.h"
#include "QVQtPathUtils.h"

namespace {

QStringList FilesBelow(const QString& root) {
  QStringList files;
  QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) files << QDir(root).relativeFilePath(it.next());
  files.sort();
  return files;
}

QByteArray Bytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A small JPEG-like file of its own bytes per name (the import copies files, it does not decode).
QVFakeCameraAccess::FakeFile Photo(const QString& folder, const QString& name, int size, bool video = false) {
  QVFakeCameraAccess::FakeFile f;
  f.file.folder = folder;
  f.file.name = name;
  f.file.size = size;
  f.file.isVideo = video;
  f.file.created = QDateTime(QDate(2026, 5, 17), QTime(9, 30), Qt::UTC).addSecs(size);
  f.bytes = QByteArray("\xff\xd8\xff\xe1") + name.toUtf8();
  f.bytes.append(QByteArray(size - f.bytes.size(), char('a' + size % 26)));
  return f;
}

class CountingListener : public IBRImportPtpSourceAddedOrRemovedListener {
 public:
  void ptpSourceAddedOrRemovedCallback() override { ++told; }
  std::atomic<int> told{0};
};

QStringList SourceNames(IBRImportSourceManager* manager) {
  QList<BRImportSource*> sources;
  manager->getImportSources(sources);
  QStringList names;
  for (BRImportSource* source : sources) {
    names << source->displayName + (source->kind == BRImportSource::kDevice ? " (camera)" : "");
    source->Release();
  }
  return names;
}

const CameraDevice kCanon{"usb:001,004", "Canon EOS R8", "usb:001,004"};
const CameraDevice kPixel{"usb:001,007", "Pixel 8", "usb:001,007"};

class PtpSources : public apptest::CatalogueSuite {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sStarted);
    fCameras = std::make_shared<QVFakeCameraAccess>();
    ICameraAccess::setShared(fCameras);
    fDest = fDir.path() + "/Pictures";
    QDir().mkpath(fDest);
  }
  void TearDown() override {
    fManager = QVRef<BRImportSourceManagerLinux>();
    ICameraAccess::setShared(nullptr);
  }
  void Start() {
    fManager = QVRef<BRImportSourceManagerLinux>(new BRImportSourceManagerLinux());
    fManager->initImportDuplicateDetector(fDir.path() + "/data/AlreadyImportedDB");
  }
  static QString Id(const CameraDevice& device) { return BRImportSourceManagerLinux::cameraSourceId(device.id); }

  QVRef<BRImportParams> Params(const CameraDevice& device, bool skipDuplicates = true) {
    EXPECT_EQ(fManager->loadSourceContent(Id(device), false, skipDuplicates), 0);
    QVRef<BRImportParams> params(new BRImportParams());
    params->deviceId = Id(device);
    params->deviceName = device.name;
    params->destinationPath = QVQtPath(fDest, true);
    QList<BRImportItem*> items;
    fManager->getSourceItems(Id(device), items);
    for (BRImportItem* item : items) {
      if (item->importChecked.load()) params->keysToImport << item->key;
      item->Release();
    }
    return params;
  }
  // The job on a task manager's worker, as the program runs it.
  QVRef<BRImportJob> Run(BRImportParams* params, int waitMs = 60000) {
    QVRef<BRImportJob> job(new BRImportJob());
    job->setSourcesManager(fManager.get());
    job->setParams(params);
    job->setDownloadWaitLimit(waitMs);
    QVRef<QVBackgroundTaskMgr> tasks(new QVBackgroundTaskMgr());
    QVRef<QVBackgroundTaskMgrJobParams> jobParams(new QVBackgroundTaskMgrJobParams());
    jobParams->name = "Import camera";
    std::promise<void> ended;
    jobParams->completion = [&ended](IQVBackgroundTaskMgrImplementation*) { ended.set_value(); };
    int jobId = -1;
    EXPECT_EQ(tasks->addJob(job.get(), jobParams.get(), &jobId), 0);
    ended.get_future().wait();
    tasks->shutdown();
    return job;
  }
  QString TransfersFolder() const {
    return QVQtPathUtils::getUserAppDataPath().path() + QStringLiteral("/CameraTransfers");
  }

  QTemporaryDir fDir;
  QString fDest;
  std::shared_ptr<QVFakeCameraAccess> fCameras;
  QVRef<BRImportSourceManagerLinux> fManager;
};

}  // namespace

TEST_F(PtpSources, CamerasAreSourcesByModelNameAndComeAndGo) {
  fCameras->plug(kCanon, {Photo("/DCIM/100CANON", "IMG_0001.JPG", 400)});
  Start();
  EXPECT_EQ(SourceNames(fManager.get()), QStringList{"Canon EOS R8 (camera)"});
  CountingListener listener;
  fManager->addImportPtpSourceFoundListener(&listener);

  fCameras->plug(kPixel, {Photo("/DCIM/Camera", "PXL_1.jpg", 300)});
  EXPECT_EQ(listener.told.load(), 1);
  EXPECT_TRUE(fManager->refreshSources());
  EXPECT_EQ(SourceNames(fManager.get()), (QStringList{"Canon EOS R8 (camera)", "Pixel 8 (camera)"}));

  fCameras->unplug(kCanon.id);
  EXPECT_EQ(listener.told.load(), 2);
  EXPECT_TRUE(fManager->refreshSources());
  EXPECT_EQ(SourceNames(fManager.get()), QStringList{"Pixel 8 (camera)"});
  EXPECT_FALSE(fManager->refreshSources()) << "nothing changed since";
  EXPECT_EQ(fManager->loadSourceContent(Id(kCanon), false, true), 1005) << "a camera that went is no source";
  fManager->removeImportPtpSourceFoundListener(&listener);
}

// Names as the device gives them: each a file name of this folder, never a path or hidden.
TEST_F(PtpSources, ListingsMakeLegalNamesKeepKeysAndMarkEarlierImports) {
  struct Case {
    const char* onDevice;
    const char* expected;
  };
  const Case cases[] = {
      {"IMG_0001.JPG", "IMG_0001.JPG"}, {"../x.jpg", "_x.jpg"}, {"a/b.jpg", "a_b.jpg"}, {"\n.jpg", "_.jpg"},
      {".hidden.jpg", "hidden.jpg"},
  };
  QList<QVFakeCameraAccess::FakeFile> files;
  int size = 500;
  for (const Case& c : cases) files << Photo("/DCIM/100CANON", c.onDevice, size++);
  files << Photo("/DCIM/100CANON", "MVI_0002.MOV", 900, true);
  fCameras->plug(kCanon, files);
  Start();
  ASSERT_EQ(fManager->loadSourceContent(Id(kCanon), false, true), 0);
  QList<BRImportItem*> items;
  fManager->getSourceItems(Id(kCanon), items);
  ASSERT_EQ(items.size(), int(std::size(cases)) + 1);
  QList<qint64> keys;
  for (int i = 0; i < items.size(); ++i) {
    if (i < int(std::size(cases))) {
      EXPECT_EQ(items[i]->name, cases[i].expected) << cases[i].onDevice;
      EXPECT_FALSE(items[i]->isVideo);
    }
    EXPECT_TRUE(items[i]->importChecked.load());
    EXPECT_EQ(items[i]->creationDate, files[i].file.created);
    keys << items[i]->key.identifier();
    items[i]->Release();
  }
  EXPECT_EQ(std::set<qint64>(keys.begin(), keys.end()).size(), size_t(keys.size())) << "one key each";

  // The first photo imported before: unchecked on the next listing, under the key it had.
  const QDateTime created = files[0].file.created;
  ASSERT_EQ(fManager->setAlreadyImported("IMG_0001.JPG", created), 0);
  ASSERT_EQ(fManager->loadSourceContent(Id(kCanon), false, true), 0);
  fManager->getSourceItems(Id(kCanon), items);
  ASSERT_EQ(items.size(), keys.size());
  for (int i = 0; i < items.size(); ++i) {
    EXPECT_EQ(items[i]->key.identifier(), keys[i]) << i;
    EXPECT_EQ(items[i]->alreadyImported.load(), i == 0) << i;
    EXPECT_EQ(items[i]->importChecked.load(), i != 0) << i;
    items[i]->Release();
  }
}

TEST_F(PtpSources, ImportCopiesEveryCheckedItemByteForByteAndLeavesNoTransferBehind) {
  const QList<QVFakeCameraAccess::FakeFile> files{Photo("/DCIM/100CANON", "IMG_0001.JPG", 700),
                                                  Photo("/DCIM/100CANON", "IMG_0002.JPG", 800),
                                                  Photo("/DCIM/101CANON", "IMG_0001.JPG", 900)};
  fCameras->plug(kCanon, files);
  Start();
  auto params = Params(kCanon);
  ASSERT_EQ(params->keysToImport.size(), 3);
  QVRef<BRImportJob> job = Run(params.get());
  EXPECT_EQ(job->stopCode(), 0);
  EXPECT_EQ(job->importedCount(), 3);
  EXPECT_TRUE(job->errors().isEmpty());
  // The permissions of a new file here (0644 less the umask), which a card's photo gets too.
  const QByteArray probe = QFile::encodeName(fDir.path() + "/probe");
  const int made = ::open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  ASSERT_GE(made, 0);
  struct stat expected {};
  ASSERT_EQ(::fstat(made, &expected), 0);
  ::close(made);
  QList<QByteArray> arrived;
  for (const QString& file : FilesBelow(fDest)) {
    arrived << Bytes(fDest + "/" + file);
    // The camera's transfer became the photo itself: its own file now, no other name left for it.
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(fDest + "/" + file).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, expected.st_mode & 07777) << qPrintable(file);
    EXPECT_EQ(st.st_nlink, 1u) << qPrintable(file);
  }
  ASSERT_EQ(arrived.size(), 3) << qPrintable(FilesBelow(fDest).join(", "));
  for (const auto& f : files) EXPECT_TRUE(arrived.contains(f.bytes)) << qPrintable(f.file.folder + f.file.name);
  EXPECT_TRUE(FilesBelow(TransfersFolder()).isEmpty());
  EXPECT_TRUE(fManager->getListOfDevicesDoingDownload().isEmpty());
}

// Pulled out during a transfer: the import stops with the device's message, the photos before
// it are whole in the destination and marked imported, nothing half-written is left. Pulled out
// during the third transfer, and during one of the transfers asked for ahead while the first
// batch was placed.
TEST_F(PtpSources, CameraPulledOutMidImportStopsAndKeepsWhatArrived) {
  const struct {
    int photos;
    int arrived;  // the reads that came through before the cable came out
  } cases[] = {{5, 2}, {40, 34}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.photos);
    QDir(fDest).removeRecursively();
    QDir().mkpath(fDest);
    fCameras = std::make_shared<QVFakeCameraAccess>();
    ICameraAccess::setShared(fCameras);
    QList<QVFakeCameraAccess::FakeFile> files;
    for (int i = 1; i <= c.photos; ++i)
      files << Photo("/DCIM/100CANON", QString("C%1_%2.JPG").arg(c.photos).arg(i, 4, 10, QChar('0')), 1000 + i);
    fCameras->plug(kCanon, files);
    fCameras->unplugAfterReads(kCanon.id, c.arrived);
    Start();
    auto params = Params(kCanon);
    QVRef<BRImportJob> job = Run(params.get());
    EXPECT_EQ(job->stopCode(), 1080);
    ASSERT_FALSE(job->errors().isEmpty());
    EXPECT_EQ(job->errors().last().message, "The device Canon EOS R8 was disconnected.");
    EXPECT_EQ(job->importedCount(), c.arrived);
    const QStringList arrived = FilesBelow(fDest);
    ASSERT_EQ(arrived.size(), c.arrived) << qPrintable(arrived.join(", "));
    for (int i = 0; i < c.arrived; ++i) EXPECT_EQ(Bytes(fDest + "/" + arrived[i]), files[i].bytes);
    EXPECT_TRUE(FilesBelow(TransfersFolder()).isEmpty());
    bool before = false;
    fManager->alreadyImported(files[0].file.name, files[0].file.created, before);
    EXPECT_TRUE(before);
    fManager->alreadyImported(files[c.arrived].file.name, files[c.arrived].file.created, before);
    EXPECT_FALSE(before);
    // Once the import let go, the camera is no longer a source.
    EXPECT_TRUE(fManager->refreshSources());
    EXPECT_TRUE(SourceNames(fManager.get()).isEmpty());
    fManager = QVRef<BRImportSourceManagerLinux>();
  }
}

TEST_F(PtpSources, CameraThatStopsAnsweringEndsTheImport) {
  fCameras->plug(kCanon, {Photo("/DCIM/100CANON", "IMG_0001.JPG", 600), Photo("/DCIM/100CANON", "IMG_0002.JPG", 650)});
  Start();
  auto params = Params(kCanon);
  fCameras->setStallReads(true);
  QVRef<BRImportJob> job = Run(params.get(), 200);
  EXPECT_EQ(fCameras->readsStarted(), 1);
  // Released once the job has given up, so the stalled transfer ends too.
  fCameras->setStallReads(false);
  EXPECT_EQ(job->stopCode(), 1081);
  ASSERT_FALSE(job->errors().isEmpty());
  EXPECT_EQ(job->errors().last().message, "The device Canon EOS R8 is not responding.");
  EXPECT_TRUE(FilesBelow(fDest).isEmpty());
}

TEST_F(PtpSources, ListingsTheCameraRefuses) {
  struct Case {
    ICameraAccess::Status status;
    int code;
    const char* note;
  };
  const Case cases[] = {
      {ICameraAccess::kClaimed, 1003,
       "The camera Canon EOS R8 is in use by another program. Close the file manager's window for it and try again."},
      {ICameraAccess::kFailed, 1003, ""},
      {ICameraAccess::kGone, 1080, "The device Canon EOS R8 was disconnected."},
      // Busy at every asking: given up on after the retries, as a camera that went.
      {ICameraAccess::kBusy, 1080, "The device Canon EOS R8 was disconnected."},
  };
  fCameras->plug(kCanon, {Photo("/DCIM/100CANON", "IMG_0001.JPG", 600)});
  Start();
  for (const Case& c : cases) {
    fCameras->setListStatus(kCanon.id, c.status);
    EXPECT_EQ(fManager->loadSourceContent(Id(kCanon), false, true), c.code) << c.status;
    EXPECT_EQ(fManager->takeCameraNote(), QString(c.note)) << c.status;
    EXPECT_TRUE(fManager->takeCameraNote().isEmpty()) << "said once";
  }
  fCameras->setListStatus(kCanon.id, ICameraAccess::kOk);
  EXPECT_EQ(fManager->loadSourceContent(Id(kCanon), false, true), 0);
}
