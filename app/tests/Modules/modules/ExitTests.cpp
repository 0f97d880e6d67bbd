// Leaving a module on its own request: the confirmation of a cancel, where the switch goes, the
// host's cancel signal, and the exit mode the deactivation record reports.
#include <QSignalSpy>

#include "HMEmitter.h"
#include "KTZPluginTransaction.h"
#include "KTZPreset.h"
#include "ModulesTestSupport.h"
#include "QVQtCF.h"

namespace moduletest {
namespace {

class ExitTest : public ModulesTest {
 protected:
  void SetUp() override {
    ModulesTest::SetUp();
    Start();
    Activate(kBrowse);
    Activate(kEdit);
    journal().clear();
  }
};

TEST_F(ExitTest, CancelIsConfirmedWithTheButtonsTheTransactionCalls) {
  struct Case {
    int changes;
    const char* answer;
    const char* buttons;  // sorted
    bool leaves;
    int modeGiven;  // to deactivate
  } const cases[] = {
      {0, "Cancel", "Cancel,OK", false, 0},
      {0, "OK", "Cancel,OK", true, int(kKTZExitModeCancel)},
      {2, "Save", "Cancel,Discard,Save", true, int(kKTZExitModeApply)},
      {2, "Discard", "Cancel,Discard,Save", true, int(kKTZExitModeCancel)},
  };
  for (const Case& c : cases) {
    Activate(kEdit);
    manager->beginTransactionForced({QVQtPath(QStringLiteral("/p/a.jpg"))});
    for (int i = 0; i < c.changes; ++i) manager->incTransactionChanges();
    boxes.clear();
    journal().clear();
    boxAnswer = QLatin1String(c.answer);
    manager->exitPlugin(kKTZExitModeCancel);
    ASSERT_EQ(boxes.size(), 1) << c.answer;
    EXPECT_EQ(boxes[0].title, HMHostConfig::sharedInstance()->productName());
    EXPECT_EQ(boxes[0].text, QStringLiteral("Are you sure you want to cancel editing?\n\nAny work will be lost."));
    QStringList buttons = boxes[0].buttons;
    buttons.sort();
    EXPECT_EQ(buttons.join(','), QLatin1String(c.buttons));
    EXPECT_EQ(boxes[0].defaultButton, QStringLiteral("Cancel"));
    if (!c.leaves) {
      EXPECT_EQ(manager->curPluginID(), kEdit);
      EXPECT_EQ(manager->curPlugin()->exitMode(), kKTZExitModeNone);
      continue;
    }
    // Without a document the switch goes to the host module, browse.
    EXPECT_EQ(manager->curPluginID(), kBrowse) << c.answer;
    ASSERT_EQ(journal().count("deactivate"), 1);
    EXPECT_EQ(journal().entriesOf("deactivate")[0].exitMode, c.modeGiven);
    // The record reports the mode chosen before the deactivation.
    EXPECT_EQ(journal().entriesOf("pluginDeactivated")[0].exitMode, c.modeGiven);
    manager->endTransaction();
  }
}

TEST_F(ExitTest, NoQuestionWithoutAskingOrWithoutModule) {
  manager->exitPlugin2(kKTZExitModeCancel, kSwitchPluginModeHost, false);
  EXPECT_TRUE(boxes.isEmpty());
  EXPECT_EQ(manager->curPluginID(), kBrowse);

  // A module that asks for no confirmation is left at once.
  Activate(kResize);
  manager->exitPlugin(kKTZExitModeCancel);
  EXPECT_TRUE(boxes.isEmpty());
  EXPECT_EQ(manager->curPluginID(), kBrowse);

  // Without a current module nothing happens.
  HMPluginMgr fresh;
  fresh.exitPlugin(kKTZExitModeCancel);
  EXPECT_TRUE(fresh.curPluginID().isEmpty());
  EXPECT_TRUE(boxes.isEmpty());
}

// The deactivation record's mode is the one from before the call; the module's deactivate gets
// the mode it leaves with.
TEST_F(ExitTest, DeactivationRecordTellsTheModeFromBeforeTheCall) {
  manager->exitPlugin2(kKTZExitModeApply, kSwitchPluginModeUser, true);
  ASSERT_EQ(journal().count("deactivate"), 1);
  EXPECT_EQ(journal().entriesOf("deactivate")[0].exitMode, int(kKTZExitModeApply));
  EXPECT_EQ(journal().entriesOf("pluginDeactivated")[0].exitMode, int(kKTZExitModeApply));

  // A button switch chose nothing: edit (non-destructive) leaves with 3, the record says 0.
  Activate(kEdit);
  journal().clear();
  HMPluginSwitchInfo info(kBrowse);
  ASSERT_TRUE(manager->switchToPluginID(info));
  EXPECT_EQ(journal().entriesOf("deactivate")[0].exitMode, int(kKTZExitModeNonDestructive));
  EXPECT_EQ(journal().entriesOf("pluginDeactivated")[0].exitMode, int(kKTZExitModeNone));

  // A deactivation that fails leaves the module with the cancel mode.
  Activate(kResize);
  modules.resize().deactivateResult = 1003;
  manager->exitPlugin2(kKTZExitModeApply, kSwitchPluginModeUser, false);
  EXPECT_EQ(manager->pluginForID(kResize)->exitMode(), kKTZExitModeCancel);
  EXPECT_EQ(manager->curPluginID(), kBrowse);
}

TEST_F(ExitTest, WhereTheExitGoes) {
  QSignalSpy cancels(HMEmitter::getSharedInstance(), &HMEmitter::documentConduitCancel);
  // A batch job: nowhere; the module is left and none is current.
  HMBatchMgr::sharedInstance()->jobRunning = true;
  manager->exitPlugin2(kKTZExitModeApply, kSwitchPluginModeHost, false);
  EXPECT_TRUE(manager->curPluginID().isEmpty());
  HMBatchMgr::sharedInstance()->jobRunning = false;

  // A host request: to the host module; a cancel raises the conduit's cancel after the switch.
  Activate(kEdit);
  HMConduitMgr::sharedInstance()->host = HMConduitMgr::kHostLightroom;
  manager->exitPlugin2(kKTZExitModeApply, kSwitchPluginModeHost, false);
  EXPECT_EQ(manager->curPluginID(), kBrowse);
  EXPECT_EQ(cancels.count(), 0);
  Activate(kEdit);
  manager->exitPlugin2(kKTZExitModeCancel, kSwitchPluginModeHost, false);
  EXPECT_EQ(manager->curPluginID(), kBrowse);
  EXPECT_EQ(cancels.count(), 1);
  // ... but nowhere while the wizard runs.
  Activate(kEdit);
  HMPluginWizard::sharedInstance()->setRunningForTesting(true);
  manager->exitPlugin2(kKTZExitModeCancel, kSwitchPluginModeHost, false);
  EXPECT_TRUE(manager->curPluginID().isEmpty());
  EXPECT_EQ(cancels.count(), 2);
  HMPluginWizard::sharedInstance()->setRunningForTesting(false);
  HMConduitMgr::sharedInstance()->host = HMConduitMgr::kHostNone;

  // A document: to its home module, or nowhere when no module has that id.
  Activate(kEdit);
  HMDoc doc;
  doc.homePluginID = kResize;
  docmgrtest::DocMgrRecorder::MakeCurrent(&doc);
  manager->exitPlugin2(kKTZExitModeApply, kSwitchPluginModeUser, false);
  EXPECT_EQ(manager->curPluginID(), kResize);
  doc.homePluginID = QStringLiteral("com.example.none");
  manager->exitPlugin2(kKTZExitModeApply, kSwitchPluginModeUser, false);
  EXPECT_TRUE(manager->curPluginID().isEmpty());
  docmgrtest::DocMgrRecorder::CloseAll();
}

// Leaving with apply the module a host plug-in proxy runs hands the proxy the preset's data for
// the run's next start (the block of KTZPresetCombinedData), unless the run has scripting data
// already; a cancel, or a preset without data, hands nothing.
TEST_F(ExitTest, AProxyRunKeepsThePresetsDataForItsNextStart) {
  const struct {
    KTZExitMode mode;
    QByteArray info, before, after;
  } cases[] = {{kKTZExitModeApply, "settings", "", "settings"},
               {kKTZExitModeApply, "settings", "kept", "kept"},
               {kKTZExitModeApply, "", "", ""},
               {kKTZExitModeCancel, "settings", "", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.mode) << " " << c.info.constData() << " " << c.before.constData());
    Activate(kEdit);
    HMProxyMgr::sRunning = true;
    HMProxyMgr::sPluginID = kEdit;
    HMProxyMgr::sScriptingData = c.before;
    QVRef<KTZPreset> preset(new KTZPreset());
    if (!c.info.isEmpty()) {
      QVQtCF::Ref<CFDataRef> data(QVQtCF::createData(c.info));
      preset->setInfo(data.get());
    }
    PlaceholderModule& edit = modules.edit();
    edit.onDeactivate = [&edit, &preset] { edit.lastRunInfo->setPreset(preset.get()); };
    manager->exitPlugin2(c.mode, kSwitchPluginModeUser, false);
    edit.onDeactivate = nullptr;
    EXPECT_EQ(HMProxyMgr::sScriptingData, c.after);
    EXPECT_FALSE(HMProxyMgr::sRunning) << "the run is completed";
    HMProxyMgr::sScriptingData.clear();
  }
}

// Leaving for a browser closes the document the module worked on, saving it on apply, and
// reports it completed to the open transaction.
TEST_F(ExitTest, LeavingForABrowserClosesTheDocument) {
  HMDoc doc;  // the document manager's stand-in only records the close
  doc.homePluginID = kBrowse;
  doc.setOriginalPath(QVQtPath(QStringLiteral("/p/a.jpg")));
  layereddocfixtures::GiveCoreDoc(doc, QStringLiteral("/p/a.qvphoto"));
  docmgrtest::DocMgrRecorder::MakeCurrent(&doc);
  manager->beginTransactionForced({doc.originalPath()});
  manager->exitPlugin2(kKTZExitModeApply, kSwitchPluginModeUser, false);
  EXPECT_EQ(manager->curPluginID(), kBrowse);
  ASSERT_EQ(recorder.closed.size(), 1);
  EXPECT_EQ(recorder.closed[0].second, 1);  // save and close
  // Browse took the transaction over at its activation; it recorded the completed item.
  KTZPluginTransaction* transaction = manager->curPlugin()->runInfo().transaction();
  ASSERT_NE(transaction, nullptr);
  ASSERT_EQ(transaction->completed().size(), 1);
  EXPECT_EQ(transaction->completed()[0].first.path(), QStringLiteral("/p/a.jpg"));
  EXPECT_EQ(transaction->completed()[0].second.path(), QStringLiteral("/p/a.qvphoto"));
  EXPECT_EQ(manager->transaction(), nullptr);
  docmgrtest::DocMgrRecorder::CloseAll();
}

TEST_F(ExitTest, ResizeAppliedForAnotherModuleSavesInPlace) {
  Activate(kResize);
  HMDoc doc;
  doc.homePluginID = kEdit;
  doc.setOriginalPath(QVQtPath(QStringLiteral("/p/b.tif")));
  layereddocfixtures::GiveCoreDoc(doc, QStringLiteral("/p/b-resized.tif"));
  docmgrtest::DocMgrRecorder::MakeCurrent(&doc);
  manager->exitPlugin2(kKTZExitModeApply, kSwitchPluginModeUser, false);
  EXPECT_EQ(manager->curPluginID(), kEdit);
  ASSERT_EQ(recorder.saved.size(), 1);
  EXPECT_EQ(doc.originalPath().path(), QStringLiteral("/p/b-resized.tif"));
  docmgrtest::DocMgrRecorder::CloseAll();
}

}  // namespace
}  // namespace moduletest
