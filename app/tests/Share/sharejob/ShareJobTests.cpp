// Sharing as JPEGs over a real catalogue: the photos rendered full size into the scratch folder
// under names of their own, handed to a recording service, a photo that cannot be rendered named
// in one message, and the files gone with the job; the two services of this system (copying into
// a chosen folder beside what it holds, opening with the desktop's application).
#include <gtest/gtest.h>

#include <CoreFoundation/CFURL.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>

#include "CatalogueSuite.h"
#include "ExportPhotoSupport.h"
#include "HMEmitter.h"
#include "HMShareImage.h"
#include "HMShareJob.h"
#include "HMShareServices.h"
#include "KTZShareManager.h"
#include "KTZShareService.h"
#include "QVPhotoLocation.h"
#include "QVQtPathUtils.h"
#include "UnprivilegedSupport.h"
#include "ZelkTestSupport.h"

namespace {

// A service of the system's kind that keeps the paths it was handed.
class Recorder : public KTZMacShareService {
 public:
  Recorder() : KTZMacShareService(QStringLiteral("Recorder"), QImage()) {}
  bool canShare(int) const override { return true; }
  void share(const QString&, const QList<const __CFURL*>& urls) override {
    for (const __CFURL* url : urls) paths << (url ? QVQtPathUtils::pathFromURL(url) : QString());
  }
  QStringList paths;
};

// A null URL becomes an empty string instead of being left out, so index i still belongs to photo
// i. The strings are copies and can be used after the job and its URLs are gone.
QStringList Paths(const QList<const __CFURL*>& urls) {
  QStringList paths;
  for (const __CFURL* url : urls) paths << (url ? QVQtPathUtils::pathFromURL(url) : QString());
  return paths;
}

class ShareJob : public apptest::CatalogueSuite {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sStarted);
    ASSERT_TRUE(fDir.isValid());
    // Two folders, so that two photos can have the same file name.
    for (const char* folder : {"a", "b"}) ASSERT_TRUE(QDir().mkpath(fDir.path() + "/" + folder));
    fService = new Recorder();
    // The tests give the job no photos directly; it gets them through this maker. fSources is read
    // when the maker is called, so photos added after SetUp() count.
    HMShareJob::setActiveContentMaker([this](HMShareJob* job) {
      for (QVPhotoLocation* location : fSources) job->addImageSource(location);
    });
  }
  // The hooks are static and would outlast the test, while the functions in them refer to this
  // fixture and to locals of the test body. They are emptied before those go.
  void TearDown() override {
    HMShareJob::setActiveContentMaker({});
    HMShareServices::setFolderChooserForTesting({});
    HMShareServices::setOpenerForTesting({});
    // The fixture gives back each location here, so a test that appends one must not release it
    // itself.
    for (QVPhotoLocation* location : fSources) location->Release();
    fService->release();
  }
  // A catalogued photo of that size as the selection's next location.
  void Photo(const QString& name, int width, int height) {
    const QString path = fDir.path() + "/" + name;
    QVRef<HMExportPhoto> photo = exporttest::CataloguedPhoto(path, width, height, QColor(200, 120, 40));
    fSources << new QVPhotoLocation(photo->exploreKey(), QVQtPath(path, false), false);
  }
  zelktest::TempHome fHome{"zelk-sharejob"};
  QTemporaryDir fDir;
  QList<QVPhotoLocation*> fSources;
  Recorder* fService = nullptr;
};

TEST_F(ShareJob, EachPhotoBecomesAFullSizeJpegOfItsOwnNameThatGoesWithTheJob) {
  Photo("a/beach.jpg", 300, 200);
  Photo("b/beach.jpg", 120, 160);  // the same name from another folder
  Photo("a/dunes.jpg", 64, 48);
  // A spy records only what is sent after it is made, so both come before startShare().
  QSignalSpy ready(HMEmitter::getSharedInstance(), &HMEmitter::imagesReady);
  QSignalSpy failed(KTZShareManager::sharedInstance(), &KTZShareManager::shareServiceFailure);
  // Held by pointer so that the job can be ended in the middle of the test, to see its files go.
  auto job = std::make_unique<HMShareJob>();
  job->startShare(fService);
  // Rendering is over when startShare() returns, and the three photos give one signal together,
  // not one each.
  EXPECT_FALSE(job->rendering());
  EXPECT_EQ(ready.size(), 1);
  EXPECT_EQ(failed.size(), 0);
  const QStringList files = Paths(job->getImagesToShare());
  ASSERT_EQ(files.size(), 3);
  const QString folder = HMShareImage::createShareTempFolderPath();
  const struct {
    const char* name;
    // The second beach.jpg gets a number because the first already has the name. Its upright 120 x
    // 160 shows that each name belongs to the right photo.
    QSize size;
  } expected[] = {{"beach.jpg", {300, 200}}, {"beach 1.jpg", {120, 160}}, {"dunes.jpg", {64, 48}}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(files[i], folder + "/" + expected[i].name);
    QImageReader reader(files[i]);
    EXPECT_EQ(reader.format(), "jpeg");
    EXPECT_EQ(reader.size(), expected[i].size) << "never resized";
  }
  // Ending the job deletes its files; the paths were copied beforehand and can still be checked.
  job.reset();
  for (const QString& file : files) EXPECT_FALSE(QFile::exists(file)) << file.toStdString();
}

TEST_F(ShareJob, APhotoThatCannotBeRenderedIsNamedAndTheOthersGoOn) {
  Photo("a/good.jpg", 40, 30);
  const QString broken = fDir.path() + "/b/broken.jpg";
  QFile file(broken);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("not a photo");
  file.close();
  // This file was never catalogued, so its location is built by hand with an empty key.
  fSources << new QVPhotoLocation(QVExploreKey(), QVQtPath(broken, false), false);
  QSignalSpy failed(KTZShareManager::sharedInstance(), &KTZShareManager::shareServiceFailure);
  HMShareJob job;
  job.startShare(fService);
  const QStringList files = Paths(job.getImagesToShare());
  // The failed photo keeps its place in the list, so anything reading the list has to expect null
  // entries.
  ASSERT_EQ(files.size(), 2);
  EXPECT_TRUE(QFileInfo(files[0]).isFile());
  EXPECT_TRUE(files[1].isEmpty()) << "a failed photo is a null entry";
  ASSERT_EQ(failed.size(), 1);
  // The message gives the bare file name without its folder, and ends with a line break.
  EXPECT_EQ(failed.at(0).at(0).toString(), "Unable to share the following image(s): broken.jpg\n");
}

TEST_F(ShareJob, NothingToShareRendersNothing) {
  QSignalSpy ready(HMEmitter::getSharedInstance(), &HMEmitter::imagesReady);
  HMShareJob job;
  job.startShare(fService);
  EXPECT_FALSE(job.rendering());
  EXPECT_TRUE(job.getImagesToShare().isEmpty());
  // With no photos imagesReady is not sent at all, so code waiting for it gets no call.
  EXPECT_EQ(ready.size(), 0);
}

TEST_F(ShareJob, CopyToFolderCopiesBesideWhatTheFolderHoldsAndSaysWhenItCannot) {
  HMShareServices::install();
  HMShareServices::install();  // once only
  KTZShareManager* manager = KTZShareManager::sharedInstance();
  int copies = 0;
  for (KTZShareService* service : manager->getSystemServices())
    if (service->name() == HMShareServices::copyToFolderName()) ++copies;
  EXPECT_EQ(copies, 1);
  // Both services are given back with release() at the end of the test.
  KTZShareService* copy = manager->allocServiceByName("Copy to Folder...");
  ASSERT_NE(copy, nullptr);
  KTZShareService* open = manager->allocServiceByName("Open With Default Application");
  ASSERT_NE(open, nullptr);
  // The copy is complete when share() returns, so the job may delete its files afterwards.
  EXPECT_FALSE(copy->keepsFiles());
  EXPECT_TRUE(open->keepsFiles()) << "the application reads them after the share";

  Photo("a/beach.jpg", 50, 40);
  const QString into = fDir.path() + "/into";
  ASSERT_TRUE(QDir().mkpath(into));
  QFile old(into + "/beach.jpg");
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("kept");
  old.close();
  QSignalSpy success(manager, &KTZShareManager::shareServiceSuccess);
  QSignalSpy picked(manager, &KTZShareManager::shareServicePicked);
  QSignalSpy failure(manager, &KTZShareManager::shareServiceFailure);
  // The counts are running totals, because the spies are not emptied between rows: the cancelled
  // row still shows the 1 success of the first and adds 1 picking. The order of the rows therefore
  // matters.
  const struct {
    QString folder;
    int successes, pickings, failures;
  } cases[] = {
      {into, 1, 0, 0},
      {QString(), 1, 1, 0},                   // cancelled
      {fDir.path() + "/missing", 1, 1, 1},  // no such folder
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder.toStdString());
    HMShareServices::setFolderChooserForTesting([&] { return c.folder; });
    // A new job for each row, alive until share() has read its files. startShare() only renders
    // here; the test calls share() itself, which is why the first row has one success and not two.
    HMShareJob job;
    job.startShare(copy);
    copy->share(QString(), job.getImagesToShare());
    EXPECT_EQ(success.size(), c.successes);
    EXPECT_EQ(picked.size(), c.pickings);
    EXPECT_EQ(failure.size(), c.failures);
  }
  QFile kept(into + "/beach.jpg");
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), "kept") << "nothing there is replaced";
  QImageReader copied(into + "/beach 1.jpg");
  EXPECT_EQ(copied.size(), QSize(50, 40));

  // Opening: each file to the desktop's opener; the files outlive the job.
  QList<QUrl> opened;
  // Stands in for the desktop: it notes the URL and reports success, so no application is started.
  HMShareServices::setOpenerForTesting([&](const QUrl& url) {
    opened << url;
    return true;
  });
  // Outside the block, since the file is looked for after the job has ended.
  QStringList files;
  {
    HMShareJob job;
    job.startShare(open);
    files = Paths(job.getImagesToShare());
    open->share(QString(), job.getImagesToShare());
  }
  ASSERT_EQ(opened.size(), 1);
  EXPECT_EQ(opened[0], QUrl::fromLocalFile(files[0]));
  EXPECT_TRUE(QFile::exists(files[0])) << "left for the next start's clean-up";
  // Exactly 1: the files of the three copy jobs went with those jobs, and only the opened one
  // stayed. This call also clears it away.
  EXPECT_EQ(HMShareImage::removeLeftoverFiles(HMShareImage::createShareTempFolderPath()), 1);
  copy->release();
  open->release();
  // Empties the shared manager, which would otherwise carry the installed services into the next
  // test.
  manager->clearServicesForTesting();
}

// A chosen folder that refuses writing is said so, and nothing lands there.
TEST_F(ShareJob, CopyToAFolderThatRefusesWritingSaysSo) {
  const QString locked = fDir.path() + "/locked";
  ASSERT_TRUE(apptest::MakeReadOnlyFolder(locked));
  // Some accounts, such as root, can write to a read-only folder, and then there is no refusal to
  // test. The folder is made writable first because GTEST_SKIP() returns at once and the last
  // lines are not reached.
  if (!apptest::ReadOnlyFolderRefuses(locked)) {
    apptest::MakeWritable(locked);
    GTEST_SKIP() << apptest::kWritesEverywhere;
  }
  HMShareServices::install();
  KTZShareManager* manager = KTZShareManager::sharedInstance();
  KTZShareService* copy = manager->allocServiceByName("Copy to Folder...");
  ASSERT_NE(copy, nullptr);
  Photo("a/beach.jpg", 50, 40);
  QSignalSpy success(manager, &KTZShareManager::shareServiceSuccess);
  QSignalSpy failure(manager, &KTZShareManager::shareServiceFailure);
  HMShareServices::setFolderChooserForTesting([&] { return locked; });
  {
    // The block ends the job before the checks.
    HMShareJob job;
    job.startShare(copy);
    copy->share(QString(), job.getImagesToShare());
  }
  EXPECT_EQ(success.size(), 0);
  ASSERT_EQ(failure.size(), 1);
  EXPECT_EQ(failure.at(0).at(0).toString(), QString("The folder \"%1\" cannot be written.").arg(locked));
  // Hidden entries are listed too, so a partial file under a dot name would also be found.
  EXPECT_TRUE(QDir(locked).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
  // Undone before fDir removes the folder with the fixture.
  apptest::MakeWritable(locked);
  copy->release();
  manager->clearServicesForTesting();
}

}  // namespace
