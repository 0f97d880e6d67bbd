// The persona framework and the develop persona: the develop personality record, its preset
// tabs, the tool groups handed back (none: the host is not called), the sub-view's groups and
// its overall-settings pane made once, and the develop column fixed in its order; the local and
// sky personality records and preset tabs.
#include <gtest/gtest.h>

#include "DPPersona.h"
#include "DPSubView.h"
#include "HMConstants.h"
#include "HMHostConfig.h"
#include "JXPersona.h"
#include "KTZHostTestBase.h"
#include "KTZPluginInfo.h"
#include "KTZPluginPersonality.h"
#include "KTZRunInfo.h"
#include "KTZUndoStack.h"
#include "PCController.h"
#include "PCEmitter.h"
#include "PCPersonality.h"
#include "PCStackCtrlr.h"
#include "PCStackDocCtrlr.h"
#include "PCView.h"
#include "PendingPersonas.h"
#include "QVCoreStackBundleColorTone.h"
#include "QVCoreStackPane.h"
#include "QVCoreStackPaneCtrlr.h"
#include "QVCoreStatics.h"
#include "QVProductNames.h"
#include "QVQtCF.h"
#include "ZarvoPanes.h"

namespace {

class RecordingHost : public KTZHostTestBase {
 public:
  void setLeftTabWidgetVisible(const QString& name, bool visible) override {
    calls << (visible ? "show " : "hide ") + name;
  }
  void selectLeftTabWidget(const QString& name) override { calls << "select " + name; }
  void setLeftPanelVisible(bool visible) override { calls << QStringLiteral("left panel %1").arg(visible); }
  void removeTools(KTZToolList*) override { calls << "removeTools"; }
  void removeNestedTools(KTZToolList*) override { calls << "removeNestedTools"; }
  QStringList calls;
};

class PersonasTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(HMHostConfig::sharedInstance()->initialize(), 0); }
  RecordingHost host;
};

TEST_F(PersonasTest, DevelopPersonalityRecord) {
  QVRef<DPPersona> develop(new DPPersona());
  KTZPluginInfo info;
  KTZPluginPersonality record;
  develop->info(info, record);
  EXPECT_EQ(record.moduleID, HMConstants::kQVKTZPluginIDProcess);
  EXPECT_EQ(record.personalityID, HMConstants::kQVKTZPluginIDDevelop);
  EXPECT_EQ(record.buttonText, "Develop");
  EXPECT_FLOAT_EQ(record.order, 0.0f) << "first on the module bar";
  EXPECT_EQ(record.shortcutKey, -1);
  EXPECT_FALSE(record.shortcut.isEmpty());
  EXPECT_EQ(record.toolTip, QStringLiteral("Switch to %1 (%2)")
                                .arg(develop->displayName(), record.shortcut.toString(QKeySequence::PortableText)));
  EXPECT_TRUE(develop->isDevelop());
  EXPECT_FALSE(develop->isEffects());
  EXPECT_FALSE(develop->isPortrait());
}

// The local-adjustments and sky personalities: their module-bar records (a key of each, the
// sky's remappable by its id 6) and their preset tabs (Filters hidden, Presets selected, the
// preview toggle left alone).
TEST_F(PersonasTest, LocalAndSkyPersonalityRecordsAndPresetTabs) {
  QVRef<PCPersona> local(new LAPersona());
  QVRef<PCPersona> sky(new JXPersona());
  const struct {
    PCPersona* persona;
    QString id;
    CFStringRef product;  // the display name and the product key
    QString button;
    QKeySequence shortcut;
    int shortcutKey;
    float order;
  } rows[] = {
      {local.get(), HMConstants::kQVKTZPluginIDLocalAdjustments, kQVProductLocalAdjustments, QStringLiteral("Local"),
       QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_A), -1, 3.0f},
      {sky.get(), HMConstants::kQVKTZPluginIDZandrel, kQVProductZandrel, QStringLiteral("Sky"),
       QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S), 6, 1.5f},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.id.toStdString());
    KTZPluginInfo info;
    KTZPluginPersonality record;
    row.persona->info(info, record);
    EXPECT_EQ(record.moduleID, HMConstants::kQVKTZPluginIDProcess);
    EXPECT_EQ(record.personalityID, row.id);
    EXPECT_EQ(record.buttonText, row.button);
    EXPECT_EQ(record.shortcut, row.shortcut);
    EXPECT_EQ(record.shortcutKey, row.shortcutKey);
    EXPECT_FLOAT_EQ(record.order, row.order);
    EXPECT_EQ(row.persona->displayName(), QVQtCF::toQString(row.product));
    EXPECT_EQ(row.persona->productKey(), QVQtCF::toQString(row.product));
    EXPECT_EQ(record.name, row.persona->displayName());
    EXPECT_EQ(record.toolTip, QStringLiteral("Switch to %1 (%2)")
                                  .arg(row.persona->displayName(), row.shortcut.toString(QKeySequence::PortableText)));
    row.persona->setHost(&host);
    for (int round = 0; round < 2; ++round) {
      host.calls.clear();
      EXPECT_EQ(row.persona->updatePresetTabs(), 0);
      EXPECT_EQ(host.calls.mid(1), QStringList({"hide Filters", "select Presets"}));
      EXPECT_TRUE(host.calls.value(0).startsWith("left panel"));
    }
  }
}

TEST_F(PersonasTest, DevelopPresetTabsAndToolGroups) {
  QVRef<DPPersona> develop(new DPPersona());
  develop->setHost(&host);
  // Every time it becomes current: the left panel as the edition says, Filters and
  // preview_toggle hidden, Presets selected.
  for (int round = 0; round < 2; ++round) {
    host.calls.clear();
    EXPECT_EQ(develop->updatePresetTabs(), 0);
    EXPECT_EQ(host.calls.mid(1), QStringList({"hide Filters", "hide preview_toggle", "select Presets"}));
    EXPECT_TRUE(host.calls.value(0).startsWith("left panel"));
  }
  // No tool groups were lent: handing them back calls nothing on the host.
  host.calls.clear();
  EXPECT_EQ(develop->removeTools(), 0);
  EXPECT_TRUE(host.calls.isEmpty());
}

TEST_F(PersonasTest, DevelopSubViewGroupsAndItsPanesMadeOnce) {
  KTZUndoStack stack;
  QVRef<PCController> controller(new PCController(stack));
  ASSERT_EQ(controller->setupPersonas({HMConstants::kQVKTZPluginIDDevelop}), 0);
  QVRef<PCStackDocCtrlr> doc(new PCStackDocCtrlr());
  doc->setCanvasRect100(_QVRectF{0, 0, 60, 40});
  KTZRunInfo run;
  run.personalityID = HMConstants::kQVKTZPluginIDDevelop;
  // The view's columns, as its tab would hold them.
  ZarvoPanes overall, panes;
  PCSubView* develop = PCView::of(controller.get())->subViewWithPeronalityID(HMConstants::kQVKTZPluginIDDevelop);
  ASSERT_NE(develop, nullptr);
  ASSERT_EQ(controller->activate(&host, run, nullptr, false, doc.get(), false), 0);
  ASSERT_EQ(develop->initialize(&overall, &panes, controller.get()), 0);
  struct Case {
    int group;
    bool shown;
  } cases[] = {{PCModel::kGroupDevelop, true},
               {PCModel::kGroupTransform, true},
               {PCModel::kGroupDenoiseAI, true},
               {PCModel::kGroupEffects, false},
               {PCModel::kGroupSky, false}};
  for (const Case& c : cases) EXPECT_EQ(develop->hasGroupID(PCModel::groupClassID(c.group)), c.shown) << c.group;
  develop->destroyPanels();
  for (int round = 0; round < 2; ++round) {
    ASSERT_EQ(develop->createPanels(true), 0);
    EXPECT_EQ(overall.panes().size(), 1) << "one overall-settings pane, round " << round;
    EXPECT_EQ(develop->paneController()->paneTitles(),
              QStringList({"Tone & Color", "Transform", "Details", "Lens Correction"}));
    EXPECT_EQ(panes.panes().size(), 4);
  }
  // The column is fixed, and the tone and colour pane edits the photo's own bundle.
  EXPECT_FALSE(develop->paneController()->panesCanMove());
  EXPECT_NE(develop->paneController()->paneForBundle(controller->pcStackCtrlr()->colorToneBundle()), nullptr);
  develop->destroyPanels();
  // Only the fixed Tone & Color pane stays, let go of the photo's bundle, for the next photo.
  ASSERT_EQ(develop->paneController()->panesCount(), 1);
  EXPECT_EQ(develop->paneController()->paneAtIndex(0)->bundle(), nullptr);
  controller->deactivate(false);
  controller->cleanup(true);
}

TEST_F(PersonasTest, PersonalityRecordTakesBeforeItLetsGo) {
  KTZUndoStack stack;
  QVRef<PCController> controller(new PCController(stack));
  QVRef<PCPersonality> record(new PCPersonality(HMConstants::kQVKTZPluginIDDevelop));
  EXPECT_TRUE(record->isDevelop());
  EXPECT_FALSE(record->isEffects());
  PCEmitter* hub = new PCEmitter();
  record->setEmitter(hub);
  hub->Release();  // the record's reference is the only one now
  // The same object again: it stays alive (taken before it is let go).
  record->setEmitter(hub);
  EXPECT_EQ(record->emitter(), hub);
  record->setController(controller.get());
  record->setController(controller.get());
  EXPECT_EQ(record->controller(), controller.get());
  record->setEmitter(nullptr);
  EXPECT_EQ(record->emitter(), nullptr);
}

}  // namespace
