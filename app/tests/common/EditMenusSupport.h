// The edit menus' tests: a host that records the menus handed to it and keeps the preview and
// window state the menus read and set, and an edit controller activated over one document (whose
// photo a test may edit).
#pragma once

#include <gtest/gtest.h>

#include <QColor>
#include <QList>
#include <QMenu>

#include "HMConstants.h"
#include "HMHostConfig.h"
#include "HMSettings.h"
#include "KTZHostTestBase.h"
#include "KTZPresetBrowser.h"
#include "KTZRunInfo.h"
#include "KTZUndoStack.h"
#include "PCController.h"
#include "PCMenuController.h"
#include "PCMenuView.h"
#include "PCStackCtrlr.h"
#include "PCStackDocCtrlr.h"
#include "QVCoreStackBundleColorTone.h"
#include "QVCoreStackItem.h"
#include "QVQtCF.h"

namespace editmenustest {

// A filmstrip that only keeps whether it is expanded and the selection a test gives it.
class Strip : public KTZFilmstrip {
 public:
  void setCellStyle(const ZarvoBrowserTheme*) override {}
  const ZarvoBrowserTheme* getCellStyle() const override { return nullptr; }
  void setExpanded(bool on) override { expanded = on; }
  bool isExpanded() const override { return expanded; }
  void horizontallyCenterSelection() override {}
  void setDisplayProfile(const QString&) override {}
  void selectionKeys(QVExploreKey& primary, QList<QVExploreKey>& keys) const override {
    primary = current;
    keys = selected;
  }
  // Records each deletion asked for (true: the current photo only).
  int deleteSelection(KTZUndoStack*, bool currentOnly) override {
    deletions << currentOnly;
    return 0;
  }
  bool expanded = false;
  QList<bool> deletions;
  QVExploreKey current;  // none unless a test sets one
  QList<QVExploreKey> selected;
};

// A browser of the left panel that keeps the columns and view mode asked of it.
class ColumnsBrowser : public KTZPresetBrowser {
 public:
  void setColorProfileName(const QString&) override {}
  QString colorProfileName() const override { return QString(); }
  bool enterPresetCategory(int, const QVExploreKey&) override { return false; }
  QVExploreKey currentCategory() const override { return QVExploreKey(); }
  void setColumnCount(int n) override { columns = n; }
  int columnCount() const override { return columns; }
  void setViewMode(int mode) override { viewModeShown = mode; }
  int viewMode() const override { return viewModeShown; }
  int quickViewMode() const override { return quickView; }
  bool showQuickView(const std::function<void(int)>& finished) override {
    (void)finished;
    ++quickViewsShown;
    return quickView == 1;
  }
  int columns = 1;
  int viewModeShown = 0;
  int quickView = 0;  // what the quick view mode answers
  int quickViewsShown = 0;
};

// A navigator that counts the toggles of its pane.
class Navigator : public KTZNavigatorCtrlr {
 public:
  void toggleNavigatorPane() override { ++toggles; }
  void selectNavigatorView(int) override {}
  int toggles = 0;
};

class RecordingHost : public KTZHostTestBase {
 public:
  ~RecordingHost() override { strip->Release(); }
  KTZFilmstrip* filmstrip() override { return strip; }
  KTZNavigatorCtrlr* navigatorCtrlr() override { return &navigator; }
  KTZPresetBrowser* presetBrowser() override { return &presets; }
  KTZPresetBrowser* filterBrowser() override { return &filters; }
  void addMenu(QMenu* menu) override { added << menu; }
  void removeMenu(QMenu* menu) override { removed << menu; }
  void exitPlugin(KTZExitMode mode) override { exits << int(mode); }
  QString productName() const override { return QStringLiteral("Zelk Test"); }
  void doEditShortcuts() override { calls << QStringLiteral("shortcuts"); }
  void setToolWellButtonLabelsVisible(bool on) override {
    calls << (on ? QStringLiteral("labels on") : QStringLiteral("labels off"));
  }
  void toggleSoftProof() override { softProof = !softProof; }
  bool isSoftProofEnabled() override { return softProof; }
  void setSoftProofProfileName(const QString& name) override { profile = name; }
  QString softProofProfileName() override { return profile; }
  void setSoftProofIntent(QVColorProfileRenderIntent value) override { intent = value; }
  QVColorProfileRenderIntent softProofIntent() override { return intent; }
  void setSoftProofSimulatePaperAndInk(bool on) override { paper = on; }
  bool softProofSimulatePaperAndInk() override { return paper; }
  void setSoftProofGamutCheck(bool on) override { gamut = on; }
  bool softProofGamutCheck() override { return gamut; }
  void setShowClippingEnabled(bool on) override { clipping = on; }
  bool isShowClippingEnabled() override { return clipping; }
  void setShowPreviewEnabled(bool on) override { preview = on; }
  bool isShowPreviewEnabled() override { return preview; }
  QColor previewBackgroundColor() override { return background; }
  void previewBackgroundColorBlack() override { background = Qt::black; }
  void previewBackgroundColorWhite() override { background = Qt::white; }
  void previewBackgroundColorLightGray() override { background = QColor(128, 128, 128); }
  void previewBackgroundColorDarkGray() override { background = QColor(20, 20, 20); }
  bool isLeftTabWidgetSelected(const QString& name) const override { return name == leftTab; }
  bool isLeftSidePanelExpanded() const override { return left; }
  bool isRightSidePanelExpanded() const override { return right; }
  void setLeftAndRightPanelExpanded(bool on) override { left = right = on; }
  void setRightSidePanelExpanded(bool on) override { right = on; }
  bool secondaryDisplayVisible() const override { return secondary; }
  void setSecondaryDisplayVisible(bool on) override { secondary = on; }
  bool hasHelpPage(int page) const override { return helpPages.contains(page); }
  QVPreviewDisplayMode displayMode() override { return display; }
  void setDisplayMode(QVPreviewDisplayMode mode, bool) override { display = mode; }

  Strip* strip = new Strip();
  Navigator navigator;
  ColumnsBrowser presets, filters;
  QString leftTab;  // the left panel's selected tab
  QList<QMenu*> added, removed;
  QList<int> exits;  // the modes the module left with
  QStringList calls;
  bool softProof = false, paper = false, gamut = false, clipping = false, preview = true;
  bool left = true, right = true, secondary = false;
  QString profile;
  QVColorProfileRenderIntent intent = 1;
  QList<int> helpPages = {kKTZHelpPageLearningHub};                 // the pages with an address
  QVPreviewDisplayMode display = QVPreviewDisplayMode(0x6453696e);  // 'dSin', the photo alone
  QColor background = QColor(20, 20, 20);
};

// The menus as a person sees them when a menu opens: its validation run first.
inline void Open(QMenu* menu) {
  ASSERT_NE(menu, nullptr);
  emit menu->aboutToShow();
}

class EditMenusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(HMHostConfig::sharedInstance()->initialize(), 0);
    HMSettings::sharedInstance()->setShowQvPhotoCreationWarning(false);
    controller = QVRef<PCController>(new PCController(stack));
    ASSERT_EQ(controller->setupPersonas({HMConstants::kQVKTZPluginIDDevelop}), 0);
    run.personalityID = HMConstants::kQVKTZPluginIDDevelop;
  }
  void TearDown() override {
    if (active) controller->deactivate(false);
    controller->cleanup(true);
  }
  // The controller over a new document of one layer.
  void Activate() {
    doc = QVRef<PCStackDocCtrlr>(new PCStackDocCtrlr());
    doc->setCanvasRect100(_QVRectF{0, 0, 60, 40});
    ASSERT_EQ(controller->activate(&host, run, nullptr, false, doc.get(), false), 0);
    active = true;
  }
  // The open photo's develop settings away from their defaults (a vibrance).
  void EditPhoto() {
    PCStackCtrlr* stack = doc->targetStackCtrlr();
    ASSERT_NE(stack, nullptr);
    QVCoreStackItem* color = stack->colorToneBundle()->stackItemWithClassID("QVCoreFilterColorEnhancer");
    ASSERT_NE(color, nullptr);
    const float vibrance = 0.5f;
    QVQtCF::Ref<CFNumberRef> number(CFNumberCreate(nullptr, kCFNumberFloatType, &vibrance));
    ASSERT_EQ(color->setParamValue(CFSTR("ColorEnhancerVibrance"), number.get(), nullptr), 0);
  }
  void Deactivate() {
    ASSERT_EQ(controller->deactivate(false), 0);
    active = false;
  }
  PCMenuView* view() const { return PCMenuController::of(controller.get())->menuView(); }
  QAction* Item(int key) const { return view()->action(key); }
  QMenu* Menu(int key) const { return view()->menu(key); }

  KTZUndoStack stack;
  RecordingHost host;
  KTZRunInfo run;
  QVRef<PCController> controller;
  QVRef<PCStackDocCtrlr> doc;
  bool active = false;
};

}  // namespace editmenustest
