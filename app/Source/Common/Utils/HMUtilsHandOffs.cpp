// Hand-offs to the desktop and to host applications: revealing a file in the file manager,
// opening the log, writing plain text to the log, the photo-library helper and the end of a host
// application's job.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QUrl>

#include "HMHostConfig.h"
#include "HMSettings.h"
#include "HMUtils.h"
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
      QCoreApplication::quit();
      return;
    }
    if (const HMUtils::MainWindowHooks& hooks = MainWindowHooksStore(); hooks.minimize) hooks.minimize();
  });
}

void HMUtils::setApplePhotosHelperEnabled(bool enabled) {
  // No login-item service exists on this system: the helper can be neither started nor stopped.
  const QString application = QVQtCF::toQString(HMHostConfig::sharedInstance()->productKey());
  QVLogQString(QStringLiteral("Failed to %1 Apple Photos Helper - appID: %2, helperID: %3")
                   .arg(enabled ? QStringLiteral("start") : QStringLiteral("stop"), application,
                        application + QStringLiteral(".helper")));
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
