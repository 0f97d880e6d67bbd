// The bumpers' fixed buttons: the two arrows that collapse and expand the side panels, kept in
// step through the signal hub, and the sync status, preferences and learning hub buttons.
#include <QIcon>
#include <QPixmap>

#include "HMEmitter.h"
#include "HMHostConfig.h"
#include "HMMainWindow.h"
#include "HMToolbox.h"
#include "KTZTypes.h"
#include "HMDevivIzuvaraControlCenter.h"
#include "QVDevivIzuvara.h"
#include "QVWidgets.h"
#include "QVWidgetsStyle.h"
#include "ZarvoDoubleArrowButton.h"
#include "ZarvoToolButton.h"

namespace {

// A plain (not checkable) button from an image of the widget kit.
ZarvoToolButton* BumperButton(QWidget* parent, const QString& image, const QString& toolTip) {
  auto* button = new ZarvoToolButton(parent);
  // Drawn in the disabled colour while it cannot be used.
  button->setIcon(QVWidgetsLoadIcon(image, QColor(), QColor(), QVWidgetsDisabledColor()));
  button->setToolTip(toolTip);
  button->setCheckable(false);
  return button;
}

}  // namespace

int HMMainWindow::initializeBumperArrows() {
  HMEmitter* hub = HMEmitter::getSharedInstance();
  auto* right = new ZarvoDoubleArrowButton(ZarvoDoubleArrowButton::Side::Right, this);
  right->setObjectName(QStringLiteral("mRightToggleArrow"));
  right->setToolTip(tr("Show/Hide Right Pane..."));
  right->setDoubleArrowState(!isRightSidePanelExpanded());
  connect(right, &ZarvoDoubleArrowButton::clicked, this, &HMMainWindow::onRightToggleArrowTriggered);
  connect(hub, &HMEmitter::rightSidePanelExpanded, this, &HMMainWindow::updateRightToggleArrow);
  mRightToggleArrow = right;
  addUtilityTool(right, kKTZUtilityToolWellRightFooter);

  if (!HMHostConfig::sharedInstance()->supportsLeftPanel()) return 0;
  auto* left = new ZarvoDoubleArrowButton(ZarvoDoubleArrowButton::Side::Left, this);
  left->setObjectName(QStringLiteral("mLeftToggleArrow"));
  left->setToolTip(tr("Show/Hide Left Pane..."));
  left->setDoubleArrowState(isLeftSidePanelExpanded());
  connect(left, &ZarvoDoubleArrowButton::clicked, this, &HMMainWindow::onLeftToggleArrowTriggered);
  connect(hub, &HMEmitter::leftSidePanelExpanded, this, &HMMainWindow::updateLeftToggleArrow);
  mLeftToggleArrow = left;
  addUtilityTool(left, kKTZUtilityToolWellLeftFooter);
  return 0;
}

int HMMainWindow::initializeBumperHelpAndPrefs() {
  // The sync service's tab in the preferences is the edition's mark of the service.
  if (HMHostConfig::sharedInstance()->supportsPreferencesDevivIzuvaraTab()) {
    ZarvoToolButton* sync = BumperButton(this, QStringLiteral(":/QVWidgets/ToolButtons/SyncStatusGray.png"),
                                         tr("%1 Status").arg(QString::fromLatin1(QVDevivIzuvara::kMarketingName)));
    sync->setObjectName(QStringLiteral("mSyncStatusButton"));
    connect(sync, &ZarvoToolButton::clicked, this, &HMMainWindow::onSyncStatusTriggered);
    mSyncStatusButton = sync;
    addUtilityTool(sync, kKTZUtilityToolWellLeftBottom);
    if (mCloudControlCenter) mCloudControlCenter->setToolButton(sync);
  }
  ZarvoToolButton* prefs =
      BumperButton(this, QStringLiteral(":/QVWidgets/ToolButtons/Preferences.png"), tr("Open the preferences dialog"));
  prefs->setObjectName(QStringLiteral("mPrefsButton"));
  connect(prefs, &ZarvoToolButton::clicked, this, &HMMainWindow::onPrefsTriggered);
  mPrefsButton = prefs;
  addUtilityTool(prefs, kKTZUtilityToolWellLeftBottom);
  ZarvoToolButton* hub =
      BumperButton(this, QStringLiteral(":/QVWidgets/Browse/BrowseHelp.png"), tr("Open the Learning Hub"));
  hub->setObjectName(QStringLiteral("mLearningHubButton"));
  connect(hub, &ZarvoToolButton::clicked, this, &HMMainWindow::onLearningHubTriggered);
  mLearningHubButton = hub;
  addUtilityTool(hub, kKTZUtilityToolWellLeftBottom);
  updateBumperButtonsAvailability();
  return 0;
}

void HMMainWindow::updateBumperButtonsAvailability() {
  // A button whose click would open nothing does not offer itself: the sync status without a
  // control centre that shows something, the learning hub without an address (it has no site of its own; a test's
  // setting names one).
  if (mSyncStatusButton) mSyncStatusButton->setEnabled(mCloudControlCenter && mCloudControlCenter->canOpen());
  if (mLearningHubButton) mLearningHubButton->setEnabled(mToolbox && !mToolbox->getLearningHubUrl().isEmpty());
}

void HMMainWindow::onLeftToggleArrowTriggered() { setLeftSidePanelExpanded(!isLeftSidePanelExpanded()); }

void HMMainWindow::onRightToggleArrowTriggered() { setRightSidePanelExpanded(!isRightSidePanelExpanded()); }

void HMMainWindow::updateLeftToggleArrow(bool expanded) {
  if (mLeftToggleArrow) mLeftToggleArrow->setDoubleArrowState(expanded);
}

void HMMainWindow::updateRightToggleArrow(bool expanded) {
  if (mRightToggleArrow) mRightToggleArrow->setDoubleArrowState(!expanded);
}

void HMMainWindow::onSyncStatusTriggered() {
  if (!mCloudControlCenter || !mSyncStatusButton) return;
  // The panel stands beside the button, its bottom level with the button's.
  const QPoint corner = mSyncStatusButton->mapToGlobal(QPoint(mSyncStatusButton->width(), mSyncStatusButton->height()));
  mCloudControlCenter->openControlCenter(this, corner);
}

void HMMainWindow::onPrefsTriggered() { doPreferences(KTZPrefsTab(-1)); }

void HMMainWindow::onLearningHubTriggered() { doLearningHub(); }
