// The application object: command line, process services, main window and the launch chain.
#include "HMApplication.h"

#include <QDir>
#include <QGuiApplication>
#include <QImageReader>
#include <QScreen>
#include <QStyle>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <chrono>

#include "GDController.h"
#include "GDThumbnailStep.h"
#include "HMBrowseChooser.h"
#include "HMConstants.h"
#include "HMDoc.h"
#include "HMDocMgr.h"
#include "HMDocModelMsg.h"
#include "HMDocMsg.h"
#include "HMEmitterTypes.h"
#include "HMHostConfig.h"
#include "HMLaunchFailure.h"
#include "HMLaunchServices.h"
#include "HMMainWindow.h"
#include "HMProxyMgr.h"
#include "HMRawImageTester.h"
#include "HMScreenProfile.h"
#include "HMShutdownStops.h"
#include "HMAssetMgrDlg.h"
#include "HMImportPresetCmd.h"
#include "HMUndoCmdExportPresetCategory.h"
#include "HMSettings.h"
#include "HMSleepWatcher.h"
#include "HMStartupHeartbeat.h"
#include "HMUpdateMsg.h"
#include "HMUtils.h"
#include "PCController.h"
#include "QVAppEvents.h"
#include "QVCoreImageUtils.h"
#include "QVExploreKey.h"
#include "QVFileMgr.h"
#include "QVLog.h"
#include "QVProcess.h"
#include "QVProduct.h"
#include "QVQtCF.h"
#include "QVQtLocale.h"
#include "QVSplashScreen.h"
#include "QVWidgetsStyle.h"
#include "ZarvoFont.h"
#include "ZarvoMessageBox.h"
#include "ZarvoNavigatorLoupeControlsWidget.h"
#include "ZarvoProgressMgr.h"

const char* const HMApplication::kGermanCommandLineArg = "--german";
const char* const HMApplication::kSpanishCommandLineArg = "--spanish";
const char* const HMApplication::kFrenchCommandLineArg = "--french";
const char* const HMApplication::kItalianCommandLineArg = "--italian";
const char* const HMApplication::kJapaneseCommandLineArg = "--japanese";
const char* const HMApplication::kKoreanCommandLineArg = "--korean";
const char* const HMApplication::kDutchCommandLineArg = "--dutch";
const char* const HMApplication::kRussianCommandLineArg = "--russian";
const char* const HMApplication::kPortugueseCommandLineArg = "--portuguese";
const char* const HMApplication::kChineseCommandLineArg = "--chinese";
const char* const HMApplication::kExploreServiceDatastoreName = "ExploreService";
const char* const HMApplication::kNDServiceDatastoreName = "NDService";
const char* const HMApplication::kMapCacheDatastoreName = "Maps";

namespace {

std::atomic<int> gLaunchHost{0};
// The edition's configuration asks the launch which host started the program.
[[maybe_unused]] const bool gLaunchedFromHostQuerySet =
    (HMHostConfig::setLaunchedFromHostQuery(&HMApplication::launchedFromHost), true);
std::function<Qt::KeyboardModifiers()> gModifierQuery;
std::atomic<qint64> gMinimumSplashMs{HMApplication::kMinimumSplashMs};

const char* const kLanguageSwitches[HMApplication::kLanguageCount] = {
    HMApplication::kGermanCommandLineArg,     HMApplication::kSpanishCommandLineArg,
    HMApplication::kFrenchCommandLineArg,     HMApplication::kItalianCommandLineArg,
    HMApplication::kJapaneseCommandLineArg,   HMApplication::kKoreanCommandLineArg,
    HMApplication::kDutchCommandLineArg,      HMApplication::kRussianCommandLineArg,
    HMApplication::kPortugueseCommandLineArg, HMApplication::kChineseCommandLineArg};

const QString kRawTestPrefix = QStringLiteral("--rawtest=");

void Breadcrumb(const char* text) { HMUtils::extraLoggingForStartupCrash(QString::fromUtf8(text)); }

void LogLaunchFailure(int code, int line) {
  if (code != 0 && code != kQVResultCancelled) QVLogEvent(code, __FILE__, line);
}

}  // namespace

HMApplication::HMApplication(int& argc, char** argv) : ZarvoApplication(argc, argv) {
  // On this platform the arguments always come from the process; the first is the program
  // as it was typed, which the open-files step removes.
  fArguments = QCoreApplication::arguments();
  ParseCommandLineArgs(fArguments);
  if (fLanguageFlags[0]) fArguments.removeOne(QString::fromUtf8(kGermanCommandLineArg));
  // The documents' tools are hosted by the main window once it exists.
  HMDoc::setApplicationHostQuery([this]() -> KTZHost* { return fMainWindow; });
}

HMApplication::~HMApplication() {
  HMDoc::setApplicationHostQuery({});
  if (QThread* thread = QThread::currentThread()) thread->setPriority(QThread::NormalPriority);
  ZarvoNavigatorLoupeControlsWidget::shutdownAppQuit();
  delete fHeartbeat;
  fHeartbeat = nullptr;
  delete fSplashScreen;
  fSplashScreen = nullptr;
  delete fMainWindow;
  fMainWindow = nullptr;
  ZarvoFont::unloadApplicationFonts();
  ZarvoMessageBox::unregisterFromCore();
}

int HMApplication::launchedFromHost() {
  HMHostConfig* config = HMHostConfig::sharedInstance();
  if (config && config->mode() == 1 && HMProxyMgr::isRunningFromApplePhotos()) return 3;
  return gLaunchHost.load();
}

void HMApplication::setLaunchedFromHost(int host) { gLaunchHost.store(host); }

QString HMApplication::launchHostText(int host) {
  switch (host) {
    case 0:
      return QStringLiteral("Standalone");
    case 1:
      return QStringLiteral("from Photoshop");
    case 2:
      return QStringLiteral("from Lightroom");
    case 3:
      return QStringLiteral("from Photos");
    case 4:
      return QStringLiteral("from Affinity Photo");
    case 5:
      return QStringLiteral("from Corel Paint");
    case 6:
      return QStringLiteral("from Capture One");
    default:
      return QStringLiteral("Undefined");
  }
}

void HMApplication::setModifierQuery(std::function<Qt::KeyboardModifiers()> query) {
  gModifierQuery = std::move(query);
}

void HMApplication::setMinimumSplashMsForTesting(qint64 milliseconds) {
  gMinimumSplashMs.store(milliseconds < 0 ? kMinimumSplashMs : milliseconds);
}

void HMApplication::ParseCommandLineArgs(const QStringList& arguments) {
  // The host suffixes in the order they are tested: "photos" last, as the others may end alike.
  const struct {
    CFStringRef suffix;
    int code;
  } hosts[] = {{HMConstants::kHostTextPhotoshop, 1},     {HMConstants::kHostTextLightroom, 2},
               {HMConstants::kHostTextAffinityPhoto, 4}, {HMConstants::kHostTextCorelPaint, 5},
               {HMConstants::kHostTextCaptureOne, 6},    {HMConstants::kHostTextPhotos, 3}};
  for (const QString& argument : arguments) {
    if (argument.startsWith(QLatin1String("--one-plugin"))) {
      fStartedForHostRun = true;
      continue;
    }
    if (argument.startsWith(QLatin1String("--plugin="))) continue;
    if (argument.startsWith(QLatin1String("--host="))) {
      const QString lowered = argument.toLower();
      for (const auto& host : hosts) {
        if (lowered.endsWith(QVQtCF::toQString(host.suffix))) {
          setLaunchedFromHost(host.code);
          break;
        }
      }
      continue;
    }
    if (argument.startsWith(kRawTestPrefix)) {
      fRawTestArgument = argument;
      continue;
    }
    for (int i = 0; i < kLanguageCount; ++i) {
      if (argument == QLatin1String(kLanguageSwitches[i])) {
        fLanguageFlags[i] = true;
        break;
      }
    }
  }
}

int HMApplication::run() {
  // Left by an earlier release directly in the data home: moved into the application's folder
  // before anything opens them (one instance runs here: the lock is held).
  HMUtils::moveLegacyAppData();
  HMShutdownStops::install();
  // The edit module's "Add Layers" chooses with the browse module's chooser.
  PCController::setLayerFileChooser(&HMBrowseChooser::chooseLayerFiles);
  // Its Export... writes a preset package.
  HMAssetMgrDlg::setExportRunner(&HMUndoCmdExportPresetCategory::runInteractive);
  HMAssetMgrDlg::setImportRunner(&HMImportPresetCmd::runForMode);
  // Resize presets from outside are taken in only when they read as the resize module's settings.
  HMImportPresetCmd::setResizeSettingsCheck(&GDController::isResizeSettings);
  // The browse's and the filmstrips' pictures of a photo show its resize settings.
  GDThumbnailStep::install();
  HMDocMgr::sharedInstance();
  Breadcrumb("HMApplication::initialize>");
  InitializeUI();

  // The machine's sleep and wake, from the system bus when there is one.
  auto* sleepWatcher = new HMSleepWatcher(this);
  connect(sleepWatcher, &HMSleepWatcher::willSleep, this, &HMApplication::computerWillSleep);
  connect(sleepWatcher, &HMSleepWatcher::didWake, this, &HMApplication::computerDidWake);
  sleepWatcher->subscribe();

  Breadcrumb("HMApplication setupUI for Main window>");
  fMainWindow = new HMMainWindow();
  connect(this, &ZarvoApplication::fileOpen, fMainWindow, &HMMainWindow::fileOpenSlot);
  int code = fMainWindow->setupUI();
  if (code != 0) {
    LogLaunchFailure(code, __LINE__);
    // No window exists yet: the user learns why from standard error and a box.
    if (code != kQVResultCancelled) HMLaunchFailure::report(QStringLiteral("setupUI"), code, false, 0, nullptr);
  } else {
    HMScreenProfile::handScreenProfileToCore(fMainWindow);
    Breadcrumb("HMApplication initialise QVLumora>");
    initializeLumora();
    if (!fRawTestArgument.isEmpty()) {
      // The raw test is the whole run: once the raw engine is set up, before any window, splash or
      // first start, and the program ends with its status.
      code = RunRawTest();
    } else {
      Breadcrumb("HMApplication posting splash screen event>");
      postEvent(this, new QVAppSplashScreenLaunchingEvent(), Qt::HighEventPriority);
      code = exec();
      Breadcrumb("quit: event loop ended");
      if (fLaunchFailureStatus != 0) code = fLaunchFailureStatus;
    }
  }
  QVCoreImageUtils::finishVulkanProbe();
  HMLaunchServices::shutdownCrashReporting();
  Breadcrumb("quit: run ends");
  return code;
}

void HMApplication::InitializeUI() {
  QVProcessInit();
  QVQtLocale::initialize();
  HMLaunchServices::initializeLogging();
  // The Vulkan check's instance is made on a thread of its own from now on: loading the Vulkan
  // loader and every driver it lists overlaps the rest of this set-up and the main window's form
  // on the other processor. Its answer is still taken where the graphics checks stand. Libraries
  // loaded meanwhile wait behind the drivers' (one loader lock): so it starts after the log's first
  // lines, which load the raw library, and once the image format plug-ins the form's first icon
  // loads anyway are in.
  (void)QImageReader::supportedImageFormats();
  QVCoreImageUtils::startVulkanProbe();
  HMLaunchServices::initializeCrashReporting();
  // The core's message boxes (any thread) are shown by the application from now on.
  ZarvoMessageBox::registerWithCore();
  // One theme for every window: the dialogs and boxes take the main window's dark colours.
  QVWidgetsApplyThemeToApplication();

  qRegisterMetaType<HMUpdateMsg>();
  qRegisterMetaType<HMDocModelMsg>();
  qRegisterMetaType<HMDocMsg>();
  qRegisterMetaType<QVExploreKey>();
  qRegisterMetaType<_QVPointF>();
  qRegisterMetaType<QVBrushMode>("QVBrushMode");

  HMHostConfig* config = HMHostConfig::sharedInstance();
  QVProductRef product = config->productKey() ? QVProductGetProduct(config->productKey(), nullptr) : nullptr;
  CFStringRef source = product ? QVProductGetDisplayName(product) : nullptr;
  CFStringRef hostText = QVQtCF::createString(launchHostText(launchedFromHost()));
  QVLogWithParams(3, source ? source : CFSTR("HMApplication"), 0, CFSTR("Launched %@"), hostText);
  if (hostText) CFRelease(hostText);

  ZarvoFont::setUserSelectedFontPointSizeModifier(HMSettings::sharedInstance()->fontSizeOption());
  ZarvoFont::loadApplicationFonts();

  HMLaunchServices::logScreenInfo();
  HMLaunchServices::initializeLocale(fLanguageFlags, this);
}

bool HMApplication::event(QEvent* event) {
  const QEvent::Type type = event->type();
  if (type == QVAppSplashScreenLaunchingEvent::eventType()) return HandleSplashEvent();
  if (type == QVAppDidFinishLaunchingEvent::eventType()) return HandleDidFinishLaunchingEvent();
  if (type == QVAppOpenFilesEvent::eventType()) return HandleOpenFilesEvent();
  if (type == QVCrashUserInfoEvent::eventType()) {
    HMLaunchServices::saveCrashReportUserInfo(event);
    return false;
  }
  if (type == QVQuitEvent::eventType()) return HandleQuitEvent();
  return ZarvoApplication::event(event);
}

bool HMApplication::HandleSplashEvent() {
  if (!fLaunchTimer.isValid()) {
    if (!fHeartbeat) fHeartbeat = new HMStartupHeartbeat(this);
    Breadcrumb("HMApplication show splash screen begin>");
    const QPoint centre = HMMainWindow::lastMainWindowCenterPoint();
    QScreen* screen = QGuiApplication::screenAt(centre);
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (screen) {
      fSplashScreen = new QVSplashScreen(HMHostConfig::sharedInstance()->productKey());
      fSplashScreen->show();
      fSplashScreen->setGeometry(
          QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, fSplashScreen->size(), screen->geometry()));
      if (fSplashScreen->windowOpacity() == 0.0) fSplashScreen->setWindowOpacity(1.0);
    }
    Breadcrumb("HMApplication show splash screen end>");
    fLaunchTimer.start();
  }
  const qint64 remaining = gMinimumSplashMs.load() - fLaunchTimer.elapsed();
  if (remaining > 0) {
    // The next splash event is posted when the minimum is due, not at once: posted at once, each
    // one posted the next and the loop spun a processor for the whole splash. The loop sleeps and
    // handles other events meanwhile; the timer is precise, so it fires no earlier than asked.
    QTimer::singleShot(std::chrono::milliseconds(remaining), Qt::PreciseTimer, this,
                       [this] { postEvent(this, new QVAppSplashScreenLaunchingEvent(), Qt::HighEventPriority); });
    return true;
  }
  if (fSplashScreen) {
    fSplashScreen->close();
    delete fSplashScreen;
    fSplashScreen = nullptr;
  }
  postEvent(this, new QVAppDidFinishLaunchingEvent(fMainWindow), Qt::HighEventPriority);
  return true;
}

bool HMApplication::HandleDidFinishLaunchingEvent() {
  Breadcrumb("HMApplication did finish launching begin>");
  const Qt::KeyboardModifiers modifiers = gModifierQuery ? gModifierQuery() : QGuiApplication::queryKeyboardModifiers();
  if (unsigned(modifiers) & kResetModifierMask) clearSettings();
  if (fQuitRequested || !fMainWindow) return true;

  fMainWindow->show();
  fMainWindow->bringToFront();
  fMainWindowShown = true;
  ZarvoProgressMgr::sharedInstance();

  const int code = fMainWindow->appDidFinishLaunching(launchedAsSinglePlugin());
  if (code != 0) {
    LogLaunchFailure(code, __LINE__);
    // The window goes: the user learns why from standard error and a box, and the process ends
    // with a status that says it failed (a code that is no exit status, 1).
    if (code != kQVResultCancelled) {
      HMLaunchFailure::report(QStringLiteral("appDidFinishLaunching"), code, true, 0, nullptr);
      fLaunchFailureStatus = code > 0 && code < 256 ? code : 1;
    }
    fMainWindow->close();
    exit(fLaunchFailureStatus);
    Breadcrumb("HMApplication did finish launching end>");
    if (fHeartbeat) fHeartbeat->markLaunchEnd();
    return true;
  }
  // What saves of this user that were killed part-way left (their copies beside the photos,
  // replacement folders) goes now, before anything is opened.
  QVFileMgrRemoveAbandonedWrites();
  postEvent(this, new QVAppOpenFilesEvent(), Qt::NormalEventPriority);
  Breadcrumb("HMApplication did finish launching end>");
  if (fHeartbeat) fHeartbeat->markLaunchEnd();
  return true;
}

int HMApplication::RunRawTest() {
  Breadcrumb("HMApplication raw test>");
  QString folder = fRawTestArgument;
  folder.remove(kRawTestPrefix);
  HMRawImageTester tester(folder, true);
  return tester.parseRawFilesAndReport();
}

bool HMApplication::HandleOpenFilesEvent() {
  QStringList files = fArguments;
  if (!files.isEmpty()) files.removeFirst();
  files.append(QStringLiteral("--firstRun"));
  emit fileOpen(files);
  return true;
}

bool HMApplication::HandleQuitEvent() {
  fQuitRequested = true;
  if (fMainWindowShown && fMainWindow)
    fMainWindow->close();
  else
    exit(0);
  return true;
}
