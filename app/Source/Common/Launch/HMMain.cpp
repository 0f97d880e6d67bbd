// The entry function of the program, in the order the process needs its services.
#include "HMMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <cstdio>
#include <cstring>

#include "BLPlugin.h"
#include "BRHDRPlugin.h"
#include "HMPluginWizard.h"
#include "GDPlugin.h"
#include "BRPlugin.h"
#include "HMShareServices.h"
#include "HMWatermarkPlugin.h"
#include "PCPlugin.h"
#include "HMApplication.h"
#include "HMEditModuleParts.h"
#include "HMHostConfig.h"
#include "HMLaunchFailure.h"
#include "HMLaunchServices.h"
#include "HMSingleInstance.h"
#include "HMUtils.h"
#include "KTZSettings.h"
#include "QVAccelerate.h"
#include "QVConfig.h"
#include "QVGraphicsCheckProcess.h"
#include "QVLog.h"
#include "QVProcess.h"
#include "QVQtCF.h"
#include "QVQtPathUtils.h"
#include "QVQtSysInfo.h"

namespace {

void (*gMainStepObserver)(const char*) = nullptr;

void MainStep(const char* step) {
  if (gMainStepObserver) gMainStepObserver(step);
}

const char kRefusedLine[] = "canRunApplication> nope. another instance of the app is currently running.";

QStringList ArgumentStrings(CFArrayRef arguments) {
  QStringList list;
  const CFIndex count = arguments ? CFArrayGetCount(arguments) : 0;
  for (CFIndex i = 0; i < count; ++i) list.append(QVQtCF::toQString(CFArrayGetValueAtIndex(arguments, i)));
  return list;
}

// The single-instance test: true when this process is to run the application; otherwise
// *outCode is the exit code.
bool MainMayRun(CFStringRef productKey, int* outCode) {
  CFMutableArrayRef arguments = QVProcessGetCmdLineCopy();
  bool run = true;
  if (!QVProcessGetSandboxed()) {
    gSingleInstance = new HMSingleInstance(QVQtSysInfo::isMacPlatform() ? kTcpTest : kMutexTest);
    if (gSingleInstance->isAppRunning(productKey, arguments)) {
      run = false;
      if (gSingleInstance->delivered()) {
        std::printf("%s\n", kRefusedLine);
        std::fflush(stdout);
        QVLogUTF8("%s\n", kRefusedLine);
        *outCode = 0;
      } else {
        CFArrayRef forward = HMSingleInstance::createForwardArguments(arguments);
        const QString line =
            HMMainNotDeliveredLine(HMHostConfig::sharedInstance()->productName(), ArgumentStrings(forward));
        CFRelease(forward);
        std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
        QVLogUTF8("%s\n", line.toUtf8().constData());
        *outCode = 1;
      }
    }
  }
  if (arguments) CFRelease(arguments);
  return run;
}

}  // namespace

void HMMainSetStepObserver(void (*observer)(const char* step)) { gMainStepObserver = observer; }

bool HMMainHighDpiEnabled(int argc, char** argv) {
  if (argc < 2) return true;
  for (int i = 0; i < argc; ++i)
    if (argv[i] && QString::fromUtf8(argv[i]) == QLatin1String("--disable-highdpi")) return false;
  return true;
}

QString HMMainNotDeliveredLine(const QString& productName, const QStringList& arguments) {
  return QStringLiteral("another instance of %1 is running but did not answer; not opened: %2")
      .arg(productName, arguments.join(QLatin1Char(' ')));
}

QString HMMainSystemStorePath(const QString& productName) {
  const QString name = QStringLiteral("Zelk/") + productName + QStringLiteral(".conf");
  QStringList folders;
  const QString home = qEnvironmentVariable("ZELK_HOME");
  if (!home.isEmpty()) {
    folders << home + QStringLiteral("/usr/share");
  } else {
    for (const QString& folder : qEnvironmentVariable("XDG_DATA_DIRS").split(QLatin1Char(':'), Qt::SkipEmptyParts))
      if (QDir::isAbsolutePath(folder)) folders << folder;
    if (folders.isEmpty()) folders << QStringLiteral("/usr/local/share") << QStringLiteral("/usr/share");
  }
  for (const QString& folder : folders) {
    const QString path = QDir(folder).filePath(name);
    if (QFileInfo(path).isFile()) return path;
  }
  return QString();
}

QString HMMainOwnFactoryContent() {
  const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
  if (program.isEmpty()) return QString();
  const QString folder = QFileInfo(program).path();
  return QFileInfo(folder + QStringLiteral("/Samples")).isDir() ? folder : QString();
}

void HMApplication::setFactoryContentLocation() {
  const QString product = HMHostConfig::sharedInstance()->productName();
  // A program run where it was built keeps its content beside it (the build makes its "Samples"
  // folder there); a store that names the factory content wins.
  const QString own = HMMainOwnFactoryContent();
  if (!own.isEmpty()) QVQtPathUtils::setFactoryContentLocation(QVQtPath(own, true));
  // The user's store first, then the machine-wide one, whose value wins. The user's is only read
  // where its file exists: opening a store makes its folder, and a start makes nothing of its own
  // in the user's configuration folder.
  const QString userStore = KTZSettings::StoreFolder() + QStringLiteral("/Zelk/") + product + QStringLiteral(".ini");
  if (QFileInfo::exists(userStore)) {
    KTZSettings store(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Zelk"), product);
    for (const QString& key : store.allKeys())
      if (key == QLatin1String("FactoryContent"))
        QVQtPathUtils::setFactoryContentLocation(QVQtPath(store.value(key, QVariant()).toString(), true));
  }
  const QString systemPath = HMMainSystemStorePath(product);
  if (systemPath.isEmpty()) return;
  QSettings system(systemPath, QSettings::IniFormat);
  for (const QString& key : system.allKeys()) {
    if (key != QLatin1String("FactoryContent")) continue;
    const QString value = system.value(key).toString();
    qDebug() << "Factory Content path is" << value;
    QVQtPathUtils::setFactoryContentLocation(QVQtPath(value, true));
  }
}

// Whether the program was started for the command-line raw test ("--rawtest=FOLDER").
static bool HMMainRawTestRequested(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (argv[i] && std::strncmp(argv[i], "--rawtest=", 10) == 0) return true;
  return false;
}

int HMMain(int argc, char** argv) {
  // Before the first thread: the browse's dozens of threads share one arena per processor.
  QVProcessLimitMallocArenas();
  MainStep("QVAccelerateInit");
  QVAccelerateInit();
  MainStep("installCrashHandler");
  HMLaunchServices::installCrashHandler();
  if (QVQtSysInfo::isMacPlatform()) QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings, true);
  // The raw test shows no window: it runs on the offscreen platform, with or without a display.
  if (HMMainRawTestRequested(argc, argv) && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  MainStep("configureDisplay");
  HMLaunchServices::configureDisplay(HMMainHighDpiEnabled(argc, argv));

  MainStep("HMHostConfig");
  HMHostConfig* config = HMHostConfig::sharedInstance();
  const int editionCode = config->initialize();
  MainStep("setFactoryContentLocation");
  HMApplication::setFactoryContentLocation();
  MainStep("QVConfig");
  QVConfig::sharedInstance()->initialize(QVQtCF::toQString(config->productKey()));
  HMEditModuleParts::install();
  // The share menu's services of this system.
  HMShareServices::install();
  BLPlugin::registerBuiltInModule();
  BRHDRPlugin::registerBuiltInModule();

  int code = editionCode;
  if (editionCode != 0) HMLaunchFailure::report(QStringLiteral("HMHostConfig"), editionCode, true, argc, argv);
  if (editionCode == 0) {
    MainStep("singleInstance");
    if (MainMayRun(config->productKey(), &code)) {
      MainStep("run");
      // The graphics checks' program starts now: its own start and drivers run beside this
      // process's libraries and window; the checks take its answers where they stand.
      (void)QVGraphicsCheckProcess::start();
      HMApplication application(argc, argv);
      BRPlugin::registerBuiltInModule();
      PCPlugin::registerBuiltInModule();
      GDPlugin::registerBuiltInModule();
      HMWatermarkPlugin::registerBuiltInModule();
      // The HDR module tidies up after the module wizard's host-driven batches.
      QObject::connect(HMPluginWizard::sharedInstance(), &HMPluginWizard::pluginWizardComplete,
                       BRHDRPlugin::sharedInstance(), &BRHDRPlugin::pluginWizardCompleteSlot);
      code = application.run();
    }
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("quit: application ended"));
  }
  if (gSingleInstance) {
    delete gSingleInstance;
    gSingleInstance = nullptr;
  }
  MainStep("QVAccelerateShutdown");
  QVAccelerateShutdown();
  return code;
}
