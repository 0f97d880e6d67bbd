// The sky persona's sub-view over a photo with pixels: the first visit swaps the sky once (the
// program's own first sky), as one undoable step whose pane the column shows; later visits, and a
// photo that has its sky, swap nothing; removing the last sky pane selects the pan and zoom tool; a
// column filled from a preset's sky is built again on reload.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <QSignalSpy>

#include "DevelopPaneTestSupport.h"
#include "HMConstants.h"
#include "HMHostConfig.h"
#include "JXPersona.h"
#include "JXSubView.h"
#include "KTZPluginInfo.h"
#include "KTZPluginPersonality.h"
#include "KTZRunInfo.h"
#include "KTZUndoStack.h"
#include "PCController.h"
#include "PCEmitter.h"
#include "PCStackCtrlr.h"
#include "PCUndoCmdApplyPreset.h"
#include "PCView.h"
#include "PersonaTabsHost.h"
#include "QVCoreFilterSky.h"
#include "QVCoreStackGroupSky.h"
#include "QVCoreStackItem.h"
#include "QVCoreStackPane.h"
#include "QVCoreStackPaneCtrlr.h"
#include "QVCoreStatics.h"
#include "QVNDPresetWrapper.h"
#include "QVQtCF.h"
#include "ZarvoPanes.h"

namespace {

class SkyPersonaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(HMHostConfig::sharedInstance()->initialize(), 0);
    doc = developtest::OpenForEditing(developtest::FlatRaw(QStringLiteral("land"), QStringLiteral("chart")));
    ASSERT_TRUE(doc);
    controller = QVRef<PCController>(new PCController(undo));
    ASSERT_EQ(controller->setupPersonas({HMConstants::kQVKTZPluginIDDevelop, HMConstants::kQVKTZPluginIDZandrel}), 0);
    KTZRunInfo run;
    run.personalityID = HMConstants::kQVKTZPluginIDZandrel;
    ASSERT_EQ(controller->activate(&host, run, nullptr, false, doc.get(), false), 0);
    view = dynamic_cast<JXSubView*>(PCView::of(controller.get())->subViewWithPeronalityID(HMConstants::kQVKTZPluginIDZandrel));
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->initialize(&overall, &panes, controller.get()), 0);
    view->destroyPanels();
    ASSERT_EQ(view->createPanels(true), 0);
    stack = doc->targetStackCtrlr();
  }
  void TearDown() override {
    view->destroyPanels();
    controller->deactivate(false);
    controller->cleanup(true);
  }
  int skies() const { return stack->skyGroup() ? stack->skyGroup()->numBundles() : -1; }

  KTZUndoStack undo;
  PersonaTabsHost host;
  QVRef<PCStackDocCtrlr> doc;
  QVRef<PCController> controller;
  JXSubView* view = nullptr;
  PCStackCtrlr* stack = nullptr;
  ZarvoPanes overall, panes;
};

TEST(SkyPersona, RecordCarriesTheRemappableShortcutAndItsOrder) {
  QVRef<JXPersona> sky(new JXPersona());
  KTZPluginInfo info;
  KTZPluginPersonality record;
  sky->info(info, record);
  EXPECT_EQ(record.personalityID, HMConstants::kQVKTZPluginIDZandrel);
  EXPECT_EQ(record.buttonText, "Sky");
  EXPECT_EQ(record.shortcutKey, 6);
  EXPECT_FLOAT_EQ(record.order, 1.5f);
}

TEST_F(SkyPersonaTest, TheFirstVisitSwapsTheSkyOnceAsOneStep) {
  ASSERT_EQ(skies(), 0) << "the column's filling made the empty sky group";
  EXPECT_EQ(view->initalizeSkyIfNecessary(controller.get()), 0);
  ASSERT_EQ(skies(), 1);
  ASSERT_EQ(undo.count(), 1);
  const QVCoreSkyChoice chosen = QVCoreFilterSky::choice(stack->skyGroup()->bundleAtIndex(0)->stackItemAtIndex(0));
  EXPECT_EQ(chosen.category + "/" + chosen.name, "Blue Skies/Clear Blue") << "the program's own first sky";
  EXPECT_FALSE(chosen.path.isEmpty());
  ASSERT_EQ(view->paneController()->syncWithStack(), 0);
  EXPECT_EQ(view->paneController()->panesCount(), 1);
  // Again: nothing.
  EXPECT_EQ(view->initalizeSkyIfNecessary(controller.get()), 0);
  EXPECT_EQ(skies(), 1);
  EXPECT_EQ(undo.count(), 1);
  // The step undone: no sky; the pane goes, and with the last pane the pan and zoom tool is chosen.
  QSignalSpy panZoom(controller->emitter(), &PCEmitter::selectPanAndZoomTool);
  undo.undo();
  EXPECT_EQ(skies(), 0);
  ASSERT_EQ(view->destroyPane(view->paneController()->paneAtIndex(0)->bundle()), 0);
  EXPECT_EQ(view->paneController()->panesCount(), 0);
  EXPECT_EQ(panZoom.count(), 1);
}

TEST_F(SkyPersonaTest, AColumnFilledFromAPresetsSkyIsBuiltAgainOnReload) {
  // A preset holding this photo's swapped sky, then the swap undone: the sky group empty again.
  ASSERT_EQ(view->initalizeSkyIfNecessary(controller.get()), 0);
  CFDataRef archive = nullptr;
  ASSERT_EQ(stack->createArchive(archive), 0);
  QVRef<QVNDPresetWrapper> preset(new QVNDPresetWrapper(QVQtCF::toByteArray(archive), QStringLiteral("presets")));
  CFRelease(archive);
  preset->setUsage(QVNDPresetWrapper::kUsagePhotoSettings);
  preset->setName(QStringLiteral("Blue"));
  undo.undo();
  ASSERT_EQ(skies(), 0);
  view->destroyPanels();
  ASSERT_EQ(view->createPanels(true), 0);

  // A column filled from a sky that is no preset's keeps its pane through a reload.
  auto paneOfTheSky = [&]() -> QPointer<QVCoreStackPane> {
    QVCoreStackGroupSky* group = stack->skyGroup();
    return group && group->numBundles() == 1 ? view->paneController()->paneForBundle(group->bundleAtIndex(0)) : nullptr;
  };
  auto reload = [&] {
    EXPECT_EQ(view->reload(false), 0);
    QCoreApplication::processEvents();  // released panes end on the next turn of the loop
  };
  ASSERT_EQ(view->initalizeSkyIfNecessary(controller.get()), 0);
  view->destroyPanels();
  ASSERT_EQ(view->createPanels(true), 0);
  QPointer<QVCoreStackPane> swapped = paneOfTheSky();
  ASSERT_TRUE(swapped);
  reload();
  EXPECT_EQ(paneOfTheSky(), swapped) << "no rebuild";
  undo.undo();
  ASSERT_EQ(skies(), 0);

  // The preset applied: its sky marks the group, and the column filled from it is built again.
  auto* apply = new PCUndoCmdApplyPreset();
  apply->setDocCtrlr(doc.get());
  apply->setLayerIndex(doc->targetLayerIndex());
  apply->setPresetWrapper(preset.get());
  undo.pushCommand(apply);
  ASSERT_EQ(apply->result(), 0);
  ASSERT_EQ(skies(), 1);
  EXPECT_TRUE(stack->skyGroup()->isPreset());
  view->destroyPanels();
  ASSERT_EQ(view->createPanels(true), 0);
  QPointer<QVCoreStackPane> fromPreset = paneOfTheSky();
  ASSERT_TRUE(fromPreset);
  reload();
  EXPECT_FALSE(fromPreset) << "the column was built again";
  EXPECT_TRUE(paneOfTheSky()) << "with the sky's pane";
  // Undone, the mark goes with the preset's sky.
  undo.undo();
  EXPECT_EQ(skies(), 0);
  EXPECT_FALSE(stack->skyGroup()->isPreset());
}

}  // namespace
