// The window's views as the modules ask for them: the view table in the editions that change it,
// an index beyond the table, the views' widgets, the left tabs and the left group.
#include <gtest/gtest.h>

#include <QLabel>
#include <QSignalSpy>

#include <memory>

#include "HMConstants.h"
#include "HMMainWindow.h"
#include "HMPlugin.h"
#include "HMPluginMgr.h"
#include "HostWindowHarness.h"
#include "KTZRunInfo.h"
#include "ModuleJournal.h"
#include "ZarvoGroupButtonsWidget.h"
#include "ZarvoTabbedWidget.h"
#include "ZarvoViewModeWidget.h"
#include "ui_HMMainWindow.h"

namespace moduletest {
namespace {

// Before each view the filmstrip is collapsed and every view-mode button shown, as the views
// tool does.
QString ViewLine(HMMainWindow& window, int index, bool allowed) {
  window.setFilmstripExpanded(false);
  for (int mode = 0; mode < ZarvoViewModeWidget::kModeCount; ++mode)
    window.form()->mViewModeWidget->setViewModeVisible(mode, true);
  window.setViewByIndex(KTZViewIndex(index), allowed);
  return HostViewLine(window, index, allowed);
}

// The rows each edition changes, with the browse module active where the edition has one.
// Edition 1's whole walk is the views tool's table (views.tsv).
TEST(HostViews, ViewTableByEdition) {
  struct Case {
    int edition;
    int index;
    bool allowed;
    const char* line;
  } cases[] = {
      // The full edition, browse active: detail shows all five and checks by expansion;
      // compare and map expand the filmstrip.
      {1, 1, true,
       "1\t1\tmRightWidgetBrowse\tmPreviewPage\tmSmoothZoomSliderPage\tmMiddleFooterWidgetBrowse\t"
       "mToolWellPageBrowse\t0,1,2,3,4\t1\t0"},
      {1, 3, true,
       "3\t1\tmRightWidgetBrowse\tmMapViewPage\t-\tmMiddleFooterWidgetBrowse\tmToolWellPageBrowse\t"
       "0,1,2,3,4\t4\t1"},
      {1, 2, false,
       "2\t0\tmRightWidgetBrowse\tmCompareViewPage\tmSmoothZoomSliderPage\tmMiddleFooterWidgetBrowse\t"
       "mToolWellPageBrowse\t0,1,3,4\t3\t0"},
      // Without a left panel (edition 19) the rows are those of the full edition.
      {19, 4, true,
       "4\t1\tmRightWidgetNDE\tmPreviewPage\tmSmoothZoomSliderPage\tmMiddleFooterWidgetNDE\t"
       "mToolWellPageNDE\t1,2\t1\t0"},
      {19, 5, true,
       "5\t1\tmRightWidgetResize\tmPreviewPage\tmGridViewSliderPage\tmMiddleFooterWidgetNDE\t"
       "mToolWellPageResize\t1,2\t1\t0"},
      // Effects only: the grid hides grid and compare and checks detail.
      {3, 0, true,
       "0\t1\tmRightWidgetBrowse\tmGridViewPage\tmGridViewSliderPage\tmMiddleFooterWidgetBrowse\t"
       "mToolWellPageBrowse\t1,2,4\t1\t0"},
      // Noise reduction only: no filmstrip button, and no detail button in the editor.
      {18, 4, true,
       "4\t1\tmRightWidgetNDE\tmPreviewPage\tmSmoothZoomSliderPage\tmMiddleFooterWidgetNDE\t"
       "mToolWellPageNDE\t-\t1\t0"},
      {18, 0, true,
       "0\t1\tmRightWidgetBrowse\tmGridViewPage\tmGridViewSliderPage\tmMiddleFooterWidgetBrowse\t"
       "mToolWellPageBrowse\t0,1,3,4\t0\t0"},
      // Resize only: no detail button in the resize view.
      {20, 5, true,
       "5\t1\tmRightWidgetResize\tmPreviewPage\tmGridViewSliderPage\tmMiddleFooterWidgetNDE\t"
       "mToolWellPageResize\t2\t1\t0"},
  };
  int edition = 0;
  std::unique_ptr<HostWindowHarness> harness;
  for (const Case& c : cases) {
    if (c.edition != edition) {
      harness.reset();
      harness = std::make_unique<HostWindowHarness>(c.edition);
      ASSERT_TRUE(harness->started()) << c.edition;
      if (c.edition == 1) ASSERT_TRUE(harness->activate(HMConstants::kQVKTZPluginIDBrowse));
      edition = c.edition;
    }
    EXPECT_EQ(ViewLine(*harness->window(), c.index, c.allowed), QString::fromUtf8(c.line))
        << "edition " << c.edition << " index " << c.index;
  }
  // The effects-only grid hides the sort box; the resize view hides the mask button.
  harness.reset();
  harness = std::make_unique<HostWindowHarness>(3);
  ViewLine(*harness->window(), 0, true);
  EXPECT_TRUE(harness->ui()->mSortComboBox->isHidden());
  ViewLine(*harness->window(), 5, true);
  EXPECT_TRUE(harness->ui()->mMaskModeButton->isHidden());
  EXPECT_FALSE(harness->ui()->mButtonResetAll->isHidden());
}

// An index beyond the table changes only the module's view index, the bottom area, the
// filmstrip's button and, when not allowed, the filmstrip.
TEST(HostViews, IndexBeyondTheTable) {
  HostWindowHarness harness;
  ASSERT_TRUE(harness.started());
  ASSERT_TRUE(harness.activate(HMConstants::kQVKTZPluginIDBrowse));
  HMMainWindow& window = *harness.window();
  const QString before = ViewLine(window, 4, true).section(QLatin1Char('\t'), 2);
  window.setFilmstripExpanded(true);
  harness.ui()->mPreviewBottomArea->hide();
  window.setViewByIndex(KTZViewIndex(6), false);
  const QString after = HostViewLine(window, 4, true).section(QLatin1Char('\t'), 2);
  // Pages and checked button as before; button 2 gone; filmstrip collapsed.
  EXPECT_EQ(after.section(QLatin1Char('\t'), 0, 4), before.section(QLatin1Char('\t'), 0, 4));
  EXPECT_EQ(after.section(QLatin1Char('\t'), 5, 5), QStringLiteral("1"));
  EXPECT_EQ(after.section(QLatin1Char('\t'), 6, 6), before.section(QLatin1Char('\t'), 6, 6));
  EXPECT_EQ(after.section(QLatin1Char('\t'), 7, 7), QStringLiteral("0"));
  EXPECT_FALSE(harness.ui()->mPreviewBottomArea->isHidden());
  EXPECT_EQ(harness.manager()->curPlugin()->runInfo().viewIndex, 6);
}

TEST(HostViews, ViewWidgets) {
  HostWindowHarness harness;
  ASSERT_TRUE(harness.started());
  KTZHost* host = harness.window();
  Ui::HMMainWindow* ui = harness.ui();
  const struct {
    int index;
    QWidget* view;
  } views[] = {{0, ui->mGridView},   {1, ui->mPreviewNew}, {2, ui->mPreviewNew}, {3, ui->mMapView},
               {4, ui->mPreviewNew}, {5, nullptr},         {6, nullptr},         {-1, nullptr}};
  for (const auto& v : views) EXPECT_EQ(host->getViewByIndex(KTZViewIndex(v.index)), v.view) << v.index;
  host->setLeftPanelVisible(false);
  EXPECT_TRUE(ui->mLeftPanel->isHidden());
  host->setLeftPanelVisible(true);
  EXPECT_FALSE(ui->mLeftPanel->isHidden());
}

// The policy selects a visible tab only; the string connection needs a receiver and a slot.
TEST(HostViews, LeftTabsAndTheirPolicy) {
  HostWindowHarness harness;
  ASSERT_TRUE(harness.started());
  KTZHost* host = harness.window();
  // Set up through the host: the filters tab is there but hidden, browse is selected.
  EXPECT_EQ(host->getLeftTabSelection(), HMConstants::kBrowseTabName);
  EXPECT_FALSE(harness.ui()->mLeftTabbedWidgetBrowseAndNDE->isTabVisible(HMConstants::kFiltersTabName));
  host->selectLeftTabWidgetUsingPolicy(HMConstants::kFiltersTabName);
  EXPECT_EQ(host->getLeftTabSelection(), HMConstants::kBrowseTabName);

  QLabel receiver;
  EXPECT_FALSE(host->connectToLeftTabSelectedSignal(nullptr, SLOT(setText(QString))));
  EXPECT_FALSE(host->connectToLeftTabSelectedSignal(&receiver, nullptr));
  ASSERT_TRUE(host->connectToLeftTabSelectedSignal(&receiver, SLOT(setText(QString))));
  host->selectLeftTabWidgetUsingPolicy(HMConstants::kPresetsTabName);
  EXPECT_TRUE(host->isLeftTabWidgetSelected(HMConstants::kPresetsTabName));
  EXPECT_EQ(receiver.text(), HMConstants::kPresetsTabName);
  EXPECT_TRUE(host->disconnectFromLeftTabSelectedSignal(&receiver, SLOT(setText(QString))));
  host->selectLeftTabWidget(HMConstants::kBrowseTabName);
  EXPECT_EQ(receiver.text(), HMConstants::kPresetsTabName);

  auto* page = new QLabel;
  host->addLeftTabWidget(QStringLiteral("Extra"), QStringLiteral("Extra"), page, true);
  EXPECT_EQ(host->getLeftTabSelection(), QStringLiteral("Extra"));
  host->setLeftTabWidgetVisible(QStringLiteral("Extra"), false);
  EXPECT_NE(host->getLeftTabSelection(), QStringLiteral("Extra"));
  host->removeLeftTabWidget(QStringLiteral("Extra"));
  EXPECT_FALSE(harness.ui()->mLeftTabbedWidgetBrowseAndNDE->hasTab(QStringLiteral("Extra")));
  delete page;
}

TEST(HostViews, LeftGroupButtonsAndStack) {
  HostWindowHarness harness;
  ASSERT_TRUE(harness.started());
  KTZHost* host = harness.window();
  Ui::HMMainWindow* ui = harness.ui();
  host->setLeftGroupButtons(ZarvoGroupButtonsWidget::PresetsGroupButton | ZarvoGroupButtonsWidget::FiltersGroupButton);
  QAbstractButton* filters = host->leftGroupButton(ZarvoGroupButtonsWidget::FiltersGroupButton);
  ASSERT_NE(filters, nullptr);
  QSignalSpy clicked(filters, &QAbstractButton::clicked);
  host->selectLeftGroupButton(ZarvoGroupButtonsWidget::FiltersGroupButton);
  EXPECT_EQ(clicked.count(), 1);
  EXPECT_EQ(ui->mLeftGroupButtonsWidget->selectedButton(), ZarvoGroupButtonsWidget::FiltersGroupButton);
  host->selectLeftGroupButton(ZarvoGroupButtonsWidget::NoGroupButton);  // no button: nothing
  for (auto which : {ZarvoGroupButtonsWidget::PresetsGroupButton, ZarvoGroupButtonsWidget::LayersGroupButton}) {
    ui->mLeftGroupStackedWidget->setCurrentIndex(-1);
    host->selectLeftGroupStack(which);
    EXPECT_EQ(ui->mLeftGroupStackedWidget->currentWidget(), ui->mCOBPage);
  }
  auto* browser = new QLabel;
  host->addBrowserToLeftGroupStack(browser);
  EXPECT_EQ(browser->parentWidget(), ui->mCOBPage);
  EXPECT_GE(ui->mCOBPageLayout->indexOf(browser), 0);
  host->removeBrowserFromLeftGroupStack(browser);
  EXPECT_LT(ui->mCOBPageLayout->indexOf(browser), 0);
  EXPECT_TRUE(browser->isHidden());
  host->addBrowserToLeftGroupStack(nullptr);
  host->removeBrowserFromLeftGroupStack(nullptr);
  delete browser;
}

}  // namespace
}  // namespace moduletest
