// The main window as constructed: the form's tree, sizes, pages and texts, the left tabs, the
// view controllers and their traffic, the set-up's title and buttons, sleep and wake.
#include <gtest/gtest.h>

#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>

#include <memory>

#include "HMConstants.h"
#include "HMDocMgr.h"
#include "HMEmitter.h"
#include "HMEmitterTypes.h"
#include "HMHostConfig.h"
#include "HMMainWindow.h"
#include "HMSettings.h"
#include "HMToolbox.h"
#include "KTZTypes.h"
#include "HMDevivIzuvaraControlCenter.h"
#include "QVAnalytics.h"
#include "QVAnalyticsClient.h"
#include "QVCoreView.h"
#include "QVCoreViewController.h"
#include "QVDoc.h"
#include "QVQtCF.h"
#include "QVQtPath.h"
#include "QVQtPathUtils.h"
#include "QVStandInResults.h"
#include "ZarvoFilmstrip.h"
#include "ZarvoFilterBrowser.h"
#include "ZarvoMessageBox.h"
#include "ZarvoTabbedWidget.h"
#include "ui_HMMainWindow.h"

namespace {

class MainForm : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(HMHostConfig::sharedInstance()->initialize(), 0);
    ZarvoMessageBox::setResponder([](const ZarvoMessageBoxRecord&) { return QStringLiteral("OK"); });
  }
  void TearDown() override {
    ZarvoMessageBox::setResponder({});
    QVStandInResults::clear();
  }
  template <typename T>
  static T* Child(QWidget* window, const char* name) {
    return window->findChild<T*>(QString::fromLatin1(name));
  }
};

// The form's named widgets, their classes, sizes and first pages.
TEST_F(MainForm, TreeSizesAndPages) {
  HMMainWindow window;
  EXPECT_EQ(window.objectName(), "HMMainWindow");
  EXPECT_EQ(window.size(), QSize(1568, 952));
  EXPECT_EQ(window.minimumSize(), QSize(1280, 800));
  Ui::HMMainWindow* ui = window.form();
  struct Width {
    QWidget* widget;
    int minimum, maximum;
  } widths[] = {{ui->mLeftPanel, 260, 700}, {ui->mRightPanel, 260, 700}, {ui->mMiddlePanel, 400, 16777215}};
  for (const Width& w : widths) {
    EXPECT_EQ(w.widget->minimumWidth(), w.minimum) << w.widget->objectName().toStdString();
    EXPECT_EQ(w.widget->maximumWidth(), w.maximum) << w.widget->objectName().toStdString();
  }
  struct Page {
    QStackedWidget* stack;
    int index;
  } pages[] = {{ui->mToolWellStackedWidget, 0}, {ui->mToolOptionsStackedWidget, 1},
               {ui->mPreviewStackedWidget, 3},  {ui->mLeftFooterStackedWidget, 1},
               {ui->mSmallBigStackedWidget, 0}, {ui->mMiddleFooterStackedWidget, 1}};
  for (const Page& p : pages) EXPECT_EQ(p.stack->currentIndex(), p.index) << p.stack->objectName().toStdString();
  EXPECT_EQ(ui->mPreviewStackedWidget->currentWidget(), ui->mCompareViewPage);
  EXPECT_EQ(ui->mPreviewStackedWidget->widget(0), ui->mPreviewPage);
  EXPECT_EQ(ui->mPreviewNew->parentWidget(), ui->mPreviewPage);
  for (QSlider* slider :
       {static_cast<QSlider*>(ui->mSmallBigSliderBrowseAndNDE), static_cast<QSlider*>(ui->mSmoothZoomSlider)}) {
    EXPECT_EQ(slider->minimum(), 3);
    EXPECT_EQ(slider->maximum(), 12);
    EXPECT_TRUE(slider->invertedAppearance());
  }
  EXPECT_TRUE(ui->mButtonSave->isDefault());
  EXPECT_EQ(ui->mPluginsWell->layoutDirection(), Qt::RightToLeft);
  EXPECT_EQ(ui->mPluginsWell->minimumHeight(), 50);
  EXPECT_EQ(ui->mGridView->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_EQ(ui->mCompareViewLockPanZoomCheckbox->focusPolicy(), Qt::ClickFocus);
  // The filmstrip's widget follows the top area in the vertical splitter.
  ASSERT_EQ(ui->mVertSplitter->count(), 2);
  EXPECT_EQ(ui->mVertSplitter->widget(0), ui->mTopWidget);
  EXPECT_EQ(ui->mVertSplitter->widget(1), window.filmstripWidget()->widget());
  EXPECT_FALSE(ui->mLeftBottomWidget->isExclusive());
  // The layered documents' environment.
  EXPECT_EQ(window.environments().value(kKTZPluginEnvironmentLayers), ui->mLayersPage);
  // The one window.
  EXPECT_EQ(HMMainWindow::sInstance, &window);
}

// A window that already has a name keeps it.
TEST_F(MainForm, FormKeepsAnExistingName) {
  QMainWindow named;
  named.setObjectName("Named");
  Ui::HMMainWindow form;
  form.setupUi(&named);
  EXPECT_EQ(named.objectName(), "Named");
  QMainWindow unnamed;
  Ui::HMMainWindow other;
  other.setupUi(&unnamed);
  EXPECT_EQ(unnamed.objectName(), "HMMainWindow");
}

TEST_F(MainForm, TextsAndFilters) {
  HMMainWindow window;
  Ui::HMMainWindow* ui = window.form();
  struct Text {
    QString actual;
    const char* expected;
  } texts[] = {
      {ui->mDualModeToolButton->toolTip(), "Show/hide dual mode"},
      {ui->mCompareViewLockPanZoomCheckbox->text(), "Lock Pan && Zoom"},
      {ui->mCompareViewSyncButton->toolTip(), "Match all images to the Pan & Zoom setting of the super-selected item."},
      {ui->mCompareViewSyncButton->text(), "Match All"},
      {ui->mButtonResetAll->toolTip(), "Reset All Settings"},
      {ui->mButtonResetAll->text(), "Reset All"},
      {ui->mButtonReset->toolTip(), "Reset Settings"},
      {ui->mButtonReset->text(), "Reset"},
      {ui->mButtonSync->toolTip(), "Sync Settings"},
      {ui->mButtonSync->text(), "Sync"},
      {ui->mButtonClose->text(), "Cancel"},
      {ui->mButtonSave->text(), "Done"}};
  for (const Text& t : texts) EXPECT_EQ(t.actual, t.expected);
  // Not a blank button: the dual-mode picture.
  EXPECT_FALSE(ui->mDualModeToolButton->icon().pixmap(16, 16).isNull());
  EXPECT_EQ(window.saveAsFilters(), QStringList({"Photoshop (*.psd)", "Photoshop Large Document (*.psb)",
                                                 "Tiff (*.tif *.tiff)", "Jpeg (*.jpg *.jpeg)", "PNG (*.png)"}));
  QTimer& timer = window.openFileTimer();
  EXPECT_EQ(timer.objectName(), "mOpenFileTimer");
  EXPECT_TRUE(timer.isSingleShot());
  EXPECT_EQ(timer.interval(), 50);
  EXPECT_FALSE(timer.isActive());
  EXPECT_EQ(window.displayModeCode(), HMFourCC("dSin"));
  EXPECT_TRUE(window.isShowPreviewEnabled());
}

// The left tabs: both browse tabs over one panes container, the browsers, the hidden filters
// tab and preview toggle; the toggle flips the filters browser and reaches the settings.
TEST_F(MainForm, LeftTabsAndFilterStylePreview) {
  HMSettings::sharedInstance()->setFilterStylePreviewWidgetEnabled(false);
  HMMainWindow window;
  ZarvoTabbedWidget* tabs = window.form()->mLeftTabbedWidgetBrowseAndNDE;
  EXPECT_EQ(tabs->tabNames(),
            QStringList({HMConstants::kCatalogTabName, HMConstants::kBrowseTabName, HMConstants::kPresetsTabName,
                         HMConstants::kFiltersTabName, HMConstants::kPreviewToggleTabName}));
  EXPECT_EQ(tabs->selectedTab(), HMConstants::kBrowseTabName);
  EXPECT_EQ(tabs->tabWidget(HMConstants::kCatalogTabName), tabs->tabWidget(HMConstants::kBrowseTabName));
  EXPECT_TRUE(tabs->isTabVisible(HMConstants::kPresetsTabName));
  EXPECT_FALSE(tabs->isTabVisible(HMConstants::kFiltersTabName));
  EXPECT_FALSE(tabs->isTabVisible(HMConstants::kPreviewToggleTabName));
  EXPECT_EQ(tabs->tabAlignment(), 1);
  QToolButton* toggle = tabs->actionButton(HMConstants::kPreviewToggleTabName);
  ASSERT_NE(toggle, nullptr);
  EXPECT_EQ(toggle->toolTip(), "Show a description and preview of the selected filter.");
  EXPECT_FALSE(toggle->isChecked());
  toggle->setChecked(true);
  EXPECT_TRUE(window.filtersBrowserWidget()->isStylePreviewEnabled());
  EXPECT_TRUE(HMSettings::sharedInstance()->filterStylePreviewWidgetEnabled());
  window.filtersBrowserWidget()->toggleFilterStylePreview();
  EXPECT_FALSE(HMSettings::sharedInstance()->filterStylePreviewWidgetEnabled());
}

// The stored mask mode chooses the preview's mask overlay.
TEST_F(MainForm, MaskOverlayFromTheStoredMaskMode) {
  struct Case {
    uint32_t stored, overlay;
  } cases[] = {{HMFourCC("cmSO"), HMFourCC("redM")},
               {HMFourCC("cmRB"), HMFourCC("redB")},
               {HMFourCC("cmSG"), HMFourCC("graM")},
               {0, HMFourCC("graM")}};
  HMSettings* settings = HMSettings::sharedInstance();
  const uint kept = settings->showMaskMode();
  for (const Case& c : cases) {
    settings->setShowMaskMode(c.stored);
    HMMainWindow window;
    EXPECT_EQ(window.coreViewController()->maskOverlayMode(), c.overlay) << c.stored;
  }
  settings->setShowMaskMode(kept);
}

// The two view controllers: set from the settings, following the hub's background colour and
// each other's region of interest; sleep and wake reach both.
TEST_F(MainForm, ViewControllersAndSleepWake) {
  HMMainWindow window;
  QVCoreViewController* preview = window.coreViewController();
  QVCoreViewControllerNav* nav = window.coreViewControllerNav();
  ASSERT_TRUE(preview && nav);
  EXPECT_EQ(nav->objectName(), "nav_ctrlr");
  EXPECT_EQ(preview->view(), window.preview2());
  EXPECT_EQ(window.compareCoreView(), window.form()->mPreviewCompareView);
  EXPECT_TRUE(preview->dynamicQuality());
  EXPECT_TRUE(preview->gesturesEnabled());
  EXPECT_EQ(preview->fastPreviewEnabled(), HMSettings::sharedInstance()->isFastPreviewEnabled());
  EXPECT_FLOAT_EQ(preview->vidCardStrength(), HMSettings::sharedInstance()->getPreviewVidCardStrength());
  EXPECT_FLOAT_EQ(nav->vidCardStrength(), 0.0f);

  HMEmitter::getSharedInstance()->emitPreviewBackgroundColorChanged(QColor(10, 20, 30));
  EXPECT_EQ(preview->backgroundColor(), QColor(10, 20, 30));
  EXPECT_EQ(nav->backgroundColor(), QColor(10, 20, 30));
  EXPECT_EQ(window.preview2()->backgroundColor(), QColor(10, 20, 30));

  preview->setROI(QRectF(0, 0, 100, 50));
  EXPECT_EQ(nav->markedROI(), QRectF(0, 0, 100, 50));
  nav->moveViewCenter(QPointF(200, 100));
  EXPECT_EQ(preview->roi(), QRectF(150, 75, 100, 50));

  window.onComputerSleep();
  window.onComputerWake();
  window.onComputerWake();
  EXPECT_EQ(preview->sleepCount(), 1);
  EXPECT_EQ(nav->sleepCount(), 1);
  EXPECT_EQ(preview->wakeCount(), 2);
  EXPECT_EQ(nav->wakeCount(), 2);
}

// The centre of the stored window rectangle, or the primary screen's centre without one.
TEST_F(MainForm, LastWindowCentre) {
  const QRect screen(0, 0, 1920, 1080);
  struct Case {
    QPoint position;
    QSize size;
    QPoint centre;
  } cases[] = {{{-1, -1}, {800, 600}, {959, 539}},
               {{-1, -1}, {-1, -1}, {959, 539}},
               {{100, 50}, {1568, 952}, {883, 525}},
               {{0, 0}, {1, 1}, {0, 0}},
               {{-300, 10}, {200, 100}, {-200, 59}}};
  for (const Case& c : cases)
    EXPECT_EQ(HMMainWindow::centerPointOf(c.position, c.size, screen), c.centre)
        << c.position.x() << "," << c.position.y();
}

// The set-up: the product's name as title and label, the menu bar, the print button only
// where the edition prints, the application icon.
TEST_F(MainForm, SetupTitleMenuPrintAndIcon) {
  HMMainWindow window;
  ASSERT_EQ(window.setupUI(), 0);
  const QString product = HMHostConfig::sharedInstance()->productName();
  EXPECT_FALSE(product.isEmpty());
  EXPECT_EQ(window.windowTitle(), product);
  EXPECT_EQ(window.form()->mAppName->text(), product);
  EXPECT_NE(window.menuBar(), nullptr);
  QWidget* print = window.findChild<QWidget*>("mPrintButton");
  EXPECT_EQ(print != nullptr, HMHostConfig::sharedInstance()->supportsPrinting());
  if (print) { EXPECT_EQ(print->parentWidget(), window.form()->mRightBottomUtilityToolWell); }
  EXPECT_FALSE(window.form()->mAppIcon->pixmap().isNull());
  EXPECT_EQ(window.form()->mAppIcon->maximumSize(), QSize(24, 24));
}

// The set-up hands the window's toolbox to the document manager, and the window takes it back
// when it goes; a window going while another one's toolbox is held leaves that one in place.
TEST_F(MainForm, SetupHandsTheToolboxToTheDocumentManager) {
  HMDocMgr* docs = HMDocMgr::sharedInstance();
  docs->setToolbox(nullptr);
  {
    HMMainWindow window;
    EXPECT_EQ(docs->toolbox(), nullptr);
    ASSERT_EQ(window.setupUI(), 0);
    ASSERT_NE(window.toolbox(), nullptr);
    EXPECT_EQ(docs->toolbox(), window.toolbox());
    // A document the manager saves is counted by the window's analytics, once they run.
    HMSettings* settings = HMSettings::sharedInstance();
    const int privacy = settings->analyticsPrivacyState();
    settings->setAnalyticsPrivacyState(0);
    window.toolbox()->startupAnalytics();
    QVDocRef doc = QVDocCreateWithParams(_QVRect{0, 0, 64, 48}, kQVColorSpaceRGB, 8, 4, 1, 300, 300);
    QVQtCF::Ref<CFURLRef> path(QVQtPathUtils::createURL(QVQtPath(QStringLiteral("/nowhere/Saved.jpg"))));
    docs->trackDocSaved(doc, path.get());
    QVDocRelease(doc);
    const QString feature = QString::fromLatin1(kQVAnalyticsDocumentsSaved) + QStringLiteral(".jpg");
    EXPECT_EQ(QVAnalyticsGetCounts(window.toolbox()->analyticsClient()).features.value(feature), 1);
    window.toolbox()->shutdownAnalytics();
    settings->setAnalyticsPrivacyState(privacy);
  }
  EXPECT_EQ(docs->toolbox(), nullptr);
  auto kept = std::make_unique<HMMainWindow>();
  {
    HMMainWindow other;
    ASSERT_EQ(kept->setupUI(), 0);
    EXPECT_EQ(docs->toolbox(), kept->toolbox());
  }
  EXPECT_EQ(docs->toolbox(), kept->toolbox());
  kept.reset();
  EXPECT_EQ(docs->toolbox(), nullptr);
}

// Shown, the window keeps its limits: never smaller than 1280 × 800 (or, on a smaller screen,
// than the screen's available area), at 1280 × 800 the side panels between 260 and 700 pixels and
// the middle at least 400, and it paints more than one colour.
TEST_F(MainForm, ShownWindowKeepsItsLimits) {
  HMMainWindow window;
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  const QSize least = QSize(1280, 800).boundedTo(window.screen()->availableGeometry().size());
  EXPECT_EQ(window.minimumSize(), least);
  window.resize(800, 600);
  QTest::qWait(50);
  EXPECT_GE(window.width(), least.width());
  EXPECT_GE(window.height(), least.height());
  window.resize(1280, 800);
  QTest::qWait(50);
  Ui::HMMainWindow* ui = window.form();
  for (QWidget* side : {static_cast<QWidget*>(ui->mLeftPanel), static_cast<QWidget*>(ui->mRightPanel)}) {
    EXPECT_GE(side->width(), 260);
    EXPECT_LE(side->width(), 700);
  }
  EXPECT_GE(ui->mMiddlePanel->width(), 400);
  const QImage image = window.grab().toImage();
  QSet<QRgb> colours;
  for (int y = 0; y < image.height(); y += 17)
    for (int x = 0; x < image.width(); x += 13) colours.insert(image.pixel(x, y));
  EXPECT_GT(colours.size(), 2);
}

}  // namespace
