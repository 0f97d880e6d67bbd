// A batch whose steps are edited by hand, through the placeholder modules: the first photo opened
// once, each step's module visited in order, only a hand-edited step's preset replaced by the one
// its module ended with, the batch run after the last module is left and the module of before
// current again; a cancel in a module, or a first photo that does not open, ends the run as
// cancelled without running it.
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "HMBatchJob.h"
#include "HMBatchParams.h"
#include "HMBatchResult.h"
#include "HMBatchStep.h"
#include "KTZPreset.h"
#include "KTZRunInfo.h"
#include "ModulesTestSupport.h"

namespace moduletest {
namespace {

class BatchHandEditTest : public ModulesTest {
 protected:
  void SetUp() override {
    ModulesTest::SetUp();
    Start();
    Activate(kBrowse);
    journal().clear();
    HomeFile(QStringLiteral("shoot"), true);
    HomeFile(QStringLiteral("shoot/a.jpg"));
    HomeFile(QStringLiteral("shoot/b.jpg"));
    // Each module leaves as the next answer says, once it is active; the edit module ends with
    // a preset of its own, as a person's edits would leave it.
    for (PlaceholderModule* module : {&modules.resize(), &modules.edit()}) {
      module->onActivate = [this, module](KTZRunInfo& run) {
        handed.append({module->id(), run.preset()});
        if (module == &modules.resize()) run.setPreset(ended.get());
        if (answers.isEmpty()) return;
        const KTZExitMode mode = answers.takeFirst();
        QTimer::singleShot(0, [mode] { HMPluginMgr::sharedInstance()->exitPlugin2(mode, kSwitchPluginModeUser, false); });
      };
    }
  }
  void TearDown() override {
    HMBatchMgr::sharedInstance()->initialize();
    ModulesTest::TearDown();
  }

  QVRef<KTZPreset> Preset(const QString& name) {
    QVRef<KTZPreset> preset(new KTZPreset());
    preset->setName(name);
    return preset;
  }
  struct Step {
    QString id;
    int edit;
    KTZPreset* preset;
  };
  // The batch over the folder with the steps.
  QVRef<HMBatchParams> Params(const QList<Step>& steps) {
    QVRef<HMBatchParams> params(new HMBatchParams());
    params->setSourcePath(QVQtPath(QString::fromStdString(widgettest::HomePath()) + "/shoot", true));
    params->setDestPath(QVQtPath(QString::fromStdString(widgettest::HomePath()) + "/out", true));
    for (const Step& made : steps) {
      QVRef<HMBatchStep> step(new HMBatchStep());
      step->setPluginID(made.id);
      step->setEditStep(made.edit);
      step->setPreset(made.preset);
      params->addStep(step.get());
    }
    QVRef<HMBatchResult> result(new HMBatchResult());
    params->setBatchResult(result.get());
    return params;
  }
  // The develop step as it is, then the resize step edited by hand.
  QVRef<HMBatchParams> Params() { return Params({{kEdit, 0, editPreset.get()}, {kResize, 1, resizePreset.get()}}); }
  int RunJob(HMBatchParams* params) {
    auto* job = new HMBatchJob();
    job->setBatchParams(params);
    return HMBatchMgr::sharedInstance()->runJob(job);
  }
  static bool Wait(QSignalSpy& spy) {
    return QTest::qWaitFor([&] { return spy.count() > 0 && !HMBatchMgr::sharedInstance()->isRunning(); }, 60000);
  }

  QVRef<KTZPreset> editPreset = Preset(QStringLiteral("as it is"));
  QVRef<KTZPreset> resizePreset = Preset(QStringLiteral("to edit"));
  QVRef<KTZPreset> ended = Preset(QStringLiteral("as the person left it"));
  QList<QPair<QString, KTZPreset*>> handed;
  QList<KTZExitMode> answers;
};

TEST_F(BatchHandEditTest, EachStepsModuleInTurnThenTheBatchWithTheHandEditedPreset) {
  QVRef<HMBatchParams> params = Params();
  answers = {kKTZExitModeApply, kKTZExitModeApply};
  QSignalSpy complete(HMBatchMgr::sharedInstance(), &HMBatchMgr::batchComplete);
  ASSERT_EQ(RunJob(params.get()), 0);
  // Busy from the first module on; the batch has not run yet.
  EXPECT_TRUE(HMBatchMgr::sharedInstance()->isRunning());
  EXPECT_EQ(params->batchResult()->found, 0);
  ASSERT_TRUE(Wait(complete));
  ASSERT_EQ(complete.count(), 1);
  EXPECT_FALSE(complete.first().first().toBool());

  // The first photo opened once, then both modules in step order, the resize module with its
  // step's preset (the edit module shows the photo's own settings).
  ASSERT_EQ(recorder.loaded.size(), 1);
  ASSERT_EQ(recorder.loaded.first().photos.size(), 1);
  EXPECT_TRUE(recorder.loaded.first().photos.first().location->path().path().endsWith("/shoot/a.jpg"));
  ASSERT_EQ(handed.size(), 2);
  EXPECT_EQ(handed[0].first, kEdit);
  EXPECT_EQ(handed[1], qMakePair(kResize, resizePreset.get()));
  // Only the hand-edited step took the preset its module ended with.
  EXPECT_EQ(params->stepAt(0)->preset(), editPreset.get());
  EXPECT_EQ(params->stepAt(1)->preset(), ended.get());
  // The batch ran over both photos after the last module was left.
  EXPECT_EQ(params->batchResult()->found, 2);
  // Back in browse, the photo opened for the steps closed, nothing waiting.
  EXPECT_EQ(manager->curPluginID(), kBrowse);
  EXPECT_EQ(HMDocMgr::sharedInstance()->count(), 0);
  EXPECT_FALSE(HMBatchMgr::sharedInstance()->waitingForModule());
}

TEST_F(BatchHandEditTest, AnEditStepEditedByHandTakesThePhotosSettingsAsLeft) {
  QVRef<HMBatchParams> params = Params({{kEdit, 1, editPreset.get()}});
  answers = {kKTZExitModeApply};
  QSignalSpy complete(HMBatchMgr::sharedInstance(), &HMBatchMgr::batchComplete);
  ASSERT_EQ(RunJob(params.get()), 0);
  ASSERT_TRUE(Wait(complete));
  // The edit module hands its photo's controller back: its settings archive is the step's
  // preset now, under the step's name.
  KTZPreset* taken = params->stepAt(0)->preset();
  ASSERT_NE(taken, nullptr);
  EXPECT_NE(taken, editPreset.get());
  EXPECT_EQ(taken->name(), editPreset->name());
  EXPECT_FALSE(taken->info().isEmpty());
  EXPECT_EQ(params->batchResult()->found, 2);
}

TEST_F(BatchHandEditTest, ACancelInAModuleOrAFirstPhotoThatDoesNotOpenEndsTheRunUnrun) {
  // Cancel in the second step's module.
  {
    QVRef<HMBatchParams> params = Params();
    answers = {kKTZExitModeApply, kKTZExitModeCancel};
    QSignalSpy complete(HMBatchMgr::sharedInstance(), &HMBatchMgr::batchComplete);
    ASSERT_EQ(RunJob(params.get()), 0);
    ASSERT_TRUE(Wait(complete));
    ASSERT_EQ(complete.count(), 1);
    EXPECT_TRUE(complete.first().first().toBool());
    EXPECT_EQ(params->batchResult()->found, 0) << "the batch never ran";
    EXPECT_EQ(params->stepAt(1)->preset(), resizePreset.get());
    EXPECT_EQ(manager->curPluginID(), kBrowse);
    EXPECT_EQ(HMDocMgr::sharedInstance()->count(), 0);
  }
  // The first photo is no photo: the run ends at once, cancelled.
  {
    QFile broken(QString::fromStdString(widgettest::HomePath()) + "/shoot/a.jpg");
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
    broken.write("not a photo\n");
    broken.close();
    QVRef<HMBatchParams> params = Params();
    handed.clear();
    answers.clear();
    QSignalSpy complete(HMBatchMgr::sharedInstance(), &HMBatchMgr::batchComplete);
    ASSERT_EQ(RunJob(params.get()), 0);
    ASSERT_TRUE(Wait(complete));
    EXPECT_TRUE(complete.first().first().toBool());
    EXPECT_EQ(params->batchResult()->found, 0);
    EXPECT_FALSE(HMBatchMgr::sharedInstance()->isRunning());
    EXPECT_TRUE(handed.isEmpty()) << "no module opened without its photo";
    EXPECT_EQ(manager->curPluginID(), kBrowse);
  }
}

}  // namespace
}  // namespace moduletest
