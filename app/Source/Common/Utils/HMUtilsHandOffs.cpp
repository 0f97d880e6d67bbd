// Hand-offs to the desktop and to host applications: revealing a file in the file manager,
// opening the log, writing plain text to the log, the photo-library helper and the end of a host
// application's job.
#include <QCoreApplication>
#include <QDir>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QUrl>

#include <signal.h>

#include "HMHostConfig.h"
#include "HMSettings.h"
#include "HMUtils.h"
#include "QVFileMgr.h"
#include "QVLog.h"
#include "QVProcess.h"
#include "QVProduct.h"
#include "QVQtCF.h"
#include "QVSystem.h"

namespace {

// How long a host's job's end waits before the window is minimised or the application quits.
constexpr int kHandOffsConduitDelayMs = 250;
// How long the file manager is given to answer.
constexpr int kHandOffsFileManagerTimeoutMs = 5000;

// Whether the desktop's file manager showed the item: one call on the session bus, the item's
// file URI as data (never as text the manager parses as an option).
bool HandOffsShowItem(const QString& path) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return false;
  QDBusMessage call = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
      QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
  call << QStringList{QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded)} << QString();
  const QDBusMessage reply = bus.call(call, QDBus::Block, kHandOffsFileManagerTimeoutMs);
  return reply.type() == QDBusMessage::ReplyMessage;
}

}  // namespace

void HMUtils::showInFileBrowser(const QList<QVQtPath>& paths) {
  if (paths.isEmpty() || paths.front().path().isEmpty()) return;
  const QString path = QFileInfo(paths.front().path()).absoluteFilePath();
  if (HandOffsShowItem(path)) return;
  // No file manager on the bus: the folder that holds the file opens (xdg-open, without a shell,
  // its URL as one argument).
  const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
  QVQtCF::Ref<CFURLRef> url(CFURLCreateFromFileSystemRepresentation(
      nullptr, reinterpret_cast<const UInt8*>(folder.constData()), CFIndex(folder.size()), true));
  QV_LOG_EVENT(QVUtilsLaunchFileBrowserAtLocation(url.get()));
}

int HMUtils::openLog() {
  CFStringRef key = HMHostConfig::sharedInstance()->productKey();
  QVProductRef product = key ? QVProductGetProduct(key, nullptr) : nullptr;
  CFURLRef logURL = nullptr;
  const int code = QVProductGetLogFilePathCopy(product, &logURL);
  if (code != 0) return code;
  QVQtCF::Ref<CFURLRef> held(logURL);
  // The log is opened as the file it is: a URL made from its path has no host part to remove.
  QVQtCF::Ref<CFStringRef> logPath(CFURLCopyFileSystemPath(logURL, kCFURLPOSIXPathStyle));
  const QUrl url = QUrl::fromLocalFile(QVQtCF::toQString(logPath.get()));
  return QDesktopServices::openUrl(url) ? 0 : -1;
}

int HMUtils::QVLogQString(const QString& text) {
  QVQtCF::Ref<CFStringRef> line(QVQtCF::createString(text));
  QVLogNoArgs(line.get());
  return 0;
}

namespace {
HMUtils::MainWindowHooks& MainWindowHooksStore() {
  static HMUtils::MainWindowHooks hooks;
  return hooks;
}
}  // namespace

void HMUtils::setMainWindowHooks(MainWindowHooks hooks) { MainWindowHooksStore() = std::move(hooks); }

QWidget* HMUtils::mainHostWindow() {
  const MainWindowHooks& hooks = MainWindowHooksStore();
  return hooks.hostWindow ? hooks.hostWindow() : nullptr;
}

KTZHost* HMUtils::mainHost() {
  const MainWindowHooks& hooks = MainWindowHooksStore();
  return hooks.host ? hooks.host() : nullptr;
}

bool HMUtils::mainWindowVerifyWithUser() {
  const MainWindowHooks& hooks = MainWindowHooksStore();
  return hooks.verifyWithUser ? hooks.verifyWithUser() : true;
}

void HMUtils::conduitQuitOrHideApp() {
  const bool leaveOpen = HMSettings::sharedInstance()->leaveOpenAfterConduitCompletes();
  QTimer::singleShot(kHandOffsConduitDelayMs, QCoreApplication::instance(), [leaveOpen] {
    if (!leaveOpen) {
      HMUtils::extraLoggingForStartupCrash(QStringLiteral("quit: the hand-off ended"));
      QCoreApplication::quit();
      return;
    }
    if (const HMUtils::MainWindowHooks& hooks = MainWindowHooksStore(); hooks.minimize) hooks.minimize();
  });
}

namespace {

QVProductRef HandOffsProduct() {
  CFStringRef key = HMHostConfig::sharedInstance()->productKey();
  return key ? QVProductGetProductNamed(key) : nullptr;
}

// A path as one argument of a desktop entry's Exec key: quoted, with the characters the quoting
// reserves escaped, then the string escapes of the file applied (a backslash doubled) and every
// "%" doubled, so that no field code is read into it.
QString DesktopEntryArgument(const QString& path) {
  QString quoted;
  for (const QChar c : path) {
    if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
      quoted += QLatin1Char('\\');
    quoted += c;
  }
  quoted.replace(QLatin1String("\\"), QLatin1String("\\\\"));
  quoted.replace(QLatin1Char('%'), QLatin1String("%%"));
  return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// The helper this process started (0: none).
int32_t gStartedHelper = 0;

}  // namespace

QString HMUtils::applePhotosHelperPath() {
  return QCoreApplication::applicationDirPath() + QStringLiteral("/ZelkHelper");
}

QString HMUtils::applePhotosHelperEntryPath() {
  QVProductRef product = HandOffsProduct();
  CFURLRef config = nullptr;
  if (!product || QVFileMgrGetFolderPathCopy(nullptr, kQVFolderConfigHome, nullptr, &config) != 0 || !config) return {};
  QVQtCF::Ref<CFStringRef> folder(CFURLCopyFileSystemPath(config, kCFURLPOSIXPathStyle));
  CFRelease(config);
  return QVQtCF::toQString(folder.get()) + QStringLiteral("/autostart/") +
         QVQtCF::toQString(QVProductGetHelperServiceName(product)) + QStringLiteral(".desktop");
}

void HMUtils::setApplePhotosHelperEnabled(bool enabled) {
  QVProductRef product = HandOffsProduct();
  const QString entry = applePhotosHelperEntryPath();
  const QString helper = applePhotosHelperPath();
  bool done = product && !entry.isEmpty();
  if (done && enabled) {
    QDir().mkpath(QFileInfo(entry).absolutePath());
    const QString text = QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=%2\nNoDisplay=true\n"
                                        "X-GNOME-Autostart-enabled=true\n")
                             .arg(QVQtCF::toQString(QVProductGetHelperServiceDisplayName(product)),
                                  DesktopEntryArgument(helper));
    QVQtCF::Ref<CFDataRef> bytes(QVQtCF::createData(text.toUtf8()));
    done = QVFileMgrWritePrivateFileContentsPathUTF8(bytes.get(), QFile::encodeName(entry).constData()) == 0;
    // Started now unless a helper of the product runs already.
    uint16_t port = 0;
    int32_t pid = 0;
    QVProductReadHelperServerData(product, &port, &pid);
    if (done && (pid <= 0 || QVProcessHasEnded(pid))) {
      QVQtCF::Ref<CFStringRef> path(QVQtCF::createString(helper));
      QVQtCF::Ref<CFURLRef> url(CFURLCreateWithFileSystemPath(nullptr, path.get(), kCFURLPOSIXPathStyle, false));
      int32_t started = 0;
      done = QVProcessLaunchApplication2(url.get(), nullptr, kQVProcessLaunchAsync | kQVProcessLaunchNewInstance,
                                         &started) == 0;
      if (done) gStartedHelper = started;
    }
  } else if (done) {
    done = !QFile::exists(entry) || QFile::remove(entry);
    if (gStartedHelper > 0 && !QVProcessHasEnded(gStartedHelper)) ::kill(gStartedHelper, SIGTERM);
    gStartedHelper = 0;
  }
  const QString application = QVQtCF::toQString(HMHostConfig::sharedInstance()->productKey());
  QVLogQString(QStringLiteral("%1 Apple Photos Helper - appID: %2, helperID: %3")
                   .arg(QLatin1String(done ? (enabled ? "Enabled" : "Disabled")
                                           : (enabled ? "Failed to start" : "Failed to stop")),
                        application, product ? QVQtCF::toQString(QVProductGetHelperServiceName(product)) : QString()));
}

int HMUtils::bringLightroomToFront() { return 0; }

int HMUtils::validateApplePhotosHelper(__QVProduct* product) {
  uint16_t port = 0;
  int32_t pid = 0;
  CFStringRef version = nullptr;
  // A helper that never published its data has no version either.
  QVProductReadHelperServerDataCopy2(product, &port, &pid, &version);
  QVQtCF::Ref<CFStringRef> held(version);
  const QString published = version ? QVQtCF::toQString(version) : QString();
  const QString ours = QVQtCF::toQString(QVProcessGetAppVersion());
  if (published.isEmpty() || published != ours) setApplePhotosHelperEnabled(false);
  return 0;
}
