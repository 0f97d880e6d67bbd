// The share button over the real window: the menu by services and module, a share job from the
// chosen service to the files handed over, the clean-up that leaves a newer job alone, a share
// with nothing to share, the failure box, publishing, and the scratch folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include <CoreFoundation/CFURL.h>

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

#include "BRPlugin.h"
#include "HMConstants.h"
#include "HMDoc.h"
#include "HMDocMgr.h"
#include "HMMainWindow.h"
#include "HMShareImage.h"
#include "HMShareJob.h"
#include "HostWindowHarness.h"
#include "KTZShareManager.h"
#include "KTZShareService.h"
#include "BRPublishController.h"
#include "BRPublishDlg.h"
#include "ZarvoButton.h"
#include "QVExploreService.h"
#include "QVPhotoLocation.h"
#include "QVQtPathUtils.h"
#include "WidgetTestSupport.h"
#include "ZarvoMessageBox.h"
#include "ZarvoProgressMgr.h"
#include "ZarvoShareToolButton.h"

namespace moduletest {
namespace {

// A system service that takes up to `most` images and records what it was given; `onShare`
// reports back as a real one would.
class TestService : public KTZMacShareService {
 public:
  TestService(const QString& name, int most) : KTZMacShareService(name, QImage()), fMost(most) {}
  bool canShare(int count) const override {
    asked.append(count);
    return count <= fMost;
  }
  void share(const QString& text, const QList<const __CFURL*>& urls) override {
    shared.append({text, int(urls.size())});
    if (onShare) onShare();
  }
  mutable QList<int> asked;
  QList<QPair<QString, int>> shared;
  std::function<void()> onShare;

 private:
  int fMost;
};

// A service of another kind: never listed.
class OtherService : public KTZShareService {
 public:
  OtherService() : KTZShareService(QStringLiteral("Other"), QImage()) {}
  bool canShare(int) const override { return true; }
  void share(const QString&, const QList<const __CFURL*>&) override {}
};

class Share : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(harness.started());
    KTZShareManager::sharedInstance()->clearServicesForTesting();
    ZarvoMessageBox::setResponder([this](const ZarvoMessageBoxRecord& record) {
      boxes.append(record);
      return QStringLiteral("OK");
    });
    ASSERT_EQ(window().initializeSharing(), 0);
    ZarvoProgressMgr::sharedInstance()->setDelay(500);
    // The window's side only: the tests give the jobs their files.
    HMShareJob::setHoldRenderingForTesting(true);
  }
  void TearDown() override {
    HMShareJob::setHoldRenderingForTesting(false);
    ZarvoMessageBox::setResponder({});
    KTZShareManager::sharedInstance()->clearServicesForTesting();
    BRPlugin::sTestInstance = nullptr;
    for (QVPhotoLocation* location : browse.testSelection) location->Release();
    for (CFURLRef url : files) CFRelease(url);
  }
  HMMainWindow& window() { return *harness.window(); }
  QMenu* Menu() { return window().shareButton()->menu(); }

  TestService* AddService(const QString& name, int most) {
    auto* service = new TestService(name, most);
    KTZShareManager::sharedInstance()->addServiceForTesting(service, true);
    service->release();  // the manager's reference keeps it
    return service;
  }
  // "text" per entry, with "(off)" for a disabled one, after the menu was opened.
  QStringList MenuEntries() {
    window().onShareMenuAboutToShow();
    QStringList entries;
    for (QAction* action : Menu()->actions())
      entries << action->text() + (action->isEnabled() ? QString() : QStringLiteral(" (off)"));
    return entries;
  }
  QAction* Entry(const QString& text) {
    window().onShareMenuAboutToShow();
    for (QAction* action : Menu()->actions())
      if (action->text() == text) return action;
    return nullptr;
  }
  void SelectPhotos(int count) {
    const QString home = QString::fromStdString(widgettest::HomePath());
    for (int i = 0; i < count; ++i) {
      const QString path = home + QStringLiteral("/photo%1.jpg").arg(i);
      QFile file(path);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      QVExploreKey key;
      ASSERT_EQ(QVExploreService::sharedInstance()->keyFromPath(QVQtPath(path, false), &key), 0);
      browse.testSelection.append(new QVPhotoLocation(key, QVQtPath(path, false), false));
      files.append(QVQtPathUtils::createURL(QVQtPath(path, false)));
    }
    BRPlugin::sTestInstance = &browse;
  }
  QList<const __CFURL*> Files() const {
    QList<const __CFURL*> list;
    for (CFURLRef url : files) list.append(url);
    return list;
  }

  HostWindowHarness harness;
  BRPlugin browse;
  QList<CFURLRef> files;
  QList<ZarvoMessageBoxRecord> boxes;
};

// Listed: system services that take the count, never a second entry of the gallery service's
// name, never another kind; the gallery service last, disabled outside browse.
TEST_F(Share, MenuByServicesAndModule) {
  ASSERT_TRUE(harness.activate(HMConstants::kQVKTZPluginIDBrowse));
  EXPECT_EQ(MenuEntries(), QStringList{"Photo Gallery"});
  TestService* mail = AddService(QStringLiteral("Mail"), 0);
  EXPECT_EQ(MenuEntries(), (QStringList{"Mail", "Photo Gallery"}));
  EXPECT_EQ(mail->asked.last(), 0);  // nothing selected
  AddService(QStringLiteral("Photo Gallery"), 10);
  KTZShareManager::sharedInstance()->addServiceForTesting(new OtherService, false);
  EXPECT_EQ(MenuEntries(), (QStringList{"Mail", "Photo Gallery"}));
  // The document module shares its one image: "Mail" takes none, the gallery is off.
  ASSERT_TRUE(harness.activate(HMConstants::kQVKTZPluginIDProcess));
  EXPECT_EQ(MenuEntries(), QStringList{"Photo Gallery (off)"});
  EXPECT_EQ(mail->asked.last(), 1);
}

// Chosen: the button off and no progress delay while the job renders; the files go to the
// service with the caption; success puts both back and the job goes 2 s later.
TEST_F(Share, JobSequence) {
  ASSERT_TRUE(harness.activate(HMConstants::kQVKTZPluginIDBrowse));
  SelectPhotos(2);
  TestService* mail = AddService(QStringLiteral("Mail"), 10);
  mail->onShare = [] { KTZShareManager::sharedInstance()->reportSuccess(); };
  window().onShareMenuTriggered(Entry(QStringLiteral("Mail")));
  HMShareJob* job = window().shareJob();
  ASSERT_NE(job, nullptr);
  EXPECT_EQ(job->imageSourceCount(), 2);
  EXPECT_FALSE(window().shareButton()->isEnabled());
  EXPECT_EQ(ZarvoProgressMgr::sharedInstance()->delay(), 0);
  job->finishRenderingForTesting(Files());
  ASSERT_EQ(mail->shared.size(), 1);
  EXPECT_EQ(mail->shared[0], qMakePair(QStringLiteral("#Zelkpics"), 2));
  EXPECT_TRUE(window().shareButton()->isEnabled());
  EXPECT_EQ(ZarvoProgressMgr::sharedInstance()->delay(), 500);
  EXPECT_EQ(window().shareJob(), job);
  widgettest::ServeEventsFor(2200);
  EXPECT_EQ(window().shareJob(), nullptr);
  EXPECT_EQ(HMShareJob::liveCount(), 0);
}

// A service that reports "picked" and then success, and a second share started within the 2 s:
// neither clean-up deletes the running job.
TEST_F(Share, OldCleanupLeavesTheNewJobAlone) {
  ASSERT_TRUE(harness.activate(HMConstants::kQVKTZPluginIDBrowse));
  SelectPhotos(1);
  TestService* mail = AddService(QStringLiteral("Mail"), 10);
  mail->onShare = [] {
    KTZShareManager::sharedInstance()->reportPicked();
    KTZShareManager::sharedInstance()->reportSuccess();
  };
  window().onShareMenuTriggered(Entry(QStringLiteral("Mail")));
  window().shareJob()->finishRenderingForTesting(Files());
  ASSERT_EQ(mail->shared.size(), 1);
  window().onShareMenuTriggered(Entry(QStringLiteral("Mail")));
  HMShareJob* second = window().shareJob();
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(second->rendering());
  widgettest::ServeEventsFor(2200);
  EXPECT_EQ(window().shareJob(), second);
  EXPECT_EQ(HMShareJob::liveCount(), 1);
}

// Nothing to share leaves the window usable: button on, delay back, no job.
TEST_F(Share, NothingToShareReturnsToIdle) {
  ASSERT_TRUE(harness.activate(HMConstants::kQVKTZPluginIDBrowse));
  TestService* mail = AddService(QStringLiteral("Mail"), 10);
  window().onShareMenuTriggered(Entry(QStringLiteral("Mail")));
  EXPECT_EQ(window().shareJob(), nullptr);
  EXPECT_TRUE(window().shareButton()->isEnabled());
  EXPECT_EQ(ZarvoProgressMgr::sharedInstance()->delay(), 500);
  EXPECT_TRUE(mail->shared.isEmpty());
  EXPECT_EQ(HMShareJob::liveCount(), 0);
}

TEST_F(Share, FailureBoxAndPublishing) {
  ASSERT_TRUE(harness.activate(HMConstants::kQVKTZPluginIDBrowse));
  SelectPhotos(1);
  TestService* mail = AddService(QStringLiteral("Mail"), 10);
  mail->onShare = [] { KTZShareManager::sharedInstance()->reportFailure(QStringLiteral("Disk full")); };
  window().onShareMenuTriggered(Entry(QStringLiteral("Mail")));
  window().shareJob()->finishRenderingForTesting(Files());
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_TRUE(boxes[0].title.isEmpty());
  EXPECT_EQ(boxes[0].text, QStringLiteral("Disk full"));
  EXPECT_TRUE(window().shareButton()->isEnabled());
  KTZShareManager::sharedInstance()->reportFailure(QString());
  EXPECT_EQ(boxes.size(), 1);
  // The gallery entry opens the publish dialog, which says publishing is not set up; no job.
  bool notSetUp = false;
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, &closer, [&] {
    auto* dialog = qobject_cast<BRPublishDlg*>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible()) return;
    closer.stop();
    notSetUp = dialog->mSetUpBtn->isVisible();
    dialog->reject();
  });
  closer.start(10);
  window().onShareMenuTriggered(Entry(QStringLiteral("Photo Gallery")));
  EXPECT_TRUE(notSetUp);
  EXPECT_EQ(window().shareJob(), nullptr);
  EXPECT_EQ(boxes.size(), 1);
  window().onShareMenuTriggered(nullptr);
}

// The scratch folder is 0700 and cleared of files; a link in its place is refused and no job
// renders.
TEST_F(Share, ScratchFolder) {
  const QString folder = HMShareImage::createShareTempFolderPath();
  ASSERT_FALSE(folder.isEmpty());
  struct stat info {};
  ASSERT_EQ(::lstat(QFile::encodeName(folder).constData(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  const QString outside = QString::fromStdString(widgettest::HomePath()) + QStringLiteral("/outside");
  ASSERT_TRUE(QDir().mkpath(outside + QStringLiteral("/kept")));
  QFile(outside + QStringLiteral("/kept/file")).open(QIODevice::WriteOnly);
  QFile(folder + QStringLiteral("/left.jpg")).open(QIODevice::WriteOnly);
  ASSERT_TRUE(QFile::link(outside + QStringLiteral("/kept"), folder + QStringLiteral("/link")));
  ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/sub")));
  QFile(folder + QStringLiteral("/sub/inner")).open(QIODevice::WriteOnly);
  EXPECT_EQ(HMShareImage::removeLeftoverFiles(folder), 2);
  EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/left.jpg")));
  EXPECT_FALSE(QFileInfo(folder + QStringLiteral("/link")).isSymLink());
  EXPECT_TRUE(QFileInfo::exists(outside + QStringLiteral("/kept/file")));
  EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/sub/inner")));

  ASSERT_TRUE(QDir(folder).removeRecursively());
  ASSERT_TRUE(QFile::link(outside, folder));
  EXPECT_TRUE(HMShareImage::createShareTempFolderPath().isEmpty());
  // No job renders; the window stays usable.
  ASSERT_TRUE(harness.activate(HMConstants::kQVKTZPluginIDBrowse));
  SelectPhotos(1);
  AddService(QStringLiteral("Mail"), 10);
  window().onShareMenuTriggered(Entry(QStringLiteral("Mail")));
  EXPECT_EQ(window().shareJob(), nullptr);
  EXPECT_TRUE(window().shareButton()->isEnabled());
  ASSERT_TRUE(QFile::remove(folder));
  QFile plain(folder);
  ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
  plain.close();
  EXPECT_TRUE(HMShareImage::createShareTempFolderPath().isEmpty());
}

}  // namespace
}  // namespace moduletest
