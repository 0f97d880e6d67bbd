// The main window's views for the modules: one call arranges the central area, footers, right
// panel and tool wells for a view; the left tabs, the left group buttons and their stack.
#include <QAbstractButton>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include "HMHostConfig.h"
#include "HMMainWindow.h"
#include "HMPlaceTrace.h"
#include "HMPlugin.h"
#include "HMPluginMgr.h"
#include "HMUtils.h"
#include "KTZRunInfo.h"
#include "ZarvoGroupButtonsWidget.h"
#include "ZarvoStackedWidget.h"
#include "ZarvoTabbedWidget.h"
#include "ZarvoViewModeWidget.h"
#include "ui_HMMainWindow.h"

namespace {

// The three stretch factors of the area above the preview: left, middle, right.
void ViewsSetTopAreaStretches(QHBoxLayout* layout, int left, int middle, int right) {
  // QHBoxLayout shares spare width in proportion to the stretches, so 0, 100, 0 hands it to the
  // middle item and 100, 0, 100 splits it evenly between the outer two. The count check ends the
  // loop early on a layout with fewer than three items, and the values left over are dropped.
  const int stretches[] = {left, middle, right};
  for (int i = 0; i < 3 && i < layout->count(); ++i) layout->setStretch(i, stretches[i]);
}

}  // namespace

// The steps run in order because the last one overrules the view's own row: a case may expand the
// filmstrip, and step 4 folds it again when it is not allowed. An index without a case leaves the
// central pages as they stand, yet it is still stored in the module and the filmstrip rule still
// applies.
void HMMainWindow::setViewByIndex(KTZViewIndex index, bool filmstripAllowed) {
  // 1. The editions that change the rows.
  HMHostConfig* edition = HMHostConfig::sharedInstance();
  const bool effectsOnly = edition->effectsStandalone();
  const bool noiseReductionOnly = edition->stelvoStandalone();
  const bool resizeOnly = edition->resizeStandalone();

  // 2. The active module remembers the view; the bottom area is shown outside the light browser.
  bool browse = false;
  if (HMPlugin* plugin = HMPluginMgr::sharedInstance()->curPlugin()) {
    // Stored as a plain int before any page changes. With no module current nothing is remembered,
    // and browse stays false, so the cases below skip the parts meant for a browsing module.
    plugin->runInfo().viewIndex = int(index);
    browse = plugin->isBrowse();
    // This line only shows the area. For a light browser it is left in whatever state it was, not
    // hidden.
    if (!plugin->isBrowseLite()) ui->mPreviewBottomArea->show();
  }

  // 3. The view's row.
  ZarvoViewModeWidget* modes = ui->mViewModeWidget;
  // Reads the filmstrip's state at the moment of the call, so a case that changes the expansion
  // has to do so before calling this.
  const auto checkByExpansion = [this, modes] {
    modes->setViewMode(isFilmstripExpanded() ? ZarvoViewModeWidget::FilmstripMode : ZarvoViewModeWidget::DetailMode,
                       false);
  };
  const auto showAllModes = [modes] {
    for (int mode = 0; mode < ZarvoViewModeWidget::kModeCount; ++mode) modes->setViewModeVisible(mode, true);
  };
  const auto browsePages = [this] {
    ui->mToolWellStackedWidget->setCurrentWidget(ui->mToolWellPageBrowse);
    ui->mToolOptionsStackedWidget->setCurrentWidget(ui->mToolOptionsPageBrowse);
  };
  // The range test relies on the enum's order: the views from grid to resize share one left panel
  // and footer. A view added outside that span would keep the left pages of the view before it.
  if (index >= kKTZViewGrid && index <= kKTZViewResize) {
    ui->mLeftPanelStackedWidget->setCurrentWidget(ui->mLeftWidgetBrowseAndNDE);
    ui->mLeftFooterStackedWidget->setCurrentWidget(ui->mLeftFooterWidgetBrowseAndNDE);
  }
  switch (index) {
    case kKTZViewGrid: {
      ViewsSetTopAreaStretches(ui->mPreviewTopAreaLayout, 0, 100, 0);
      ui->mRightPanelStackedWidget->setCurrentWidget(ui->mRightWidgetBrowse);
      ui->mPreviewStackedWidget->setCurrentWidget(ui->mGridViewPage);
      {
        // While the blocker lives, the page object itself emits no signals, so showing it notifies
        // nobody connected to it. Its child widgets are not blocked, and the closing brace
        // restores the signals.
        const QSignalBlocker blocker(ui->mGridViewPage);
        ui->mGridViewPage->show();
      }
      ui->mSmallBigStackedWidget->show();
      ui->mSmallBigStackedWidget->setCurrentWidget(ui->mGridViewSliderPage);
      ui->mMiddleFooterStackedWidget->setCurrentWidget(ui->mMiddleFooterWidgetBrowse);
      ui->mMiddleFooterWidgetCompareControls->hide();
      if (effectsOnly) ui->mSortComboBox->hide();
      modes->setViewModeVisible(ZarvoViewModeWidget::GridMode, !effectsOnly);
      modes->setViewModeVisible(ZarvoViewModeWidget::CompareMode, !effectsOnly);
      modes->setViewModeVisible(ZarvoViewModeWidget::DetailMode, true);
      modes->setViewModeVisible(ZarvoViewModeWidget::MapMode, true);
      // In the effects edition the grid and compare buttons have just been hidden, so the row
      // checks the detail button although the grid page is in front. Otherwise a hidden button
      // would be the checked one.
      modes->setViewMode(effectsOnly ? ZarvoViewModeWidget::DetailMode : ZarvoViewModeWidget::GridMode, false);
      browsePages();
      break;
    }
    case kKTZViewDetail:
      ViewsSetTopAreaStretches(ui->mPreviewTopAreaLayout, 0, 100, 0);
      ui->mRightPanelStackedWidget->setCurrentWidget(ui->mRightWidgetBrowse);
      ui->mPreviewStackedWidget->setCurrentWidget(ui->mPreviewPage);
      ui->mSmallBigStackedWidget->show();
      ui->mSmallBigStackedWidget->setCurrentWidget(ui->mSmoothZoomSliderPage);
      ui->mMiddleFooterStackedWidget->setCurrentWidget(ui->mMiddleFooterWidgetBrowse);
      ui->mMiddleFooterWidgetCompareControls->hide();
      // Only a browsing module gets its buttons back here; for another module they stay as the
      // last view set them. Step 4 decides the filmstrip button afterwards, whatever this loop did
      // to it.
      if (browse) showAllModes();
      checkByExpansion();
      browsePages();
      break;
    case kKTZViewCompare:
      ViewsSetTopAreaStretches(ui->mPreviewTopAreaLayout, 0, 100, 0);
      ui->mRightPanelStackedWidget->setCurrentWidget(ui->mRightWidgetBrowse);
      ui->mPreviewStackedWidget->setCurrentWidget(ui->mCompareViewPage);
      ui->mSmallBigStackedWidget->show();
      ui->mSmallBigStackedWidget->setCurrentWidget(ui->mSmoothZoomSliderPage);
      ui->mMiddleFooterStackedWidget->setCurrentWidget(ui->mMiddleFooterWidgetBrowse);
      // Compare is the one view that shows these controls. Grid and detail hide them again, while
      // the other views do not touch them.
      ui->mMiddleFooterWidgetCompareControls->show();
      modes->setViewModeVisible(ZarvoViewModeWidget::GridMode, true);
      if (browse) {
        for (int mode : {ZarvoViewModeWidget::GridMode, ZarvoViewModeWidget::DetailMode,
                         ZarvoViewModeWidget::CompareMode, ZarvoViewModeWidget::MapMode})
          modes->setViewModeVisible(mode, true);
      }
      modes->setViewMode(ZarvoViewModeWidget::CompareMode, false);
      // Expanded regardless of its earlier state. If filmstripAllowed is false, step 4 folds it
      // again before the method returns.
      setFilmstripExpanded(true);
      browsePages();
      break;
    case kKTZViewMap:
      ViewsSetTopAreaStretches(ui->mPreviewTopAreaLayout, 0, 100, 0);
      ui->mRightPanelStackedWidget->setCurrentWidget(ui->mRightWidgetBrowse);
      ui->mPreviewStackedWidget->setCurrentWidget(ui->mMapViewPage);
      // The map uses neither slider page, so the whole stack is hidden. That is why the other
      // views call show() before they choose a page: coming from the map, the page alone would
      // stay invisible.
      ui->mSmallBigStackedWidget->hide();
      ui->mMiddleFooterStackedWidget->setCurrentWidget(ui->mMiddleFooterWidgetBrowse);
      if (browse) showAllModes();
      setFilmstripExpanded(true);
      modes->setViewMode(ZarvoViewModeWidget::MapMode, false);
      browsePages();
      break;
    case kKTZViewEdit:
    case kKTZViewResize: {
      const bool edit = index == kKTZViewEdit;
      // Here the spare width goes to the two outer items, the reverse of the browsing views, which
      // give it to the middle one.
      ViewsSetTopAreaStretches(ui->mPreviewTopAreaLayout, 100, 0, 100);
      ui->mRightPanelStackedWidget->setCurrentWidget(edit ? ui->mRightWidgetNDE : ui->mRightWidgetResize);
      ui->mPreviewStackedWidget->setCurrentWidget(ui->mPreviewPage);
      ui->mSmallBigStackedWidget->show();
      ui->mSmallBigStackedWidget->setCurrentWidget(edit ? ui->mSmoothZoomSliderPage : ui->mGridViewSliderPage);
      ui->mMiddleFooterStackedWidget->setCurrentWidget(ui->mMiddleFooterWidgetNDE);
      ui->mDisplayModeButton->show();
      ui->mPreviewButton->show();
      ui->mButtonResetAll->show();
      // Hidden for resize only. The edit view does not show it again here, so its visibility there
      // is decided elsewhere.
      if (!edit) ui->mMaskModeButton->hide();
      for (int mode : {ZarvoViewModeWidget::GridMode, ZarvoViewModeWidget::CompareMode, ZarvoViewModeWidget::MapMode})
        modes->setViewModeVisible(mode, false);
      // Each standalone edition loses the detail button in its own view only: noise reduction in
      // edit, resize in resize. In the resize edition, for example, an edit view would still show
      // it.
      modes->setViewModeVisible(ZarvoViewModeWidget::DetailMode, edit ? !noiseReductionOnly : !resizeOnly);
      checkByExpansion();
      ui->mToolWellStackedWidget->setCurrentWidget(edit ? ui->mToolWellPageNDE : ui->mToolWellPageResize);
      ui->mToolOptionsStackedWidget->setCurrentWidget(edit ? ui->mToolOptionsPageNDE : ui->mToolOptionsPageResize);
      break;
    }
    default:
      break;
  }

  // 4. The filmstrip's button, and the filmstrip itself when it is not allowed.
  modes->setViewModeVisible(ZarvoViewModeWidget::FilmstripMode, filmstripAllowed && !noiseReductionOnly);
  if (!filmstripAllowed) setFilmstripExpanded(false);
  updateEditingUnavailableNotice();
}

// Detail, compare and edit share one preview widget, so the result does not tell these views
// apart. Any index without a case, resize included, gives null, which callers have to check for.
QWidget* HMMainWindow::getViewByIndex(KTZViewIndex index) {
  switch (index) {
    case kKTZViewGrid:
      return ui->mGridView;
    case kKTZViewDetail:
    case kKTZViewCompare:
    case kKTZViewEdit:
      return ui->mPreviewNew;
    case kKTZViewMap:
      return ui->mMapView;
    default:
      return nullptr;
  }
}

void HMMainWindow::setLeftPanelVisible(bool visible) { ui->mLeftPanel->setVisible(visible); }

// The button is looked up by name after addTab, since there is nothing to find before the tab
// exists. Without the startup trace the lookup is skipped.
void HMMainWindow::addLeftTabWidget(const QString& name, const QString& title, QWidget* widget, bool select) {
  ui->mLeftTabbedWidgetBrowseAndNDE->addTab(name, title, widget, select);
  // Where each left tab's button is (the program tests click them).
  if (HMUtils::startupTraceEnabled())
    if (QWidget* button = ui->mLeftTabbedWidgetBrowseAndNDE->tabButton(name))
      HMPlaceTrace::watch(button, QStringLiteral("window: left tab ") + name);
}

void HMMainWindow::removeLeftTabWidget(const QString& name) { ui->mLeftTabbedWidgetBrowseAndNDE->removeTab(name); }

void HMMainWindow::setLeftTabWidgetVisible(const QString& name, bool visible) {
  ui->mLeftTabbedWidgetBrowseAndNDE->setTabVisible(name, visible);
}

bool HMMainWindow::isLeftTabWidgetSelected(const QString& name) const {
  return ui->mLeftTabbedWidgetBrowseAndNDE->selectedTab() == name;
}

void HMMainWindow::selectLeftTabWidget(const QString& name) { ui->mLeftTabbedWidgetBrowseAndNDE->selectTab(name); }

// Unlike selectLeftTabWidget, this leaves the selection alone when the tab is hidden, and does not
// select again a tab that is already selected.
void HMMainWindow::selectLeftTabWidgetUsingPolicy(const QString& name) {
  if (isLeftTabWidgetSelected(name)) return;
  if (ui->mLeftTabbedWidgetBrowseAndNDE->isTabVisible(name)) selectLeftTabWidget(name);
}

QString HMMainWindow::getLeftTabSelection() const { return ui->mLeftTabbedWidgetBrowseAndNDE->selectedTab(); }

// The connection is made by signature text, so the slot must come from the SLOT() macro, and a
// misspelt one shows up at run time as false, not as a compile error. Connecting the same pair
// twice makes the slot run twice for each selection.
bool HMMainWindow::connectToLeftTabSelectedSignal(QObject* receiver, const char* slot) {
  if (!receiver || !slot) return false;
  return bool(QObject::connect(ui->mLeftTabbedWidgetBrowseAndNDE, SIGNAL(tabSelected(const QString&)), receiver, slot,
                               Qt::AutoConnection));
}

// The null check matters more here than when connecting: QObject::disconnect takes a null slot as
// a wildcard and would cut all of the receiver's connections to this signal.
bool HMMainWindow::disconnectFromLeftTabSelectedSignal(QObject* receiver, const char* slot) {
  if (!receiver || !slot) return false;
  return QObject::disconnect(ui->mLeftTabbedWidgetBrowseAndNDE, SIGNAL(tabSelected(const QString&)), receiver, slot);
}

void HMMainWindow::setLeftGroupButtons(QFlags<ZarvoGroupButtonsWidget::GroupButton> buttons) {
  ui->mLeftGroupButtonsWidget->setGroupButtons(buttons);
}

QAbstractButton* HMMainWindow::leftGroupButton(ZarvoGroupButtonsWidget::GroupButton which) {
  return ui->mLeftGroupButtonsWidget->toolButton(which);
}

// Going through click() runs the button's own handlers as a user's press would, and a disabled
// button ignores it. A button that is not there is skipped.
void HMMainWindow::selectLeftGroupButton(ZarvoGroupButtonsWidget::GroupButton which) {
  if (QAbstractButton* button = leftGroupButton(which)) button->click();
}

// The argument is ignored: whichever button is named, the same page comes to the front.
void HMMainWindow::selectLeftGroupStack(ZarvoGroupButtonsWidget::GroupButton) {
  ui->mLeftGroupStackedWidget->setCurrentWidget(ui->mCOBPage);
}

// Adding the widget to the layout also makes it a child of the widget that owns the layout.
void HMMainWindow::addBrowserToLeftGroupStack(QWidget* browser) {
  if (browser) ui->mCOBPageLayout->addWidget(browser, 0);
}

// Taking a widget out of a layout does not change its parent, so without hide() it would stay
// drawn on the page at its old place. It is not deleted, and may be added again.
void HMMainWindow::removeBrowserFromLeftGroupStack(QWidget* browser) {
  if (!browser) return;
  ui->mCOBPageLayout->removeWidget(browser);
  browser->hide();
}

// Kept for the interface: the footers' controls follow the views.
void HMMainWindow::setGridViewControlsVisible(bool) {}

void HMMainWindow::setDetailViewControlsVisible(bool) {}
