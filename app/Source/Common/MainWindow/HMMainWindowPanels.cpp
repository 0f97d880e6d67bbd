// The main window's panels for the modules: the panes of the right panel, the splitter sizes
// kept per panel arrangement, the side panels' and the filmstrip's expansion, the window modes,
// the reset-all button's wording and where a widget lies.
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include "HMHostConfig.h"
#include "HMMainWindow.h"
#include "HMSettings.h"
#include "HMUtils.h"
#include "KTZTypes.h"
#include "BRFullscreenPreviewController.h"
#include "HMDevivIzuvaraControlCenter.h"
#include "QVQtUpdatesBlocker.h"
#include "HMFilmstrip.h"
#include "ZarvoFilmstrip.h"
#include "ZarvoFilmstripController.h"
#include "ZarvoHSplitter.h"
#include "ZarvoPaneBase.h"
#include "ZarvoPaneControlsWidget.h"
#include "ZarvoPanes.h"
#include "ZarvoScrollArea.h"
#include "ui_HMMainWindow.h"

namespace {

// A stored size list fits a splitter when it has one entry per part and none is negative.
bool PanelsSizesFit(const QList<int>& sizes, int parts) {
  if (sizes.size() != parts) return false;
  for (int size : sizes)
    if (size < 0) return false;
  return true;
}

// The stored text of the list under key, when there is one, has one decimal entry per part and
// none is negative (the settings read an entry that is no number as 0, which a splitter would take).
bool PanelsStoredListFits(const QString& key, int parts) {
  const QVariant stored = HMSettings::sharedInstance()->directValue(key, QVariant());
  if (!stored.isValid()) return true;  // the default list
  const QStringList entries = stored.toStringList();
  if (entries.size() != parts) return false;
  for (const QString& entry : entries) {
    bool ok = false;
    const int size = entry.toInt(&ok, 10);
    if (!ok || size < 0) return false;
  }
  return true;
}

}  // namespace

void HMMainWindow::addPanel(ZarvoPaneControlsWidget* panel, bool, bool, bool) {
  ui->mControlPanes->addControlsWidget(panel);
}

void HMMainWindow::removePanel(ZarvoPaneControlsWidget* panel) { ui->mControlPanes->removeControlsWidget(panel); }

void HMMainWindow::setPanelVisible(ZarvoPaneControlsWidget* panel, bool visible) {
  ui->mControlPanes->setPaneVisible(panel, visible);
}

void HMMainWindow::addPane(ZarvoPaneBase* pane) { ui->mControlPanes->addPane(pane); }

void HMMainWindow::removePane(ZarvoPaneBase* pane) { ui->mControlPanes->removePane(pane); }

void HMMainWindow::setPaneVisible(ZarvoPaneBase* pane, bool visible) {
  if (!pane) return;
  pane->setVisible(visible);
  ui->mControlPanes->update();
}

void HMMainWindow::setPanesSoloEnabled(bool enabled) { ui->mControlPanes->setSoloPaneEnabled(enabled); }

ZarvoScrollArea* HMMainWindow::rightScrollArea() const { return ui->mScrollArea; }

void HMMainWindow::saveSplitterSizes() {
  HMSettings::sharedInstance()->setHorzSplitterSizes(ui->mHorzSplitter->sizes());
}

void HMMainWindow::restoreSplitterSizes() {
  HMSettings* settings = HMSettings::sharedInstance();
  const QList<int> sizes = settings->getHorzSplitterSizes();
  if (PanelsSizesFit(sizes, 3) && PanelsStoredListFits(settings->horzSplitterSizesKey(), 3))
    ui->mHorzSplitter->setSizes(sizes);
}

void HMMainWindow::saveVertSplitterSizes() {
  HMSettings::sharedInstance()->setVertSplitterSizes(ui->mVertSplitter->sizes());
}

void HMMainWindow::restoreVertSplitterSizes() {
  HMSettings* settings = HMSettings::sharedInstance();
  const QList<int> sizes = settings->getVertSplitterSizes();
  if (PanelsSizesFit(sizes, 2) && PanelsStoredListFits(settings->vertSplitterSizesKey(), 2))
    ui->mVertSplitter->setSizes(sizes);
}

bool HMMainWindow::isLeftSidePanelExpanded() const { return HMSettings::sharedInstance()->isLeftSidePanelExpanded(); }

bool HMMainWindow::isRightSidePanelExpanded() const { return HMSettings::sharedInstance()->isRightSidePanelExpanded(); }

bool HMMainWindow::isFilmstripExpanded() const { return HMSettings::sharedInstance()->isFilmstripExpanded(); }

void HMMainWindow::setLeftSidePanelExpanded(bool expanded) {
  if (!HMHostConfig::sharedInstance()->supportsLeftPanel()) return;
  HMSettings::sharedInstance()->setLeftSidePanelExpanded(expanded);
  if (pluginEnvironment() != kKTZPluginEnvironmentLayers) return;
  const QVQtUpdatesBlocker blocker(ui->mHorzSplitter);
  if (expanded)
    ui->mHorzSplitter->expandWidget(ui->mLeftPanel);
  else
    ui->mHorzSplitter->collapseWidget(ui->mLeftPanel);
}

void HMMainWindow::setRightSidePanelExpanded(bool expanded) {
  HMSettings::sharedInstance()->setRightSidePanelExpanded(expanded);
  if (pluginEnvironment() != kKTZPluginEnvironmentLayers) return;
  const QVQtUpdatesBlocker blocker(ui->mHorzSplitter);
  if (expanded)
    ui->mHorzSplitter->expandWidget(ui->mRightPanel);
  else
    ui->mHorzSplitter->collapseWidget(ui->mRightPanel);
}

void HMMainWindow::setLeftAndRightPanelExpanded(bool expanded) {
  setLeftSidePanelExpanded(expanded);
  setRightSidePanelExpanded(expanded);
}

void HMMainWindow::setFilmstripExpanded(bool expanded) {
  // 1. The flag first: the vertical key below follows it.
  HMSettings::sharedInstance()->setFilmstripExpanded(expanded);
  // 2.
  QWidget* strip = mFilmstrip ? mFilmstrip->widget() : nullptr;
  const bool wasVisible = strip && strip->isVisibleTo(this);
  // 3. Collapsing keeps the sizes under the closed key.
  if (!expanded) saveVertSplitterSizes();
  // 4.
  if (mFilmstrip) mFilmstrip->setExpanded(expanded);
  // 5. Expanding takes the open key's sizes.
  if (expanded) restoreVertSplitterSizes();
  // 6. A strip that comes into view shows its selection in the middle.
  if (!wasVisible && mFilmstrip && mFilmstrip->controller()) mFilmstrip->controller()->horizontallyCenterSelection();
  // 7.
  if (mHMFilmstrip) mHMFilmstrip->didChangeChangeExpandedState(expanded);
}

int HMMainWindow::getVisibleRightSideWidth() const {
  int width = 0;
  if (isRightSidePanelExpanded() && pluginEnvironment() == kKTZPluginEnvironmentLayers)
    width += ui->mRightPanel->width();
  if (ui->mRightBumper->isVisible()) width += ui->mRightBumper->width();
  return width;
}

void HMMainWindow::toggleMinimizeScreen() { showMinimized(); }

void HMMainWindow::toggleZoomScreen() { showMaximized(); }

void HMMainWindow::toggleFullScreen() {
  if (BRFullscreenPreviewController::exists() &&
      BRFullscreenPreviewController::sharedInstance()->isShowingFullScreenPreview()) {
    BRFullscreenPreviewController::sharedInstance()->stopFullScreenPreview();
    return;
  }
  ZarvoMainWindow::toggleFullScreen();
}

void HMMainWindow::toggleFullScreenPreview() { ZarvoMainWindow::toggleFullScreen(); }

bool HMMainWindow::isFullScreen() { return ZarvoMainWindow::isFullScreen(); }

void HMMainWindow::updateResetAllText(bool all) {
  if (all) {
    ui->mButtonResetAll->setText(tr("Reset All"));
    ui->mButtonResetAll->setToolTip(tr("Reset All Settings"));
  } else {
    ui->mButtonResetAll->setText(tr("Reset Layer"));
    ui->mButtonResetAll->setToolTip(tr("Reset Layer"));
  }
}

bool HMMainWindow::isInTopWidget(QWidget* widget) {
  if (!widget) return false;
  if (widget == ui->mBackgroundProgressControls || HMUtils::isAncestorWidget(widget, ui->mBackgroundProgressControls))
    return false;
  return HMUtils::isAncestorWidget(widget, ui->mTopWidget);
}
