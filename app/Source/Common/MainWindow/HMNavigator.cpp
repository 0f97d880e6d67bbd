// The navigator pane's content.
#include "HMNavigator.h"

#include <QVBoxLayout>

#include "HMHostConfig.h"
#include "HMInfoNavigator.h"
#include "HMPlugin.h"
#include "HMPluginMgr.h"
#include "HMProxyMgr.h"
#include "HMSettings.h"
#include "QVQtPath.h"
#include "ZarvoHistoryView.h"
#include "ZarvoInfoNavigator.h"
#include "ZarvoNavigatorLoupeControlsWidget.h"

// Holds one body widget with the loupe controls and keeps the pane's height and the stored
// settings in step with it. The tab slots store the chosen mode for the working context, pass the
// choice to the body and fold or restore the settings list. Two remembered heights, one for the
// expanded list and one for the hidden list, let each change of height be undone by the same
// amount. A flag marks expansions made by code, so that they do not overwrite the user's stored
// choice.
HMNavigator::HMNavigator(QWidget* parent) : ZarvoPaneControlsWidget(parent) {
  connect(this, &ZarvoPaneControlsWidget::expandedChanged, this, &HMNavigator::onExpandedChanged);
}

HMNavigator::~HMNavigator() {
  disconnect(this, &ZarvoPaneControlsWidget::expandedChanged, this, &HMNavigator::onExpandedChanged);
}

void HMNavigator::init(QVCoreViewController* viewController, QVCoreViewControllerNav* navigatorController) {
  if (fControls) return;
  fControls = new ZarvoNavigatorLoupeControlsWidget();
  fControls->init(viewController, navigatorController);
  auto* layout = new QVBoxLayout();
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(fControls);
  setLayout(layout);
  connect(fControls, &ZarvoNavigatorLoupeControlsWidget::navigatorSelected, this, &HMNavigator::navigatorSelected);
  connect(fControls, &ZarvoNavigatorLoupeControlsWidget::displaySettingsExpandedChanged, this,
          &HMNavigator::onDisplaySettingsExpandedChanged);
  connect(fControls, &ZarvoNavigatorLoupeControlsWidget::displaySettingChosen, this,
          &HMNavigator::onDisplaySettingChosen);
  connect(fControls, &ZarvoNavigatorLoupeControlsWidget::enableClippingMask, this, &HMNavigator::enableClippingMask);
  connect(fControls, &ZarvoNavigatorLoupeControlsWidget::historyRevertSelected, this,
          &HMNavigator::onHistoryRevertSelected);
  setDisplaySettings(nullptr);
  // Runs after the connections above, because the pane grows for an expanded list in
  // onDisplaySettingsExpandedChanged, and an earlier call would miss it.
  setAllDisplaySettingsExpanded(HMSettings::sharedInstance()->displaySettingsExpanded(), false);
  if (HMHostConfig::sharedInstance()->resizeStandalone()) setAllDisplaySettingsHidden(true);
}

ZarvoInfoNavigator* HMNavigator::infoNavigator() const { return fControls ? fControls->infoNavigator() : nullptr; }

void HMNavigator::setZoomButtonsEnabled(bool enabled) {
  if (fControls) fControls->setZoomButtonsEnabled(enabled);
}

void HMNavigator::setAllDisplaySettingsExpanded(bool expanded, bool byCode) {
  // While the list is hidden its expansion is frozen, so a tab change cannot alter the height that
  // was measured for hiding.
  if (fHiddenSettingsHeight != 0 || !fControls) return;
  fSettingExpandedByCode = byCode;
  infoNavigator()->setExpanded(expanded);
  fSettingExpandedByCode = false;
}

// The height field doubles as the hidden state: zero means shown. If the folded list measures 24,
// hiding stores 24 and shrinks the pane by 24, and showing grows it by 24 and resets the field. In
// the resize edition a request to show is treated as one to hide.
void HMNavigator::setAllDisplaySettingsHidden(bool hidden) {
  if (!fControls) return;
  const bool resizeOnly = HMHostConfig::sharedInstance()->resizeStandalone();
  ZarvoInfoNavigator* info = infoNavigator();
  if (!hidden && !resizeOnly) {
    if (fHiddenSettingsHeight != 0) {
      info->setDisplaySettingsHidden(false);
      autoResizeHeightIncrement(fHiddenSettingsHeight);
      fHiddenSettingsHeight = 0;
    }
    return;
  }
  // A second request to hide must not shrink the pane again.
  if (fHiddenSettingsHeight != 0) {
    if (resizeOnly) info->setDisplaySettingsHidden(true);
    return;
  }
  // Folded first, so that the growth for the expanded list is taken back and only the folded
  // height is measured. It also has to precede the assignment below, since
  // setAllDisplaySettingsExpanded does nothing once that field is non-zero.
  setAllDisplaySettingsExpanded(false, true);
  fHiddenSettingsHeight = info->displaySettingsViewHeight();
  info->setDisplaySettingsHidden(true);
  autoResizeHeightIncrement(-fHiddenSettingsHeight);
}

void HMNavigator::setNavigatorMode(int mode) {
  if (!HMPluginMgr::sharedInstance()->curPlugin()) return;
  HMSettings::sharedInstance()->setNavigatorModeType(calcContext(), mode);
}

// The order is the priority: a host run gives 3 even while the editing module is current.
int HMNavigator::calcContext() {
  if (HMProxyMgr::isRunning()) return kContextHostRun;
  HMPlugin* current = HMPluginMgr::sharedInstance()->curPlugin();
  if (current && current->isProcess()) return kContextEdit;
  return kContextOther;
}

void HMNavigator::loadInfoNavigator(const QVQtPath& path, QVDocRef doc, QVCoreStackPresetSettingModel* model) {
  HMInfoNavigator::loadInfoNavigator(path, doc, model, infoNavigator(), false);
}

void HMNavigator::setInfoNavigator(const InfoNavigatorData& data) {
  HMInfoNavigator::setInfoNavigator(data, infoNavigator());
}

void HMNavigator::setDisplaySettings(QVCoreStackPresetSettingModel* model) {
  HMInfoNavigator::setDisplaySettings(model, infoNavigator());
}

// The argument is not looked at: the answer is true for any widget once init has built the body.
bool HMNavigator::containsWidget(QWidget*) const { return fControls != nullptr; }

void HMNavigator::setCurrentWidget(QWidget*) {
  if (fControls) setAllDisplaySettingsExpanded(HMSettings::sharedInstance()->displaySettingsExpanded(), false);
}

void HMNavigator::selectNavigator() {
  if (fControls) fControls->selectNavigator();
}

// Folds the list as a change by code, so the stored choice survives for onInfoSelected to bring
// back.
void HMNavigator::AfterOtherTab() { setAllDisplaySettingsExpanded(false, true); }

void HMNavigator::onNavigatorSelected() {
  setNavigatorMode(kModeNavigator);
  if (fControls) fControls->onNavigatorSelected();
  AfterOtherTab();
}

void HMNavigator::onHistogramSelected() {
  setNavigatorMode(kModeHistogram);
  if (fControls) fControls->onHistogramSelected();
  AfterOtherTab();
}

void HMNavigator::onHistorySelected() {
  setNavigatorMode(kModeHistory);
  if (fControls) fControls->onHistorySelected();
  AfterOtherTab();
}

void HMNavigator::onSnapshotsSelected() {
  setNavigatorMode(kModeSnapshots);
  if (fControls) fControls->onSnapshotsSelected();
  AfterOtherTab();
}

void HMNavigator::onInfoSelected() {
  setNavigatorMode(kModeInfo);
  setAllDisplaySettingsExpanded(HMSettings::sharedInstance()->displaySettingsExpanded(), true);
  if (fControls) fControls->onInfoSelected();
}

void HMNavigator::onHistoryRevertSelected() {
  if (fControls) fControls->historyView()->revert();
}

void HMNavigator::onExpandedChanged(bool inExpanded) {
  if (!fSettingExpandedByCode) HMSettings::sharedInstance()->setNavigatorPaneExpanded(inExpanded);
}

// The growth is remembered because bestHeight() may have changed by the time the list folds: a
// pane grown by 120 shrinks by exactly 120. A repeated notice of the same state finds the field
// already set or already zero and changes no height.
void HMNavigator::onDisplaySettingsExpandedChanged(bool expanded) {
  if (expanded) {
    if (fDisplaySettingsHeight == 0) {
      fDisplaySettingsHeight = infoNavigator()->bestHeight();
      autoResizeHeightIncrement(fDisplaySettingsHeight);
    }
  } else if (fDisplaySettingsHeight != 0) {
    autoResizeHeightIncrement(-fDisplaySettingsHeight);
    fDisplaySettingsHeight = 0;
  }
  if (!fSettingExpandedByCode) HMSettings::sharedInstance()->setDisplaySettingsExpanded(expanded);
}

void HMNavigator::onDisplaySettingChosen(const QVCoreStackPath& inPath) {
  HMPluginMgr::sharedInstance()->switchToEdit(inPath);
}

void HMNavigator::onEnableClippingMask(bool inState) { emit enableClippingMask(inState); }
