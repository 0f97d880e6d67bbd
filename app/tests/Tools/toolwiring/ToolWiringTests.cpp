// The tool controller's wiring: every button of the edition's tool well is enabled and makes its
// tool current with its bar shown; the hub's selections reach the tools; leaving the module and
// coming back leaves the hub with the connections it had; the pan-and-zoom tool's zooms are
// passed on and a double click on its button zooms to 100 % and back to the fit.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QEvent>
#include <QMetaMethod>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>
#include <QVariant>

#include <cmath>

#include "CoordImage.h"
#include "HMCropToolCtrlr2.h"
#include "HMEyeDropperToolCtrlr2.h"
#include "HMRetouchToolCtrlrBase2.h"
#include "HMTransformToolCtrlr2.h"
#include "HMImageDataProvider.h"
#include "HMToolManager.h"
#include "KTZToolCtrlrBase.h"
#include "KTZHostTestBase.h"
#include "LayerOpsSupport.h"
#include "PCController.h"
#include "PCEmitter.h"
#include "PCMaskBrushOptionsBar.h"
#include "PCToolController.h"
#include "QVCoreView.h"
#include "QVCoreViewController.h"
#include "QVImage.h"
#include "ZarvoToolButton.h"
#include "ZarvoToolOptionsBar.h"

namespace {

// A host that keeps the buttons of the groups handed to its tool well, and the bar shown last.
class WellHost : public KTZHostTestBase {
 public:
  void addTools(KTZToolList* tools, const QString&) override { keep(tools); }
  void addNestedTools(KTZToolList* tools, const QString&) override { keep(tools); }
  void keep(KTZToolList* tools) {
    for (const auto& tool : *tools) buttons.append(tool.first);
  }
  void setToolOptionsBar(ZarvoToolOptionsBar* bar) override { shown = bar; }
  QList<ZarvoToolButton*> buttons;
  ZarvoToolOptionsBar* shown = nullptr;
};

// Every connection to one of the object's own signals.
struct Receivers : QObject {
  static int of(const QObject* object) {
    int total = 0;
    const QMetaObject* meta = object->metaObject();
    for (int i = QObject::staticMetaObject.methodCount(); i < meta->methodCount(); ++i) {
      const QMetaMethod method = meta->method(i);
      if (method.methodType() != QMetaMethod::Signal) continue;
      const QByteArray signal = QByteArray("2") + method.methodSignature();
      total += (object->*(&Receivers::receivers))(signal.constData());
    }
    return total;
  }
};

ZarvoToolButton* ButtonOf(const QList<ZarvoToolButton*>& buttons, const char* code) {
  for (ZarvoToolButton* button : buttons)
    if (button && button->objectName() == QLatin1String(code)) return button;
  return nullptr;
}

TEST(ToolWiring, EveryButtonOfTheWellIsEnabledAndMakesItsToolCurrentWithItsBar) {
  layeropssupport::EditOverOneLayerIn<WellHost> edit;
  edit.start(QStringLiteral("Base"));
  if (::testing::Test::HasFatalFailure()) return;
  PCToolController* tools = edit.controller->pcToolController();
  WellHost& host = edit.host;
  ASSERT_FALSE(host.buttons.isEmpty());
  ZarvoToolButton* panZoom = ButtonOf(host.buttons, "PTpz");
  ASSERT_NE(panZoom, nullptr);
  // The bar each button's tool shows, by the button's code (the bars are named by their tool's
  // code): the adjustment and portrait brushes' is the masking brush's, the gradient's the mask
  // bug's; the zoom bar has a name of its own.
  const struct {
    const char* button;
    const char* bar;
  } kSharedBars[] = {{"P2ab", "PTm2"}, {"P2pb", "PTm2"}, {"P2ag", "PTb2"}, {"PTpz", "panAndZoomOptions"}};
  QStringList walked;
  for (ZarvoToolButton* button : host.buttons) {
    ASSERT_NE(button, nullptr);
    const QString code = button->objectName();
    walked << code;
    EXPECT_TRUE(button->isEnabled()) << qPrintable(code);
    const QVariant number = button->property("toolNumber");
    ASSERT_TRUE(number.isValid()) << qPrintable(code) << " selects no tool";
    host.shown = nullptr;
    button->click();
    EXPECT_EQ(tools->currentTool(), number.toInt()) << qPrintable(code);
    ASSERT_NE(host.shown, nullptr) << qPrintable(code) << " shows no bar";
    if (number.toInt() == PCToolController::kToolHealingBrush || number.toInt() == PCToolController::kToolEraseBrush) {
      // The healing brush's and the eraser's bars are of the retouch bar's family, named by their kind.
      EXPECT_NE(qobject_cast<PCMaskBrushOptionsBar*>(host.shown), nullptr) << qPrintable(code);
    } else {
      QString bar = code;
      for (const auto& shared : kSharedBars)
        if (code == QLatin1String(shared.button)) bar = QLatin1String(shared.bar);
      EXPECT_EQ(host.shown->objectName(), bar) << qPrintable(code);
    }
    panZoom->click();
    EXPECT_EQ(tools->currentTool(), IQVModuleToolCtrlr::kToolPanZoom) << "after " << qPrintable(code);
  }
  // The full edition's well, every group there.
  for (const char* code : {"P2cr", "P2tr", "PTte", "P2ss", "P2ab", "P2ag", "P2pb", "PTm2", "PTb2", "AIqm", "PTq2",
                           "P2lm", "P2rf", "P2ch", "P2bb", "P2he", "P2pe", "P2bl", "P2cs", "PTlq", "PTpz"})
    EXPECT_TRUE(walked.contains(QLatin1String(code))) << code;
  edit.stop();
}

TEST(ToolWiring, TheHubsSelectionsReachTheirToolsUnlessTheToolCannotWorkNow) {
  layeropssupport::EditOverOneLayerIn<WellHost> edit;
  edit.start(QStringLiteral("Base"));
  if (::testing::Test::HasFatalFailure()) return;
  PCToolController* tools = edit.controller->pcToolController();
  PCEmitter* hub = edit.controller->emitter();
  ASSERT_NE(hub, nullptr);
  const struct {
    void (PCEmitter::*select)();
    IQVModuleToolCtrlr::toolEnumerations tool;
  } rows[] = {{&PCEmitter::selectAdjustmentBrushTool, PCToolController::kToolAdjustmentBrush},
              {&PCEmitter::selectAdjustableGradientTool, PCToolController::kToolAdjustableGradient},
              {&PCEmitter::selectPortraitTool, PCToolController::kToolPortraitBrush},
              {&PCEmitter::selectMaskBrushTool, PCToolController::kToolMaskBrush},
              {&PCEmitter::selectChiselBrushTool, PCToolController::kToolChiselBrush},
              {&PCEmitter::selectBlemishTool, IQVModuleToolCtrlr::kToolBlemishBrush},
              {&PCEmitter::selectEraseTool, IQVModuleToolCtrlr::kToolEraseBrush},
              {&PCEmitter::selectCloneStampTool, IQVModuleToolCtrlr::kToolCloneStamp},
              {&PCEmitter::selectHealingBrushTool, IQVModuleToolCtrlr::kToolHealingBrush},
              {&PCEmitter::selectPanAndZoomTool, IQVModuleToolCtrlr::kToolPanZoom}};
  for (const auto& r : rows) {
    emit(hub->*r.select)();
    EXPECT_EQ(tools->currentTool(), r.tool);
  }
  // A pane's "paint an adjustment" is the adjustment brush.
  emit hub->selectAdjustmentTool();
  EXPECT_EQ(tools->currentTool(), PCToolController::kToolAdjustmentBrush);
  emit hub->selectPanAndZoomTool();
  // The masking brush disabled (nothing to mask): the hub's selection leaves the tool as it is.
  hub->emitEnableMaskBrushTool(false);
  emit hub->selectMaskBrushTool();
  EXPECT_EQ(tools->currentTool(), IQVModuleToolCtrlr::kToolPanZoom);
  hub->emitEnableMaskBrushTool(true);
  emit hub->selectMaskBrushTool();
  EXPECT_EQ(tools->currentTool(), PCToolController::kToolMaskBrush);
  emit hub->selectPanAndZoomTool();
  edit.stop();
}

TEST(ToolWiring, LeavingAndComingBackTwiceLeavesTheHubsConnectionsAsTheyWere) {
  layeropssupport::EditOverOneLayerIn<WellHost> edit;
  edit.start(QStringLiteral("Base"));
  if (::testing::Test::HasFatalFailure()) return;
  PCToolController* tools = edit.controller->pcToolController();
  PCEmitter* hub = edit.controller->emitter();
  ASSERT_NE(hub, nullptr);
  const int active = Receivers::of(hub);
  int left = -1;
  for (int cycle = 0; cycle < 2; ++cycle) {
    ASSERT_EQ(edit.controller->deactivate(false), 0);
    const int now = Receivers::of(hub);
    // The tool controller's selections and brush keys go with the visit.
    EXPECT_LT(now, active) << "cycle " << cycle;
    if (left >= 0) EXPECT_EQ(now, left) << "cycle " << cycle;
    left = now;
    ASSERT_EQ(edit.controller->activate(&edit.host, edit.run, nullptr, false, edit.doc.get(), false), 0);
    EXPECT_EQ(Receivers::of(hub), active) << "cycle " << cycle;
  }
  // Back again, the hub still reaches the tools: an enable signal its button, a selection its tool.
  ZarvoToolButton* brush = ButtonOf(edit.host.buttons, "PTm2");
  ASSERT_NE(brush, nullptr);
  hub->emitEnableMaskBrushTool(false);
  EXPECT_FALSE(brush->isEnabled());
  hub->emitEnableMaskBrushTool(true);
  EXPECT_TRUE(brush->isEnabled());
  emit hub->selectHealingBrushTool();
  EXPECT_EQ(tools->currentTool(), IQVModuleToolCtrlr::kToolHealingBrush);
  emit hub->selectPanAndZoomTool();
  // An activation without a leave between adds nothing.
  tools->activate();
  EXPECT_EQ(Receivers::of(hub), active);
  edit.stop();
}

TEST(ToolWiring, TheToolManagerMakesBothEyedroppersAndTheyReachTheirHubSignals) {
  layeropssupport::EditOverOneLayerIn<WellHost> edit;
  edit.start(QStringLiteral("Base"));
  if (::testing::Test::HasFatalFailure()) return;
  PCToolController* tools = edit.controller->pcToolController();
  PCEmitter* hub = edit.controller->emitter();
  ASSERT_NE(tools->localToolManager(), nullptr);
  QSignalSpy plain(hub, &PCEmitter::dropperColorChanged);
  QSignalSpy composite(hub, &PCEmitter::compositeDropperColorChanged);
  const struct {
    KTZPreviewerToolName code;
    bool composite;
    const char* name;
  } rows[] = {{kKTZPreviewerToolEyeDropper2, false, "Eye Dropper Tool"},
              {kKTZPreviewerToolCompositeEyeDropper2, true, "Composite Eye Dropper Tool"}};
  for (const auto& r : rows) {
    auto* dropper = qobject_cast<HMEyeDropperToolCtrlr2*>(tools->localToolManager()->GetTool(r.code));
    ASSERT_NE(dropper, nullptr) << r.name;
    EXPECT_EQ(dropper->composite(), r.composite) << r.name;
    EXPECT_EQ(dropper->objectName(), QLatin1String(r.name));
    plain.clear();
    composite.clear();
    emit dropper->colorSelected(QVColor(10, 20, 30, 255));
    EXPECT_EQ(plain.count(), r.composite ? 0 : 1) << r.name;
    EXPECT_EQ(composite.count(), r.composite ? 1 : 0) << r.name;
  }
  edit.stop();
}

TEST(ToolWiring, CropTransformAndTheRetouchBrushesAreTheControllersOwnToolsInTheManager) {
  layeropssupport::EditOverOneLayerIn<WellHost> edit;
  edit.start(QStringLiteral("Base"));
  if (::testing::Test::HasFatalFailure()) return;
  PCToolController* tools = edit.controller->pcToolController();
  HMToolManager* manager = tools->localToolManager();
  ASSERT_NE(manager, nullptr);
  // The manager holds the controller's own crop and transform tools, not copies.
  EXPECT_EQ(manager->GetTool(kKTZPreviewerToolCrop2), static_cast<KTZToolCtrlrBase*>(tools->cropToolController()));
  EXPECT_EQ(manager->GetTool(kKTZPreviewerToolTransform2),
            static_cast<KTZToolCtrlrBase*>(tools->transformToolController()));
  // So are the retouch brushes, each of its own class.
  const struct {
    KTZPreviewerToolName code;
    IQVModuleToolCtrlr::toolEnumerations tool;
    const char* className;
  } brushes[] = {{kKTZPreviewerToolBlemishBrush2, PCToolController::kToolBlemishBrush, "HMRetouchToolCtrlrBlemish2"},
                 {kKTZPreviewerToolDovraEraser2, PCToolController::kToolEraseBrush, "HMRetouchToolCtrlrErase2"},
                 {kKTZPreviewerToolCloneStamp2, PCToolController::kToolCloneStamp, "HMRetouchToolCtrlrClone2"},
                 {kKTZPreviewerToolHealingBrush, PCToolController::kToolHealingBrush, "HMHealingBrushToolCtrlr"}};
  for (const auto& b : brushes) {
    KTZToolCtrlrBase* held = manager->GetTool(b.code);
    ASSERT_NE(held, nullptr) << b.className;
    EXPECT_EQ(held, static_cast<KTZToolCtrlrBase*>(tools->retouchToolController(b.tool))) << b.className;
    EXPECT_STREQ(held->metaObject()->className(), b.className);
  }
  EXPECT_EQ(tools->retouchToolController(PCToolController::kToolMaskBrush), nullptr);
  // Their buttons make them current in the manager, shown and enabled there (the brushes while the
  // pointer is over the preview); another tool takes that from them.
  const struct {
    const char* button;
    KTZPreviewerToolName code;
    bool brush;
  } rows[] = {{"P2cr", kKTZPreviewerToolCrop2, false},          {"P2tr", kKTZPreviewerToolTransform2, false},
              {"P2bl", kKTZPreviewerToolBlemishBrush2, true}, {"P2pe", kKTZPreviewerToolDovraEraser2, true},
              {"P2cs", kKTZPreviewerToolCloneStamp2, true},   {"P2he", kKTZPreviewerToolHealingBrush, true}};
  QEvent enter(QEvent::Enter), leave(QEvent::Leave);
  ZarvoToolButton* panZoom = ButtonOf(edit.host.buttons, "PTpz");
  ASSERT_NE(panZoom, nullptr);
  for (const auto& r : rows) {
    ZarvoToolButton* button = ButtonOf(edit.host.buttons, r.button);
    ASSERT_NE(button, nullptr) << r.button;
    button->click();
    EXPECT_EQ(manager->CurrentToolName(), r.code) << r.button;
    KTZToolCtrlrBase* tool = manager->GetTool(r.code);
    ASSERT_NE(tool, nullptr) << r.button;
    if (r.brush) {
      manager->OnPreviewWidgetEnterEvent(&enter);
      EXPECT_TRUE(tool->IsEnabled()) << r.button;
      EXPECT_TRUE(tool->IsVisible()) << r.button;
      manager->OnPreviewWidgetLeaveEvent(&leave);
      EXPECT_FALSE(tool->IsVisible()) << r.button << " shown off the preview";
    } else {
      EXPECT_TRUE(tool->IsEnabled()) << r.button;
      EXPECT_TRUE(tool->IsVisible()) << r.button;
    }
    panZoom->click();
    EXPECT_NE(manager->CurrentToolName(), r.code) << r.button;
    EXPECT_FALSE(tool->IsEnabled() && tool->IsVisible()) << r.button;
  }
  edit.stop();
}

TEST(ToolWiring, NoButtonOfTheWellMakesAStandInCurrent) {
  layeropssupport::EditOverOneLayerIn<WellHost> edit;
  edit.start(QStringLiteral("Base"));
  if (::testing::Test::HasFatalFailure()) return;
  HMToolManager* manager = edit.controller->pcToolController()->localToolManager();
  ASSERT_NE(manager, nullptr);
  // The names a placeholder class goes by.
  const char* const kMarkers[] = {"StandIn", "Stand_In", "Stub", "Placeholder", "Pending", "Dummy", "Fake"};
  int held = 0;
  for (ZarvoToolButton* button : edit.host.buttons) {
    ASSERT_NE(button, nullptr);
    const QString code = button->objectName();
    button->click();
    const auto current = KTZPreviewerToolName(manager->CurrentToolName());
    // Tools the controller drives with no tool of the manager (the text tool, liquify) hold none.
    KTZToolCtrlrBase* tool = current == kKTZPreviewerToolUnknown ? nullptr : manager->GetTool(current);
    if (!tool) continue;
    ++held;
    for (const QMetaObject* meta = tool->metaObject(); meta; meta = meta->superClass())
      for (const char* marker : kMarkers)
        EXPECT_EQ(QString::fromLatin1(meta->className()).indexOf(QLatin1String(marker), 0, Qt::CaseInsensitive), -1)
            << qPrintable(code) << " is held by " << meta->className();
  }
  EXPECT_GE(held, 15) << "most buttons make a tool of the manager current";
  edit.stop();
}

bool MagReaches(QVCoreViewController& controller, float mag) {
  return QTest::qWaitFor([&] { return std::fabs(controller.effectiveMag() - mag) < 0.01f; }, 10000);
}

TEST(ToolWiring, ThePanAndZoomToolsZoomsArePassedOnAndItsButtonsDoubleClickToggles100AndTheFit) {
  layeropssupport::EditOverOneLayerIn<WellHost> edit;
  edit.start(QStringLiteral("Base"));
  if (::testing::Test::HasFatalFailure()) return;
  PCToolController* tools = edit.controller->pcToolController();
  QVCoreView view;
  QVCoreViewController controller;
  controller.setView(&view);
  view.resize(600, 400);
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  QVImageRef image = zelktest::MakeCoordImage(3000, 2000);
  QVRef<HMImageDataProvider> provider(new HMImageDataProvider);
  provider->setImage(image);
  provider->setOriginalRect({0, 0, 3000, 2000});
  QVImageRelease(image);
  ASSERT_EQ(controller.setDataProvider(provider.get()), 0);
  tools->setPreviewForTesting(&view);
  QSignalSpy zoomed(tools, &PCToolController::didZoomToMagSignal);

  tools->zoomTo(0.5f);
  ASSERT_TRUE(MagReaches(controller, 0.5f)) << controller.effectiveMag();
  ASSERT_FALSE(zoomed.isEmpty());
  EXPECT_FLOAT_EQ(zoomed.last().at(0).toFloat(), 0.5f);
  zoomed.clear();
  tools->zoomIn();
  ASSERT_FALSE(zoomed.isEmpty()) << "a step in is passed on";

  ZarvoToolButton* panZoom = ButtonOf(edit.host.buttons, "PTpz");
  ASSERT_NE(panZoom, nullptr);
  emit panZoom->doubleClicked();
  EXPECT_TRUE(MagReaches(controller, 1.0f)) << controller.effectiveMag();
  const float fit = controller.calcFitMag();
  emit panZoom->doubleClicked();
  EXPECT_TRUE(MagReaches(controller, fit)) << controller.effectiveMag() << " fit " << fit;

  tools->setPreviewForTesting(nullptr);
  edit.stop();
}

}  // namespace
