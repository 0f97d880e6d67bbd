// The edit controller: its personas and their order, the personality switch, the modal states
// and the export button, usage tracking, activation and the two kinds of deactivation, the
// module controller's defaults, the develop sliders' shortcuts, and the signal hub.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QShortcut>
#include <QSignalSpy>

#include "HMConstants.h"
#include "HMDoc.h"
#include "HMHostConfig.h"
#include "JXPersona.h"
#include "KTZHostTestBase.h"
#include "KTZPluginInfo.h"
#include "KTZRunInfo.h"
#include "KTZUndoStack.h"
#include "PCController.h"
#include "ZarvoToolButton.h"
#include "PCEmitter.h"
#include "PCMenuController.h"
#include "PCMenuView.h"
#include "PCStackDocCtrlr.h"
#include "PCSubView.h"
#include "PCToolController.h"
#include "PCView.h"
#include "PendingPersonas.h"
#include "QVCoreStackLayer.h"
#include "QVCoreStackPane.h"
#include "QVCoreStackPaneCtrlr.h"
#include "QVCoreView.h"
#include "QVKeySequence.h"
#include "QVQtCF.h"
#include "QVShortcutManager.h"

namespace {

// Read when a test runs: the constants are another library's globals, set up in its own time.
const QString& Develop() { return HMConstants::kQVKTZPluginIDDevelop; }
const QString& Effects() { return HMConstants::kQVKTZPluginIDDovraEffects; }

class RecordingHost : public KTZHostTestBase {
 public:
  void trackFeature(const __CFString* feature) override { tracked << QVQtCF::toQString(feature); }
  void updateSyncButtonStatus() override { ++syncUpdates; }
  void setLeftTabWidgetVisible(const QString& name, bool visible) override {
    leftTabs << (visible ? "show " : "hide ") + name;
  }
  void selectLeftTabWidget(const QString& name) override { leftTabs << "select " + name; }
  QWidget* hostWindow() override { return &window; }
  QWidget window;
  QStringList tracked;
  QStringList leftTabs;
  int syncUpdates = 0;
};

class EditControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(HMHostConfig::sharedInstance()->initialize(), 0);
    controller = QVRef<PCController>(new PCController(stack));
  }
  // Activates the controller for a visit on a new document controller (an empty layer is added).
  int Activate(HMDoc* doc = nullptr) {
    docCtrlr = QVRef<PCStackDocCtrlr>(new PCStackDocCtrlr());
    docCtrlr->setCanvasRect100(_QVRectF{0, 0, 60, 40});
    run.personalityID = Develop();
    return controller->activate(&host, run, doc, true, docCtrlr.get(), false);
  }
  KTZUndoStack stack;
  RecordingHost host;
  KTZRunInfo run;
  QVRef<PCController> controller;
  QVRef<PCStackDocCtrlr> docCtrlr;
};

TEST_F(EditControllerTest, PersonasAndTheirPersonalities) {
  // Develop and effects, given in that order: two personalities in ascending id order.
  ASSERT_EQ(controller->setupPersonas({Effects(), Develop()}), 0);
  KTZPluginInfo info;
  controller->info2(info);
  ASSERT_EQ(info.personalities.size(), 2);
  EXPECT_LT(info.personalities[0].personalityID, info.personalities[1].personalityID);
  EXPECT_EQ(info.personalities[0].personalityID, Develop());
  EXPECT_EQ(PCView::of(controller.get())->subViewCount(), 2);
  // An id that names no persona ends the set-up; the personas made stay.
  EXPECT_EQ(controller->setupPersonas({HMConstants::kQVKTZPluginIDLocalAdjustments, "no.such.persona"}), 1026);
  EXPECT_EQ(controller->personas().size(), 3u);
}

TEST_F(EditControllerTest, ModuleBarOrder) {
  struct Case {
    QString id;
    float order;
  } cases[] = {
      {Develop(), 0.0f},
      {Effects(), 1.0f},
      {HMConstants::kQVKTZPluginIDZandrel, 1.5f},
      {HMConstants::kQVKTZPluginIDDovraPortrait, 2.0f},
      {HMConstants::kQVKTZPluginIDStelvo, 2.0f},
      {HMConstants::kQVKTZPluginIDLocalAdjustments, 3.0f},
  };
  QList<QString> ids;
  for (const Case& c : cases) ids << c.id;
  ASSERT_EQ(controller->setupPersonas(ids), 0);
  KTZPluginInfo info;
  controller->info2(info);
  ASSERT_EQ(info.personalities.size(), 6);
  for (const Case& c : cases) {
    bool found = false;
    for (const KTZPluginPersonality& personality : info.personalities) {
      if (personality.personalityID != c.id) continue;
      found = true;
      EXPECT_FLOAT_EQ(personality.order, c.order) << c.id.toStdString();
      EXPECT_EQ(personality.moduleID, HMConstants::kQVKTZPluginIDProcess);
    }
    EXPECT_TRUE(found) << c.id.toStdString();
  }
}

TEST_F(EditControllerTest, PersonalitySwitch) {
  ASSERT_EQ(controller->setupPersonas({Develop(), Effects()}), 0);
  ASSERT_EQ(Activate(), 0);
  PCView* view = PCView::of(controller.get());
  PCPersona* develop = controller->personaWithID(Develop());
  PCPersona* effects = controller->personaWithID(Effects());
  ASSERT_EQ(controller->currentPersonalityID(), Develop());
  ASSERT_TRUE(develop->isActive());

  // The current one without force: nothing at all.
  host.leftTabs.clear();
  EXPECT_EQ(controller->switchPersonality(Develop(), false), 0);
  EXPECT_TRUE(host.leftTabs.isEmpty());
  // With force: the preset tabs of the develop persona again, and it stays active.
  EXPECT_EQ(controller->switchPersonality(Develop(), true), 0);
  EXPECT_EQ(host.leftTabs, QStringList({"hide Filters", "hide preview_toggle", "select Presets"}));
  EXPECT_TRUE(develop->isActive());
  EXPECT_EQ(view->personalityID(), Develop());
  // A persona whose sub-view the view does not hold: the view refuses, the old one stays active.
  PCPersona* sky = new JXPersona();
  controller->addPersona(sky);
  sky->Release();
  EXPECT_EQ(controller->switchPersonality(HMConstants::kQVKTZPluginIDZandrel, false), 1016);
  EXPECT_EQ(controller->currentPersonalityID(), Develop());
  EXPECT_TRUE(develop->isActive());
  EXPECT_FALSE(effects->isActive());
  // Then a switch that works.
  EXPECT_EQ(controller->switchPersonality(Effects(), false), 0);
  EXPECT_EQ(controller->currentPersonalityID(), Effects());
  EXPECT_FALSE(develop->isActive());
  EXPECT_TRUE(effects->isActive());
}

TEST_F(EditControllerTest, ModalStatesMenusAndExport) {
  ASSERT_EQ(controller->setupPersonas({Develop()}), 0);
  ASSERT_EQ(Activate(), 0);
  const bool exportSupported = HMHostConfig::sharedInstance()->supportsExport();
  struct Case {
    KTZModalState state;
    bool menus;
  } cases[] = {
      {kKTZModalNone, true},     {kKTZModalTool, false},         {kKTZModalDialog, true},
      {kKTZModalFooters, false}, {kKTZModalFootersOther, false}, {kKTZModalRightPageOff, false},
  };
  for (const Case& c : cases) {
    controller->setModal(c.state);
    EXPECT_EQ(controller->menusEnabled(), c.menus) << int(c.state);
    EXPECT_EQ(PCMenuController::of(controller.get())->menuView()->menu(PCMenuView::kEditMenu)->isEnabled(), c.menus)
        << int(c.state);
    EXPECT_EQ(controller->exportButtonVisible(), exportSupported) << int(c.state);
    EXPECT_EQ(controller->exportButtonEnabled(), exportSupported && c.state == kKTZModalNone) << int(c.state);
    ASSERT_NE(controller->exportButton(), nullptr);
    EXPECT_EQ(controller->exportButton()->isEnabled(), controller->exportButtonEnabled()) << int(c.state);
  }
  // A document that loads disables the menus until it is in place.
  controller->setLoadingDoc(true);
  EXPECT_FALSE(controller->menusEnabled());
  controller->setLoadingDoc(false);
  EXPECT_TRUE(controller->menusEnabled());
}

TEST_F(EditControllerTest, UsageTrackedOncePerSession) {
  ASSERT_EQ(Activate(), 0);
  controller->trackFeatureOncePerSession(CFSTR("EditOpened"));
  controller->trackFeatureOncePerSession(CFSTR("EditOpened"));
  controller->trackFeatureOncePerSession(CFSTR("EditSaved"));
  controller->trackFeature(CFSTR("EditOpened"));
  EXPECT_EQ(host.tracked, QStringList({"EditOpened", "EditSaved", "EditOpened"}));
}

TEST_F(EditControllerTest, DeactivationOfTheDocumentAndOfTheVisit) {
  ASSERT_EQ(controller->setupPersonas({Develop(), Effects()}), 0);
  ASSERT_EQ(controller->setupUI(&host), 0);
  ASSERT_EQ(Activate(), 0);
  EXPECT_EQ(docCtrlr->numLayers(), 1) << "a document without layers gets one";
  PCMenuController* menus = PCMenuController::of(controller.get());
  ASSERT_NE(menus, nullptr);
  EXPECT_TRUE(menus->menusAdded());
  EXPECT_TRUE(controller->uiUp());
  EXPECT_EQ(controller->pcToolController()->activateCount, 1);

  // The document only: the panels go, the menus and the persona stay.
  PCSubView* developView = PCView::of(controller.get())->subViewWithPeronalityID(Develop());
  ASSERT_NE(developView, nullptr);
  EXPECT_TRUE(developView->panelsShown());
  EXPECT_EQ(developView->paneController()->panesCount(), 4);
  EXPECT_EQ(controller->deactivate(true), 0);
  EXPECT_TRUE(menus->menusAdded());
  EXPECT_TRUE(controller->personaWithID(Develop())->isActive());
  EXPECT_FALSE(controller->uiUp());
  EXPECT_FALSE(developView->panelsShown());
  // Only the fixed Tone & Color pane stays, let go of the photo's bundle, for the next photo.
  ASSERT_EQ(developView->paneController()->panesCount(), 1);
  EXPECT_EQ(developView->paneController()->paneAtIndex(0)->bundle(), nullptr);
  EXPECT_EQ(controller->pcDocCtrlr(), nullptr);
  EXPECT_EQ(controller->pcToolController()->deactivateCount, 0);

  // Another photo swapped in keeps the menus and the tools; leaving the module takes them down.
  QVRef<PCStackDocCtrlr> next(new PCStackDocCtrlr());
  next->setCanvasRect100(_QVRectF{0, 0, 30, 20});
  ASSERT_EQ(controller->activate(&host, run, nullptr, true, next.get(), true), 0);
  EXPECT_EQ(controller->pcToolController()->activateCount, 1);
  EXPECT_EQ(controller->deactivate(false), 0);
  EXPECT_FALSE(menus->menusAdded());
  EXPECT_FALSE(controller->personaWithID(Develop())->isActive());
  EXPECT_EQ(controller->pcToolController()->deactivateCount, 1);
}

// The develop sliders' eleven shortcuts (beside the twenty brush and mask keys, 0 to 19, and the
// filmstrip's sixteen of this edition, 22 to 40) live on the host window while the module is
// active, are registered with the shortcut manager once a visit, carry themselves in their hub
// signal, and are all gone after each deactivation.
TEST_F(EditControllerTest, DevelopSliderShortcutsLiveWhileTheModuleIs) {
  ASSERT_TRUE(HMHostConfig::sharedInstance()->supportsDevelopSliders());
  ASSERT_EQ(controller->setupPersonas({Develop()}), 0);
  ASSERT_EQ(controller->setupUI(&host), 0);
  for (int visit = 0; visit < 2; ++visit) {
    SCOPED_TRACE(visit);
    ASSERT_EQ(Activate(), 0);
    ASSERT_TRUE(HMHostConfig::sharedInstance()->supportsMetadataShortcutsInEdit());
    // 0-19, the strip's 20-22, 24 and 27-40 (Delete and Backspace-delete among them), 41-51.
    ASSERT_EQ(controller->shortcutKeys().size(), 49u);
    for (int number = 41; number <= 51; ++number) EXPECT_EQ(controller->shortcutKeys().count(number), 1u) << number;
    EXPECT_EQ(controller->shortcutKeys().rbegin()->first, 51);
    EXPECT_EQ(QVShortcutManager::instance()->registeredShortcuts().size(), 49);
    QShortcut* vibrance = controller->shortcutKeys().at(51);
    EXPECT_EQ(vibrance->parent(), &host.window);
    EXPECT_EQ(vibrance->key(), QVKeySequence::kDevelopSliderVibrance());
    QSignalSpy fired(controller->emitter(), &PCEmitter::activateDevelopSliderVibrance);
    QSignalSpy other(controller->emitter(), &PCEmitter::activateDevelopSliderExposure);
    emit vibrance->activated();
    ASSERT_EQ(fired.count(), 1);
    EXPECT_EQ(fired.at(0).at(0).value<QShortcut*>(), vibrance);
    EXPECT_EQ(other.count(), 0);
    EXPECT_EQ(controller->deactivate(false), 0);
    EXPECT_TRUE(controller->shortcutKeys().empty());
    EXPECT_TRUE(QVShortcutManager::instance()->registeredShortcuts().isEmpty());
    EXPECT_TRUE(host.window.findChildren<QShortcut*>().isEmpty());
  }
}

TEST_F(EditControllerTest, ALayeredPhotosOnlyUnnamedLayerIsKept) {
  ASSERT_EQ(controller->setupPersonas({Develop()}), 0);
  // The document's own layer, without a name; activation must not take it for the one it adds.
  docCtrlr = QVRef<PCStackDocCtrlr>(new PCStackDocCtrlr());
  docCtrlr->setCanvasRect100(_QVRectF{0, 0, 60, 40});
  ASSERT_EQ(docCtrlr->initializeWithEmptyLayer(), 0);
  docCtrlr->layerAtIndex(0)->setName(QString());
  QVRef<HMDoc> doc(new HMDoc());
  doc->setDocPath(QVQtPath(QStringLiteral("/photos/layered.qvphoto")));
  run.personalityID = Develop();
  ASSERT_EQ(controller->activate(&host, run, doc.get(), true, docCtrlr.get(), false), 0);
  EXPECT_EQ(docCtrlr->numLayers(), 1);
  EXPECT_EQ(controller->deactivate(false), 0);
}

TEST_F(EditControllerTest, ModuleControllerDefaults) {
  IQVModuleCtrlr* module = controller.get();
  QVAIQuickMask* mask = nullptr;
  __QVImage* image = nullptr;
  // The quick mask without a document: nothing to segment.
  EXPECT_EQ(module->makeTargetQuickMask(mask), 1026);
  EXPECT_EQ(module->rebuildTargetQuickMask(mask), 1026);
  EXPECT_EQ(module->beginTargetAIQuickMaskOverlay(mask), 1026);
  EXPECT_EQ(module->endTargetAIQuickMaskOverlay(), 1026);
  EXPECT_EQ(module->createTargetAIQuickMaskPixels(0, false, image), 1006);
  EXPECT_EQ(mask, nullptr);
  EXPECT_EQ(image, nullptr);
  EXPECT_FALSE(module->visualizeDust());
  // No effects pane is selected: no place to insert at.
  EXPECT_EQ(module->getEffectsInsertIndex(), -1);
  EXPECT_EQ(module->updateMaps(), 0);
  // The override stack answers for the module stack while it is set.
  KTZUndoStack other;
  module->setOverrideUndoStack(&other);
  EXPECT_EQ(module->undoStack(), &other);
  module->setOverrideUndoStack(nullptr);
  EXPECT_EQ(module->undoStack(), &stack);
}

TEST(EditSignalHub, EmitFunctionsAndLifetime) {
  auto* hub = new PCEmitter(nullptr);
  QSignalSpy shown(hub, &PCEmitter::showHideMaskSignal);
  QSignalSpy changing(hub, &PCEmitter::centerPointChanging);
  QSignalSpy changed(hub, &PCEmitter::centerPointChanged);
  hub->emitShowHideMask(true);
  ASSERT_EQ(shown.size(), 1);
  EXPECT_TRUE(shown.takeFirst().at(0).toBool());
  hub->emitCenterPointChangedSignal(0.25f, 0.75f);
  EXPECT_EQ(changing.size(), 0);
  ASSERT_EQ(changed.size(), 1);
  EXPECT_FLOAT_EQ(changed.at(0).at(0).toFloat(), 0.25f);
  EXPECT_FLOAT_EQ(changed.at(0).at(1).toFloat(), 0.75f);
  // Destroying the hub leaves no connection: a receiver that outlives it is never called.
  QObject receiver;
  int calls = 0;
  QObject::connect(hub, &PCEmitter::validateEditMenu, &receiver, [&calls] { ++calls; });
  hub->emitValidateEditMenu();
  EXPECT_EQ(calls, 1);
  hub->Release();
  EXPECT_EQ(calls, 1);
}

TEST(EditToolController, TheEyedropperReportsTheColoursThePreviewShowsUnderThePointer) {
  KTZUndoStack stack;
  QVRef<PCController> controller(new PCController(stack));
  PCToolController* tools = controller->pcToolController();
  tools->initialize(controller.get());
  QVCoreView view;
  view.resize(120, 80);
  view.setBackgroundColor(QColor(10, 200, 30));
  tools->setPreviewForTesting(&view);
  QList<QColor> changing, changed;
  QObject::connect(controller->emitter(), &PCEmitter::dropperColorChanging, [&changing](const QVColor& colour) {
    changing << QColor(colour.red(), colour.green(), colour.blue(), colour.alpha());
  });
  QObject::connect(controller->emitter(), &PCEmitter::dropperColorChanged, [&changed](const QVColor& colour) {
    changed << QColor(colour.red(), colour.green(), colour.blue(), colour.alpha());
  });
  tools->beginOneShotToolSession(IQVModuleToolCtrlr::kToolEyedropper);
  ASSERT_EQ(tools->currentTool(), IQVModuleToolCtrlr::kToolEyedropper);
  auto send = [&view](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), view.mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(&view, &event);
  };
  send(QEvent::MouseMove, {5, 5}, Qt::NoButton);  // a pointer passing by picks nothing
  EXPECT_EQ(changing.size(), 0);
  send(QEvent::MouseButtonPress, {20, 20}, Qt::LeftButton);
  send(QEvent::MouseMove, {60, 40}, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, {60, 40}, Qt::NoButton);
  ASSERT_EQ(changing.size(), 2);
  ASSERT_EQ(changed.size(), 1);
  EXPECT_EQ(changed.at(0), QColor(10, 200, 30, 255));
  EXPECT_EQ(changing.at(1), QColor(10, 200, 30, 255));
  tools->endOneShotToolSession();
  tools->setPreviewForTesting(nullptr);
}

TEST(EditToolController, OneShotSessionAndItsEnds) {
  KTZUndoStack stack;
  QVRef<PCController> controller(new PCController(stack));
  PCToolController* tools = controller->pcToolController();
  tools->initialize(controller.get());
  QSignalSpy cleared(controller->emitter(), &PCEmitter::clearOneShotToolSession);
  // The tool before (crop and text would need a picture here: the masking brush stands in).
  tools->setCurrentTool(PCToolController::kToolMaskBrush, false);
  tools->beginOneShotToolSession(PCToolController::kToolCenterPoint);
  EXPECT_EQ(tools->currentTool(), PCToolController::kToolCenterPoint);
  EXPECT_TRUE(tools->oneShotSessionRunning());
  // Escape ends it and the tool before comes back.
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QObject target;
  QCoreApplication::sendEvent(&target, &escape);
  EXPECT_FALSE(tools->oneShotSessionRunning());
  EXPECT_EQ(tools->currentTool(), PCToolController::kToolMaskBrush);
  const int afterEscape = cleared.size();
  EXPECT_GE(afterEscape, 2);
  // Another tool made current during a session ends it as well.
  tools->beginOneShotToolSession(PCToolController::kToolCenterPoint);
  tools->setCurrentTool(IQVModuleToolCtrlr::kToolPanZoom, false);
  EXPECT_FALSE(tools->oneShotSessionRunning());
  EXPECT_EQ(tools->currentTool(), IQVModuleToolCtrlr::kToolPanZoom);
  EXPECT_GT(cleared.size(), afterEscape + 1);
}

}  // namespace
