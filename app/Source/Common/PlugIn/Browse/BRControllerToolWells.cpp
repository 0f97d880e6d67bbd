// The browse controller's tool wells: the shortcut buttons (made once and handed to the host),
// the utility buttons of each activation, and the touch-pad pinch that sizes the thumbnails.
// The commands of Layers, Pano, HDR, Focus, Time, Getting Started and Vized Uzodeziv are not in
// this build: their buttons are shown disabled. Export opens the export dialog on the selection.
#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QNativeGestureEvent>
#include <QPixmap>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>
#include <cmath>

#include "BRBrowseOptionsBar.h"
#include "BRFindSimilarDlg.h"
#include "BRController.h"
#include "BRGridController.h"
#include "BRMergeCmds.h"
#include "BRPlugin.h"
#include "HMHostConfig.h"
#include "HMPlaceTrace.h"
#include "HMSettings.h"
#include "HMUtils.h"
#include "KTZHost.h"
#include "QVDevivIzuvara.h"
#include "QVFileMgr.h"
#include "QVQtPathUtils.h"
#include "QVWidgets.h"
#include "ZarvoModuleButton.h"
#include "ZarvoSmallBigSliderWidget.h"
#include "ZarvoToolButton.h"

namespace {

// The user's desktop folder; under ZELK_HOME its "Desktop", as every folder the system uses.
QString BRDesktopFolder() {
  // An unset variable and an empty one count the same, and both lead to the system's own desktop
  // location.
  if (!qEnvironmentVariableIsEmpty("ZELK_HOME"))
    return QVQtPathUtils::getFolderPath(kQVFolderHome).path() + QStringLiteral("/Desktop");
  return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
}

}  // namespace

// The button is made without a parent, so until something adopts it deleteUnownedShortcuts is what
// frees it. A missing image leaves a button with text only. The text is also the object name,
// which traceShortcuts prints.
ZarvoToolButton* BRController::createShortcut(const QString& icon, const QString& text) {
  auto* button = new ZarvoToolButton();
  const QImage image = QVWidgetsLoadImage(icon);
  if (!image.isNull()) button->setIcon(QIcon(QPixmap::fromImage(image)));
  button->setObjectName(text);
  button->setToolTip(text);
  button->setText(text);
  button->setCheckable(false);
  return button;
}

// The location source is set before open runs, so the opening already sees that it came from a
// shortcut. The code from open is dropped, and the grid view is shown whether or not the opening
// succeeded.
void BRController::openFromShortcut(const std::function<int()>& open) {
  setLocationSource(kLocSourceShortcuts);
  open();
  openGridView();
}

// Can be called again: the tool well is set to stay on each time, but the buttons are made and
// handed over once only. The buttons are collected in one list at the end, so a new shortcut must
// be added there too or the host never gets it.
void BRController::setupToolWellShortcuts() {
  if (mHost) mHost->setToolWellAlwaysOn(true);
  if (mShortcutsMade) return;
  mShortcutsMade = true;
  // Captured by value in the click handlers, since they run long after this method has returned.
  // The host is tested at each click.
  auto selectTab = [this](const QString& tab) {
    if (mHost) mHost->selectLeftTabWidgetUsingPolicy(tab);
  };
  mGettingStartedShortcut = createShortcut(QStringLiteral(":/QVWidgets/Browse/BrGSPlus.png"), tr("Getting Started..."));
  mDesktopShortcut = createShortcut(QStringLiteral(":/QVWidgets/Browse/BrowseDesktop.png"), tr("Open the desktop"));
  connect(mDesktopShortcut, &ZarvoToolButton::clicked, this, [this, selectTab] {
    // Worked out at the click, not when the button is made. The inner lambda may hold it by
    // reference because openFromShortcut calls it before returning.
    const QString desktop = BRDesktopFolder();
    openFromShortcut([&] { return openPath(QVQtPath(desktop, true), true, true); });
    selectTab(QStringLiteral("Browse"));
  });
  mDefaultLocationShortcut =
      createShortcut(QStringLiteral(":/QVWidgets/Browse/BrowsePictures.png"), tr("Default browse location"));
  connect(mDefaultLocationShortcut, &ZarvoToolButton::clicked, this, [this, selectTab] {
    // Read from the settings at each click, so a changed default location applies without remaking
    // the button.
    const QVQtPath location = HMSettings::sharedInstance()->browseDefaultPhotoLocation();
    openFromShortcut([&] { return openPath(location, true, true); });
    selectTab(QStringLiteral("Browse"));
  });
  mCatalogShortcut =
      createShortcut(QStringLiteral(":/QVWidgets/Browse/BrowseFavoritesFolder.png"), tr("See your cataloged folders"));
  connect(mCatalogShortcut, &ZarvoToolButton::clicked, this, [this, selectTab] {
    openFromShortcut([this] { return openCatalogs(true); });
    selectTab(QStringLiteral("Catalog"));
  });
  mDrivesShortcut = createShortcut(QStringLiteral(":/QVWidgets/Browse/BrowseDrives.png"), tr("See your local drives"));
  connect(mDrivesShortcut, &ZarvoToolButton::clicked, this, [this, selectTab] {
    openFromShortcut([this] { return openDrivesOverview(true); });
    selectTab(QStringLiteral("Browse"));
  });
  mAlbumsShortcut = createShortcut(QStringLiteral(":/QVWidgets/Browse/BrowseAlbums.png"), tr("See your albums"));
  // Unlike the neighbouring shortcuts, this one leaves the left tab as it is.
  connect(mAlbumsShortcut, &ZarvoToolButton::clicked, this,
          [this] { openFromShortcut([this] { return openAlbumsOverview(true); }); });
  // Only a sync service that can list its devices gets a shortcut.
  if (QVDevivIzuvara::sharedInstance()->canBrowseDevices()) {
    // When this branch is skipped, the null test in the loop below leaves the sync shortcut out of
    // the lists.
    mSyncShortcut = createShortcut(QStringLiteral(":/QVWidgets/Browse/BrowseBumperSync.png"),
                                   QString::fromUtf8(QVDevivIzuvara::kMarketingName));
    connect(mSyncShortcut, &ZarvoToolButton::clicked, this, [this, selectTab] {
      openFromShortcut([this] { return openDevivIzuvaraOverview(true); });
      selectTab(QStringLiteral("Catalog"));
    });
  }
  mVizedUzodezivShortcut =
      createShortcut(QStringLiteral(":/QVWidgets/Browse/BrVizedUzodeziv.png"), tr("Vized Uzodeziv"));
  connect(mVizedUzodezivShortcut, &ZarvoToolButton::clicked, this, [this] {
    // The second argument is true for a plain click and false with Shift held; the modifier is
    // read at the moment of the click.
    BRFindSimilarDlg::execute(this, !(QGuiApplication::keyboardModifiers() & Qt::ShiftModifier));
  });
  mSearchShortcut = createShortcut(QStringLiteral(":/QVWidgets/Browse/BrSearch.png"), tr("Advanced Search"));
  connect(mSearchShortcut, &ZarvoToolButton::clicked, this, &BRController::toggleAdvancedSearch);
  // Its command comes with the greeting window.
  mGettingStartedShortcut->setEnabled(false);
  mToolWellShortcuts.clear();
  // The order matters to traceShortcuts, which hangs its timer on the first button of
  // mShortcutButtons, the Getting Started one.
  for (ZarvoToolButton* button :
       {mGettingStartedShortcut, mDesktopShortcut, mDefaultLocationShortcut, mCatalogShortcut, mDrivesShortcut,
        mAlbumsShortcut, mVizedUzodezivShortcut, mSyncShortcut, mSearchShortcut}) {
    if (!button) continue;
    mToolWellShortcuts.append({button, mBrowseOptionsBar});
    // This second list holds guarded pointers, which turn null when a button is deleted elsewhere;
    // deleteUnownedShortcuts and traceShortcuts rely on that.
    mShortcutButtons.append(button);
  }
  if (mHost) {
    mHost->addTools(&mToolWellShortcuts, QString());
    mHost->setToolOptionsBar(mBrowseOptionsBar);
    if (HMUtils::startupTraceEnabled()) traceShortcuts();
  }
}

void BRController::traceShortcuts() {
  // Once one is shown: each shown shortcut with its place on the screen, for the program's scripts
  // (looked at every 100 ms for 60 s; the timer goes with the first button).
  if (mShortcutButtons.isEmpty() || !mShortcutButtons.first()) return;
  ZarvoToolButton* first = mShortcutButtons.first();
  // As a child of the first button, the timer is deleted along with it.
  auto* poll = new QTimer(first);
  poll->setInterval(100);
  // The countdown lives on the timer as a property, so it needs no field in the controller. The
  // first tick makes it 599, the 600th makes it 0.
  poll->setProperty("left", 600);
  connect(poll, &QTimer::timeout, first, [this, poll] {
    const int left = poll->property("left").toInt() - 1;
    poll->setProperty("left", left);
    const bool shown =
        std::any_of(mShortcutButtons.cbegin(), mShortcutButtons.cend(),
                    [](const QPointer<ZarvoToolButton>& button) { return button && button->isVisible(); });
    // At 0 the poll ends even if nothing has shown; the loop below then skips every button and
    // prints nothing.
    if (left > 0 && !shown) return;
    poll->stop();
    // The timer is still delivering its own signal here, so it is deleted later, not on the spot.
    poll->deleteLater();
    for (const QPointer<ZarvoToolButton>& button : std::as_const(mShortcutButtons)) {
      if (!button || !button->isVisible()) continue;
      HMPlaceTrace::now(button.data(), QStringLiteral("browse: tool well ") + button->objectName(),
                        button->isEnabled() ? QStringLiteral("enabled") : QStringLiteral("disabled"));
    }
  });
  poll->start();
}

// A button with a parent is left to that parent, and one already deleted reads as null, so none is
// deleted twice. mShortcutsMade is not reset, so a later setupToolWellShortcuts makes no new
// buttons.
void BRController::deleteUnownedShortcuts() {
  for (const QPointer<ZarvoToolButton>& button : std::as_const(mShortcutButtons))
    if (button && !button->parent()) delete button.data();
  mShortcutButtons.clear();
  mToolWellShortcuts.clear();
}

// Safe to repeat at each activation: existing buttons are kept and only their state is brought up
// to date. The two groups are tested separately, so with resizeStandalone() alone only Export is
// made. tearDownUtilityToolWellButtons undoes it.
void BRController::setupUtilityToolWellButtons() {
  if (!mHost) return;
  const HMHostConfig* config = HMHostConfig::sharedInstance();
  // mLayersButton stands for all five module buttons, which are made together and removed
  // together.
  if (config->pellora() && !mLayersButton) {
    struct Row {
      // The address of the controller's field, through which the loop stores the new button. A
      // further row also needs its field in the lists of tearDownUtilityToolWellButtons and
      // utilityToolWellButtons.
      ZarvoModuleButton** member;
      const char* icon;
      QString text;
      QString toolTip;
    } rows[] = {
        {&mLayersButton, ":/QVWidgets/ModuleToolButtons/ModuleLayers.png", tr("Layers"), tr("Layers")},
        {&mPanoButton, ":/QVWidgets/ModuleToolButtons/ModulePanorama.png", tr("Pano"), tr("Panorama")},
        {&mHDRButton, ":/QVWidgets/ModuleToolButtons/ModuleHDR.png", tr("HDR"), tr("HDR")},
        {&mFocusButton, ":/QVWidgets/ModuleToolButtons/ModuleFocus.png", tr("Focus"), tr("Focus")},
        {&mTimelapseButton, ":/QVWidgets/ModuleToolButtons/ModuleTime.png", tr("Time"), tr("Time-Lapse")},
    };
    for (const Row& row : rows) {
      auto* button = new ZarvoModuleButton(QString(), QString());
      const QImage image = QVWidgetsLoadImage(QString::fromLatin1(row.icon));
      if (!image.isNull()) button->setIcon(QIcon(QPixmap::fromImage(image)));
      button->setText(row.text);
      button->setToolTip(row.toolTip);
      button->setObjectName(row.text);
      button->setCheckable(false);
      *row.member = button;
      mHost->addUtilityTool(button, kKTZUtilityToolWellBumper);
    }
    // The Time button starts the time-lapse command, as the menus do.
    connect(mTimelapseButton, &ZarvoToolButton::clicked, this, [this] { BRMergeCmds::onTimelapse(*this); });
    HMPlaceTrace::watch(mTimelapseButton, QStringLiteral("browse: utility Time"), [button = mTimelapseButton] {
      return button->isEnabled() ? QStringLiteral("enabled") : QStringLiteral("disabled");
    });
  }
  if ((config->pellora() || config->resizeStandalone()) && !mExportButton) {
    mExportButton = new ZarvoToolButton();
    mExportButton->setObjectName(QStringLiteral("Export"));
    mExportButton->setText(tr("Export"));
    mExportButton->setToolTip(tr("Export..."));
    connect(mExportButton, &ZarvoToolButton::clicked, this, [this] { BRPlugin::sharedInstance()->onExportSlot(this); });
    HMPlaceTrace::watch(mExportButton, QStringLiteral("browse: utility Export"), [button = mExportButton] {
      return button->isEnabled() ? QStringLiteral("enabled") : QStringLiteral("disabled");
    });
    mHost->addUtilityTool(mExportButton, kKTZUtilityToolWellRightBottom);
  }
  // Reached on every call with a host, so buttons kept from an earlier activation also get their
  // present state.
  updateUtilityToolWellButtons();
}

// Each button is taken from the host before it is deleted, so the host is not asked to remove a
// dead one. Setting the fields to null is what lets the next setupUtilityToolWellButtons make new
// buttons.
void BRController::tearDownUtilityToolWellButtons() {
  for (ZarvoModuleButton** member : {&mLayersButton, &mPanoButton, &mHDRButton, &mFocusButton, &mTimelapseButton}) {
    if (!*member) continue;
    // Must name the same well that setupUtilityToolWellButtons added the button to; Export uses
    // another one.
    if (mHost) mHost->removeUtilityTool(*member, kKTZUtilityToolWellBumper);
    delete *member;
    *member = nullptr;
  }
  if (mExportButton) {
    if (mHost) mHost->removeUtilityTool(mExportButton, kKTZUtilityToolWellRightBottom);
    delete mExportButton;
    mExportButton = nullptr;
  }
}

// Returns just the buttons that exist, so callers need no null tests; before setup or after
// teardown the list is empty.
QList<ZarvoToolButton*> BRController::utilityToolWellButtons() const {
  QList<ZarvoToolButton*> buttons;
  // The casts give the braced list a single element type, which the range loop needs to deduce it.
  for (ZarvoToolButton* button :
       {static_cast<ZarvoToolButton*>(mLayersButton), static_cast<ZarvoToolButton*>(mPanoButton),
        static_cast<ZarvoToolButton*>(mHDRButton), static_cast<ZarvoToolButton*>(mFocusButton),
        static_cast<ZarvoToolButton*>(mTimelapseButton), mExportButton})
    if (button) buttons.append(button);
  return buttons;
}

void BRController::updateUtilityToolWellButtons() {
  // Layers and the other merges start commands this build does not have yet: shown, disabled.
  for (ZarvoToolButton* button : utilityToolWellButtons())
    if (button != mExportButton) button->setEnabled(false);
  // Has to follow the loop, which has just disabled this button along with the others; it is the
  // one module button that can be enabled again.
  if (mTimelapseButton) mTimelapseButton->setEnabled(canCreateTimelapse());
  if (!mExportButton) return;
  // Without export support the button is hidden as well as disabled; with it, the button stays
  // visible and only its enabling follows the selection.
  const bool exporting = HMHostConfig::sharedInstance()->supportsExport();
  mExportButton->setVisible(exporting);
  // As File > Export...: a selection the current view can export (one operation at a time: the
  // click waits for a running one to end, as the menu's command does).
  mExportButton->setEnabled(exporting && mGridController && mGridController->selectionCount() > 0 && canExport());
}

void BRController::nativeGestureEvent(QNativeGestureEvent* event) {
  // The callbacks are installed with the first gesture and kept from then on.
  if (!mGestureMgr.hasCallbacks()) {
    mGestureMgr.setCallbacks(
        [this] {
          ZarvoSmallBigSliderWidget* slider = mHost ? mHost->smallBigSliderWidget() : nullptr;
          // Remembered at the start of the pinch, with the saved grid setting standing in when
          // there is no slider.
          mPinchStartValue = slider ? slider->value() : HMSettings::sharedInstance()->lastBrowseGridSetting();
        },
        [this](double scale) {
          ZarvoSmallBigSliderWidget* slider = mHost ? mHost->smallBigSliderWidget() : nullptr;
          // Refuses a scale that is zero, negative, infinite or not a number before it is used as
          // a divisor.
          if (!slider || !std::isfinite(scale) || scale <= 0) return;
          // Spreading the fingers (a scale above 1) makes the cells bigger: fewer columns.
          const double value = std::trunc(mPinchStartValue / scale);
          if (value < 0) return;
          // Clamped as a double before the conversion, because a tiny scale can give a value too
          // large for an int. With a slider range of 1 to 10, the 12 above would become 10.
          setZoomSliderValue(int(std::clamp(value, double(slider->minimum()), double(slider->maximum()))));
        },
        [] {});
  }
  mGestureMgr.handle(event);
}
