// The main window's user-interface set-up: title, graphics and colour management, menu bar,
// print button and application icon, the preview's set-up, and the helpers used around them.
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>

#include "HMApplication.h"
#include "HMDoc.h"
#include "HMDocMgr.h"
#include "HMEmitter.h"
#include "HMEmitterTypes.h"
#include "HMGraphics.h"
#include "HMHostConfig.h"
#include "HMLayer.h"
#include "HMMainWindow.h"
#include "HMSettings.h"
#include "HMToolbox.h"
#include "HMUtils.h"
#include "PCPixelCreator.h"
#include "QVLog.h"
#include "QVProcess.h"
#include "QVServiceStandIns.h"
#include "QVWidgetsStyle.h"
#include "ZarvoToolButton.h"
#include "ZarvoVToolbar.h"
#include "ui_HMMainWindow.h"

// Builds the main window's fixed parts in a set order and traces the steps of setupUI as it goes.
// setupUI runs graphics, then colour management, then the menu bar, buttons and icon; a non-zero
// result from graphics or colour management ends it there, while its other steps cannot.
// initializePreviewViewAndPanes is a separate entry, called from initialize, which connects the
// document signals and settles whether the soft-proof button stays. The centre-point helpers work
// from stored settings and the primary screen.
Q_DECLARE_METATYPE(_QVRectF)
Q_DECLARE_METATYPE(_QVPoint)
Q_DECLARE_METATYPE(QVPreviewScene)
Q_DECLARE_METATYPE(QVPreviewZoomStop)

namespace {

// Called before a step starts, so after a crash the last trace line names the step that was under
// way.
void SetupBreadcrumb(const char* step) {
  HMUtils::extraLoggingForStartupCrash(QStringLiteral("HMMainWindow %1>").arg(QLatin1String(step)));
}

}  // namespace

// Registering the name lets Qt look the type up at run time, as queued signals and slots need; the
// string has to match the spelling in the signal's signature.
void HMMainWindow::registerMetaTypes() {
  qRegisterMetaType<QVPreviewZoomStop>("QVPreviewZoomStop");
  qRegisterMetaType<_QVRect>("_QVRect");
  qRegisterMetaType<_QVRectF>("_QVRectF");
  qRegisterMetaType<QVPreviewScene>("QVPreviewScene");
  qRegisterMetaType<_QVPoint>("_QVPoint");
  qRegisterMetaType<QList<int>>("QList<int>");
  qRegisterMetaType<std::string>("std::string");
}

int HMMainWindow::setupUI() {
  SetupBreadcrumb("productName");
  const QString product = HMHostConfig::sharedInstance()->productName();
  setWindowTitle(product);
  ui->mAppName->setText(product);

  if (QVProcessGetSandboxed()) {
    SetupBreadcrumb("loadDefaultPresets");
    loadDefaultPresets();
  }

  // The document manager reports document use through the window's toolbox.
  SetupBreadcrumb("HMDocMgr::setToolbox");
  HMDocMgr::sharedInstance()->setToolbox(mToolbox.get());

  SetupBreadcrumb("initializeGraphicsDevices");
  int result = initializeGraphicsDevices();
  if (result != 0) {
    // A cancelled result is not logged, yet it is still returned and still ends the set-up.
    if (result != kQVResultCancelled) QVLogEvent(result, __FILE__, __LINE__);
    return result;
  }
  SetupBreadcrumb("initializeAIAccelerators");
  initializeAIAccelerators();

  SetupBreadcrumb("initializeCMS");
  result = initializeCMS();
  if (result != 0) {
    if (result != kQVResultCancelled) QVLogEvent(result, __FILE__, __LINE__);
    return result;
  }

  SetupBreadcrumb("initializeMenuBar");
  initializeMenuBar();
  if (HMHostConfig::sharedInstance()->supportsPrinting()) {
    SetupBreadcrumb("initializePrint");
    initializePrint();
  }
  if (HMHostConfig::sharedInstance()->supportsSharing()) {
    SetupBreadcrumb("initializeSharing");
    initializeSharing();
  }
  SetupBreadcrumb("initializeBumperArrows");
  initializeBumperArrows();
  SetupBreadcrumb("initializeBumperHelpAndPrefs");
  initializeBumperHelpAndPrefs();
  SetupBreadcrumb("setAppIcon");
  setAppIcon();
  SetupBreadcrumb("QVCoreFilterRAWDecode::initialize");
  QVCoreFilterRAWDecode::initialize();
  return 0;
}

int HMMainWindow::initializeGraphicsDevices() { return HMGraphics::initializeGraphicsDevices(this); }

int HMMainWindow::initializeAIAccelerators() { return HMGraphics::initializeAIAccelerators(); }

int HMMainWindow::initializePreviewViewAndPanes() {
  HMSettings* settings = HMSettings::sharedInstance();
  // The renderer of edit stacks follows the stored choice of graphics processor.
  PCPixelCreator::sharedInstance()->setGPURender(settings->gpuRender());
  // The navigator controller over the navigator pane.
  if (const int code = initializeNavigator(); code != 0) return code;
  // The target document's changes.
  OnTargetDocChanged(nullptr);
  HMEmitter* hub = HMEmitter::getSharedInstance();
  // Qt refuses a unique connection that already exists, so a second run of this method does not
  // make the slots run twice per signal.
  connect(hub, &HMEmitter::targetDocumentChanged, this, &HMMainWindow::OnTargetDocChanged, Qt::UniqueConnection);
  connect(hub, &HMEmitter::docWillBeRemoved, this, &HMMainWindow::OnDocWillBeRemoved, Qt::UniqueConnection);
  // The mask button; the soft-proof button, or without soft proofing in the edition its button
  // and its place in the footer are gone.
  addMaskModeButton();
  if (HMHostConfig::sharedInstance()->supportsSoftProofing()) {
    addSoftProofButton();
  } else {
    // removeWidget only takes the button out of the layout and leaves it visible, so it is hidden
    // as well. The object stays, and the soft-proof methods can still use it.
    ui->mSoftProofButton->hide();
    ui->mMiddleFooterWidgetNDELayout->removeWidget(ui->mSoftProofButton);
  }
  return 0;
}

void HMMainWindow::initializeMenuBar() {
  mMenuBar = new QMenuBar(this);
  mMenuBar->setNativeMenuBar(true);
  setMenuBar(mMenuBar);
}

int HMMainWindow::initializePrint() {
  auto* button = new ZarvoToolButton(this);
  button->setObjectName(QStringLiteral("mPrintButton"));
  button->setToolTip(tr("Print..."));
  button->setText(tr("Print"));
  button->setCheckable(false);
  mPrintButton = button;
  connect(
      button, &ZarvoToolButton::clicked, button, [this] { printActiveContent(); }, Qt::DirectConnection);
  addUtilityTool(button, kKTZUtilityToolWellRightBottom);
  return 0;
}

void HMMainWindow::setAppIcon() {
  static QImage icon;
  // The image is made once per process, for the pixel ratio of the first call. The int conversion
  // drops a fraction: 1.5 counts as 1, 2.0 as 2.
  if (icon.isNull()) icon = QVWidgetsGetAppIconAsImage(24, int(devicePixelRatioF()));
  ui->mAppIcon->setPixmap(QPixmap::fromImage(icon));
  ui->mAppIcon->setMaximumSize(ui->mAppIconContainer->minimumSize());
  ui->mAppIcon->setScaledContents(true);
}

void HMMainWindow::setModuleFrameVisible(bool visible) {
  auto* app = qobject_cast<HMApplication*>(QCoreApplication::instance());
  // When launched as a single plugin, the right bumper keeps its present state, whether showing or
  // hiding was asked for.
  if (app && app->launchedAsSinglePlugin()) return;
  ui->mRightBumper->setVisible(visible);
}

QPoint HMMainWindow::lastMainWindowCenterPoint() {
  HMSettings* settings = HMSettings::sharedInstance();
  const QPoint position = settings->mainWindowPosition();
  const QSize size = settings->mainWindowSize();
  // Without a primary screen the empty QRect has left 0 and right -1, so an unset position gives
  // -1 / 2 = 0 on both axes.
  return centerPointOf(position, size,
                       QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry() : QRect());
}

QPoint HMMainWindow::centerPointOf(const QPoint& position, const QSize& size, const QRect& primaryScreen) {
  // (-1, -1) stands for no stored position, and the screen's centre is used. QRect's right and
  // bottom are inclusive: a 1920 x 1080 screen at the origin ends at 1919 and 1079, which gives
  // (959, 539).
  if (position == QPoint(-1, -1))
    return QPoint((primaryScreen.left() + primaryScreen.right()) / 2,
                  (primaryScreen.top() + primaryScreen.bottom()) / 2);
  // The window's last column is x + width - 1, as in QRect. At (100, 50) with 800 x 600 this gives
  // (999 / 2, 699 / 2) = (499, 349).
  return QPoint((2 * position.x() + size.width() - 1) / 2, (2 * position.y() + size.height() - 1) / 2);
}
