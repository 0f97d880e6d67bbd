// The question about a settings sidecar another program changed: the setting that always takes
// the sidecar asks nothing; otherwise the box's answers (a table), a folder not in view asks
// nothing, "Apply to All" answers the folder's next question until a box without it, a question
// from a worker thread is shown on the main thread, and a window that holds the screen past the
// wait leaves the question for later; the answer carried out, an unreadable sidecar never taken.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTimer>

#include <thread>

#include "HMNDSidecarPathResolver.h"
#include "HMSettings.h"
#include "HMSidecarUpdateDialog.h"
#include "QVExploreParams.h"
#include "QVExploreService.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"
#include "QVNDServiceParams.h"
#include "QVNDSidecarFile.h"
#include "QVQtPathFilter.h"
#include "SettingsTestSupport.h"
#include "ZarvoMessageBox.h"

namespace {

class SidecarUpdate : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    apptest::ConfigureEdition();
    HMSidecarUpdateDialog::initialize(qApp);
  }
  void SetUp() override {
    fHome = qEnvironmentVariable("ZELK_HOME");
    fFolder = fHome + "/Shoot";
    ASSERT_TRUE(QDir().mkpath(fFolder));
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(fFolder + "/IMG_1.jpg", "JPEG"));
    QVExploreParams params;
    params.set(QVExploreParams::kDatastoreLocation, QVariant::fromValue(QVQtPath(fHome + "/ExploreService", true)));
    bool upgrade = false;
    ASSERT_EQ(QVExploreService::sharedInstance()->initialize(nullptr, &params, false, upgrade), 0);
    QVExploreService::sRunning = true;
    QVExploreService::ExploreParams explore;
    explore.catalogTree = true;
    QVExploreKey key;
    ASSERT_EQ(QVExploreService::sharedInstance()->explore(QVQtPath(fFolder, true), QVQtPathFilter(), explore, nullptr, &key),
              0);
    QVRef<QVNDServiceParams> nd(new QVNDServiceParams());
    nd->fDatastoreLocation = QVQtPath(fHome + "/NDService");
    nd->fWriteSidecars = true;
    QVRef<HMNDSidecarPathResolver> resolver(new HMNDSidecarPathResolver());
    nd->setSidecarPathResolver(resolver.get());
    ASSERT_EQ(QVNDService::sharedInstance()->initialize(nd.get()), 0);
    HMSettings::sharedInstance()->setAlwaysUpdateFromSidecar(false);
    // The browse view shows the folder; its remembered answers are these.
    HMSidecarUpdateDialog::setBrowseHooks({[this](const QVExploreKey&) { return fInView; },
                                           [this](bool& local, bool& sidecar) {
                                             local = fLocal;
                                             sidecar = fSidecar;
                                           },
                                           [this](bool local, bool sidecar) {
                                             fLocal = local;
                                             fSidecar = sidecar;
                                           }});
    ZarvoMessageBox::setResponder([this](const ZarvoMessageBoxRecord& record) {
      fAsked.append(record.text);
      if (record.checkBox && fTick) record.checkBox->setChecked(true);
      return fAnswer;
    });
  }
  void TearDown() override {
    ZarvoMessageBox::setResponder({});
    HMSidecarUpdateDialog::setBrowseHooks({});
    HMSettings::sharedInstance()->setAlwaysUpdateFromSidecar(true);
    QVNDService::shutdown();
    QVExploreService::shutdown();
    QVExploreService::sRunning = false;
  }
  // The question for IMG_1: whether its answers are final, and them.
  bool ask(bool& local, bool& sidecar) {
    local = sidecar = false;
    return HMSidecarUpdateDialog::runOnMainThread(QVQtPath(fFolder + "/IMG_1.jpg"), local, sidecar);
  }
  QString fHome, fFolder, fAnswer;
  QStringList fAsked;
  bool fInView = true, fLocal = false, fSidecar = false, fTick = false;
};

TEST_F(SidecarUpdate, TheSettingThatAlwaysTakesTheSidecarAsksNothing) {
  HMSettings::sharedInstance()->setAlwaysUpdateFromSidecar(true);
  bool local = false, sidecar = false;
  EXPECT_TRUE(ask(local, sidecar));
  EXPECT_TRUE(sidecar);
  EXPECT_FALSE(local);
  EXPECT_TRUE(fAsked.isEmpty());
}

TEST_F(SidecarUpdate, TheBoxsAnswersDecide) {
  const struct {
    const char* answer;
    bool local, sidecar;
  } cases[] = {{"Use Local Settings", true, false}, {"Update from Sidecar", false, true}, {"", false, false}};
  for (const auto& c : cases) {
    fAsked.clear();
    fAnswer = QString::fromLatin1(c.answer);
    bool local = false, sidecar = false;
    EXPECT_TRUE(ask(local, sidecar)) << c.answer;
    EXPECT_EQ(local, c.local) << c.answer;
    EXPECT_EQ(sidecar, c.sidecar) << c.answer;
    EXPECT_EQ(fAsked, QStringList{"Update IMG_1"}) << c.answer;
  }
}

TEST_F(SidecarUpdate, AFolderNotInViewIsNotAskedAbout) {
  fInView = false;
  bool local = false, sidecar = false;
  EXPECT_FALSE(ask(local, sidecar));
  EXPECT_FALSE(local || sidecar);
  EXPECT_TRUE(fAsked.isEmpty());
}

TEST_F(SidecarUpdate, ApplyToAllAnswersTheFoldersNextQuestionUntilABoxWithoutIt) {
  fAnswer = "Use Local Settings";
  fTick = true;
  bool local = false, sidecar = false;
  ASSERT_TRUE(ask(local, sidecar));
  EXPECT_TRUE(local);
  EXPECT_TRUE(fLocal) << "the answer is remembered for the folder";
  fAsked.clear();
  EXPECT_TRUE(ask(local, sidecar));
  EXPECT_TRUE(local);
  EXPECT_TRUE(fAsked.isEmpty()) << "answered without a box";
  // The browse view forgets it (another folder shown); the next box, unticked, clears it again.
  fLocal = false;
  fTick = false;
  fAnswer = "Update from Sidecar";
  EXPECT_TRUE(ask(local, sidecar));
  EXPECT_TRUE(sidecar);
  EXPECT_FALSE(fLocal || fSidecar);
  EXPECT_EQ(fAsked.size(), 1);
}

TEST_F(SidecarUpdate, AWorkersQuestionIsShownOnTheMainThread) {
  fAnswer = "Use Local Settings";
  bool local = false, sidecar = false, final = false, done = false;
  std::thread worker([&] {
    final = HMSidecarUpdateDialog::runOnMainThread(QVQtPath(fFolder + "/IMG_1.jpg"), local, sidecar);
    done = true;
  });
  // The main thread runs the box while the worker waits for it.
  while (fAsked.isEmpty()) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  worker.join();
  EXPECT_TRUE(done);
  EXPECT_TRUE(final);
  EXPECT_TRUE(local);
}

TEST_F(SidecarUpdate, AWindowHoldingTheScreenLeavesTheQuestionForLater) {
  QDialog modal;
  modal.setModal(true);
  modal.show();
  ASSERT_EQ(QApplication::activeModalWidget(), &modal);
  bool local = false, sidecar = false;
  EXPECT_FALSE(ask(local, sidecar));
  EXPECT_TRUE(fAsked.isEmpty());
  modal.hide();
}

TEST_F(SidecarUpdate, TheAnswerIsCarriedOutAndAnUnreadableSidecarIsNeverTaken) {
  const QString photo = fFolder + "/IMG_1.jpg", sidecar = fFolder + "/IMG_1.zelk";
  QString guid;
  ASSERT_EQ(QVExploreService::sharedInstance()->guidFromPath(QVQtPath(photo), &guid), 0);
  QVNDService* settings = QVNDService::sharedInstance();
  QVRef<QVNDPresetWrapper> local(new QVNDPresetWrapper(QByteArray("exposure -1"), guid));
  ASSERT_EQ(settings->setSettingForPhoto(guid, "develop", local.get(), false, false, QString()), 0);
  const auto develop = [&] {
    QVNDPresetWrapper* record = nullptr;
    settings->getSettingForPhotoCopy(guid, "develop", false, record);
    const QByteArray data = record ? record->data() : QByteArray();
    if (record) record->Release();
    return data;
  };
  // Another program's sidecar with other settings.
  QVNDSidecarFile::Contents theirs;
  theirs.guid = guid;
  theirs.settings.append({"develop", QByteArray("exposure +2"), 1, QString(), QString(), {}});
  const auto written = [&](const QByteArray& bytes) {
    QFile file(sidecar);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
  };
  const struct {
    const char* answer;
    QByteArray file;
    QByteArray settingsAfter;  // the photo's develop record
    QByteArray sidecarAfter;   // the develop record the sidecar then holds (empty: none read)
    bool changed;
    bool keptAside;
  } cases[] = {
      {"Use Local Settings", QVNDSidecarFile::encode(theirs), "exposure -1", "exposure -1", false, false},
      {"Update from Sidecar", QVNDSidecarFile::encode(theirs), "exposure +2", "exposure +2", true, false},
      {"Update from Sidecar", "{ not a sidecar", "exposure +2", "exposure +2", false, true},
      {"", QVNDSidecarFile::encode(theirs), "exposure +2", "exposure +2", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.answer) + " " + c.file.left(8).toStdString());
    QFile::remove(sidecar + ".unreadable");
    ASSERT_TRUE(written(c.file));
    fAnswer = QString::fromLatin1(c.answer);
    bool changed = true;
    EXPECT_EQ(HMSidecarUpdateDialog::settleConflict(photo, changed), 0);
    EXPECT_EQ(changed, c.changed);
    EXPECT_EQ(develop(), c.settingsAfter);
    QVNDSidecarFile::Contents now;
    ASSERT_EQ(QVNDSidecarFile::read(sidecar, now), 0);
    ASSERT_FALSE(now.settings.isEmpty());
    EXPECT_EQ(now.settings.first().data, c.sidecarAfter);
    EXPECT_EQ(QFileInfo::exists(sidecar + ".unreadable"), c.keptAside);
  }
  // Not asked (the folder out of view): nothing is done, and the conflict stays for later.
  fInView = false;
  bool changed = false;
  EXPECT_EQ(HMSidecarUpdateDialog::settleConflict(photo, changed), 1007);
}

}  // namespace
