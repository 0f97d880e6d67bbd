// The browse controller's tool wells over the real catalogue and grid: the shortcut buttons
// handed to the host once however often browse activates, in their order, the working ones
// opening their places and the later ones shown disabled; the utility buttons of each
// activation shown disabled and gone at deactivation; the thumbnail-size slider and a
// synthesised touch-pad pinch (broken and huge scales included) changing the grid's cells.
#include <gtest/gtest.h>

#include <QDir>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QStandardPaths>
#include <QTest>

#include <limits>

#include "BRController.h"
#include "BRGridController.h"
#include "BRGridView.h"
#include "BRSearchDlg.h"
#include "BRViewLocation.h"
#include "BrowseFixtures.h"
#include "HMSettings.h"
#include "IBRViewStrategy.h"
#include "KTZHostTestBase.h"
#include "QVDevivIzuvara.h"
#include "SettingsTestSupport.h"
#include "ZarvoGraphicsView.h"
#include "ZarvoModuleButton.h"
#include "ZarvoSmallBigSliderWidget.h"
#include "ZarvoToolButton.h"

namespace {

using browsetest::ServicesTest;

// A host that keeps what browse hands its tool wells, with a thumbnail-size slider.
class WellsHost : public browsetest::FooterHost {
 public:
  void addTools(KTZToolList* list, const QString&) override {
    for (const auto& [button, bar] : *list) tools.append(button);
    ++toolCalls;
  }
  void addUtilityTool(ZarvoToolButton* button, KTZUtilityToolWell well) override { utility.append({button, well}); }
  void removeUtilityTool(ZarvoToolButton* button, KTZUtilityToolWell) override {
    utility.removeIf([&](const auto& entry) { return entry.first == button; });
  }
  void setToolWellAlwaysOn(bool on) override { alwaysOn.append(on); }
  ZarvoSmallBigSliderWidget* smallBigSliderWidget() const override { return &slider; }

  QList<ZarvoToolButton*> tools;
  int toolCalls = 0;
  QList<std::pair<ZarvoToolButton*, KTZUtilityToolWell>> utility;
  QList<bool> alwaysOn;
  mutable ZarvoSmallBigSliderWidget slider;
};

class WellsBrowse : public browsetest::HostHolder<WellsHost>, public browsetest::StartedBrowse {
 public:
  WellsBrowse() : StartedBrowse(&host) {}
};

class BrowseToolWells : public ServicesTest {
 protected:
  void SetUp() override {
    apptest::ConfigureEdition();
    ServicesTest::SetUp();
    HMSettings::sharedInstance()->setBrowseSortType(4);
    HMSettings::sharedInstance()->setLastBrowseGridSetting(6);
  }
  static QNativeGestureEvent gesture(Qt::NativeGestureType type, double value) {
    return QNativeGestureEvent(type, QPointingDevice::primaryPointingDevice(), 2, QPointF(50, 50), QPointF(50, 50),
                               QPointF(50, 50), value, QPointF());
  }
};

// The shortcut buttons: handed once, in order, each named by its text; a second activation adds
// none; the desktop and default-location shortcuts open their folders in the grid; the buttons of
// commands this build lacks are disabled; Advanced Search toggles the search window; the
// overviews' shortcuts open them.
TEST_F(BrowseToolWells, ShortcutButtons) {
  WellsBrowse browse;
  BRController& controller = *browse.controller;
  ASSERT_EQ(browse.host.toolCalls, 1);
  QStringList names;
  for (ZarvoToolButton* button : browse.host.tools) names << button->objectName();
  EXPECT_EQ(names, (QStringList{"Getting Started...", "Open the desktop", "Default browse location",
                                "See your cataloged folders", "See your local drives", "See your albums",
                                "Vized Uzodeziv", "Advanced Search"}));
  const QStringList later = {"Getting Started..."};
  for (ZarvoToolButton* button : browse.host.tools) {
    EXPECT_EQ(button->isEnabled(), !later.contains(button->objectName())) << button->objectName().toStdString();
    EXPECT_EQ(button->toolTip(), button->objectName());
  }
  // Advanced Search shows the search window and hides it again.
  ZarvoToolButton* search = browse.host.tools.last();
  search->click();
  EXPECT_TRUE(BRSearchDlg::sharedInstance()->isVisible());
  EXPECT_EQ(BRSearchDlg::sharedInstance()->criteriaEditors().size(), 1) << "the default rule";
  search->click();
  EXPECT_FALSE(BRSearchDlg::sharedInstance()->isVisible());
  controller.deactivate();
  controller.activate();
  EXPECT_EQ(browse.host.toolCalls, 1) << "a second activation adds no buttons";
  EXPECT_EQ(browse.host.alwaysOn, (QList<bool>{true, false, true}));

  // The desktop shortcut opens the desktop folder in the grid.
  // Under ZELK_HOME the desktop is the home's "Desktop".
  const QString desktop = qEnvironmentVariable("ZELK_HOME") + QStringLiteral("/Desktop");
  ASSERT_TRUE(QDir().mkpath(desktop));
  controller.selectKey(QVExploreKey());
  QTest::mouseClick(browse.host.tools[1], Qt::LeftButton);
  EXPECT_EQ(controller.location()->path(), QVQtPath(desktop, true).path());
  EXPECT_EQ(controller.locationSource(), kLocSourceShortcuts);
  EXPECT_FALSE(controller.detailViewActive());
  // The default location's shortcut: back to the home's Pictures (the folder catalogued here).
  HMSettings::sharedInstance()->setDefaultPhotoLocation(QVQtPath(fRoot, true));
  QTest::mouseClick(browse.host.tools[2], Qt::LeftButton);
  EXPECT_EQ(controller.location()->path(), HMSettings::sharedInstance()->browseDefaultPhotoLocation().path());
  // The overviews' shortcuts open them.
  const struct {
    int button;
    BRViewLocation::Type type;
  } overviews[] = {{3, BRViewLocation::kCatalogs}, {4, BRViewLocation::kDrives}, {5, BRViewLocation::kAlbums}};
  for (const auto& overview : overviews) {
    QTest::mouseClick(browse.host.tools[overview.button], Qt::LeftButton);
    EXPECT_EQ(controller.location()->type(), overview.type) << overview.button;
  }
}

// Signed in to a sync account, the tool well has the sync shortcut after Vized Uzodeziv; it opens
// the sync-devices overview.
TEST_F(BrowseToolWells, SyncShortcutWhileSignedIn) {
  QVDevivIzuvara::sharedInstance()->signIn(QStringLiteral("0b6d2c1e-5f3a-4c8e-9d71-2a4b6c8e0f13"), {});
  {
    WellsBrowse browse;
    BRController& controller = *browse.controller;
    QStringList names;
    for (ZarvoToolButton* button : browse.host.tools) names << button->objectName();
    const QString sync = QString::fromUtf8(QVDevivIzuvara::kMarketingName);
    EXPECT_EQ(names.mid(6), (QStringList{"Vized Uzodeziv", sync, "Advanced Search"}));
    const int at = int(names.indexOf(sync));
    ASSERT_GE(at, 0);
    EXPECT_TRUE(browse.host.tools[at]->isEnabled());
    QTest::mouseClick(browse.host.tools[at], Qt::LeftButton);
    EXPECT_EQ(controller.location()->type(), BRViewLocation::kDevivIzuvaraDevices);
  }
  QVDevivIzuvara::sharedInstance()->signOut();
}

// The utility buttons: made at activation in their wells, disabled (their commands are later),
// removed at deactivation and made again at the next activation.
TEST_F(BrowseToolWells, UtilityButtons) {
  WellsBrowse browse;
  BRController& controller = *browse.controller;
  const QList<ZarvoToolButton*> buttons = controller.utilityToolWellButtons();
  ASSERT_EQ(browse.host.utility.size(), buttons.size());
  QStringList names;
  for (const auto& [button, well] : browse.host.utility) {
    names << button->objectName();
    EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();
    EXPECT_EQ(well, button->objectName() == "Export" ? kKTZUtilityToolWellRightBottom : kKTZUtilityToolWellBumper);
  }
  if (!buttons.isEmpty()) {
    EXPECT_EQ(names, (QStringList{"Layers", "Pano", "HDR", "Focus", "Time", "Export"}));
  }
  controller.deactivate();
  EXPECT_TRUE(browse.host.utility.isEmpty());
  EXPECT_TRUE(controller.utilityToolWellButtons().isEmpty());
  controller.activate();
  EXPECT_EQ(browse.host.utility.size(), buttons.size());
}

// The slider and the pinch: a slider value sets the grid's columns; a pinch scales the value at
// its begin (spread: fewer, bigger cells); a broken or huge scale stays within 2 to 20.
TEST_F(BrowseToolWells, SliderAndPinch) {
  WellsBrowse browse;
  BRController& controller = *browse.controller;
  ASSERT_EQ(controller.openPath(QVQtPath(fRoot, true)), 0);
  BRGridController* grid = controller.gridController();
  ZarvoSmallBigSliderWidget& slider = browse.host.slider;
  ASSERT_EQ(slider.value(), 6);
  slider.setValue(4);
  EXPECT_EQ(grid->numColumns(), 4);
  EXPECT_EQ(HMSettings::sharedInstance()->lastBrowseGridSetting(), 4);
  const int wide = grid->cellRect(0).width();
  slider.setValue(8);
  EXPECT_EQ(grid->numColumns(), 8);
  EXPECT_LT(grid->cellRect(0).width(), wide) << "more columns, smaller cells";

  struct Row {
    const char* what;
    QList<double> steps;  // the zoom steps after the begin
    int columns;
  } rows[] = {
      {"a spread to twice the size", {0.5, 0.3333333333333333}, 4},
      {"a pinch to half the size", {-0.5}, 16},
      {"a broken step is dropped", {std::numeric_limits<double>::quiet_NaN()}, 8},
      {"an endless spread stops at the fewest columns", {1e300, 1e300}, 2},
      {"an endless pinch stops at the most columns", {-1e300}, 20},
  };
  QWidget* viewport = grid->view()->viewport();
  for (const Row& row : rows) {
    slider.setValue(8);
    QNativeGestureEvent begin = gesture(Qt::BeginNativeGesture, 0);
    QCoreApplication::sendEvent(viewport, &begin);
    for (double step : row.steps) {
      QNativeGestureEvent zoom = gesture(Qt::ZoomNativeGesture, step);
      QCoreApplication::sendEvent(viewport, &zoom);
    }
    QNativeGestureEvent end = gesture(Qt::EndNativeGesture, 0);
    QCoreApplication::sendEvent(viewport, &end);
    EXPECT_EQ(slider.value(), row.columns) << row.what;
    EXPECT_EQ(grid->numColumns(), row.columns) << row.what;
  }
}

}  // namespace
