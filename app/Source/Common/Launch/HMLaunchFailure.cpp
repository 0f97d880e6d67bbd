// The report of a launch abandoned before a window exists.
#include "HMLaunchFailure.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>
#include <memory>

#include "HMHostConfig.h"
#include "QVFileMgr.h"
#include "QVLog.h"
#include "QVQtPathUtils.h"
#include "ZarvoMessageBox.h"

namespace {

// Whether a file can be made inside folder (a real attempt: permissions alone do not tell for
// every user and file system).
bool LaunchFailureCanWriteInto(const QString& folder) {
  // QTemporaryFile replaces the XXXXXX with a unique suffix, so no existing file is touched, and
  // deletes the file when probe goes out of scope.
  QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".write-probe-XXXXXX")));
  return probe.open();
}

}  // namespace

QString HMLaunchFailure::unwritableFolder() {
  // The order matters when several folders fail, since the first failing one is the one reported.
  const int kinds[] = {kQVFolderConfigHome, kQVFolderApplicationSupport, kQVFolderSharedApplicationSupport,
                       kQVFolderRuntime, kQVFolderTemporary};
  for (int kind : kinds) {
    QString folder = QVQtPathUtils::getFolderPath(kind).path();
    // An empty or relative path is passed over, not reported as unwritable.
    if (folder.isEmpty() || !QDir::isAbsolutePath(folder)) continue;
    // The nearest existing ancestor decides whether a missing folder can be made.
    while (!QFileInfo(folder).exists()) {
      // If /home/user/.config/app and /home/user/.config are both missing, the climb ends at
      // /home/user, and that folder is tested.
      const QString parent = QFileInfo(folder).path();
      // The root is its own parent; without this check the loop would not end there.
      if (parent == folder) break;
      folder = parent;
    }
    // A path that exists but is a plain file fails too, as nothing can be created below it;
    // testing isDir() first avoids a pointless probe.
    if (!QFileInfo(folder).isDir() || !LaunchFailureCanWriteInto(folder)) return folder;
  }
  return QString();
}

QString HMLaunchFailure::line(const QString& productName, const QString& step, int code, const QString& folder) {
  QString text = QStringLiteral("%1 cannot start: %2 failed with code %3").arg(productName, step).arg(code);
  if (!folder.isEmpty()) text += QStringLiteral("; %1 is not writable").arg(folder);
  return text;
}

QString HMLaunchFailure::boxText(const QString& productName, const QString& step, int code, const QString& folder) {
  if (!folder.isEmpty()) return QStringLiteral("%1 cannot start: %2 is not writable").arg(productName, folder);
  return QStringLiteral("%1 cannot start: %2 failed with code %3").arg(productName, step).arg(code);
}

bool HMLaunchFailure::boxCanBeSeen() {
  // The responder is asked about before the platform, so a test on the offscreen platform can
  // still exercise the box.
  if (ZarvoMessageBox::hasResponder()) return true;
  const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
  // Comparing only the start of the name also covers a platform followed by options after a colon.
  if (platform.startsWith(QLatin1String("offscreen")) || platform.startsWith(QLatin1String("minimal"))) return false;
  return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

void HMLaunchFailure::report(const QString& step, int code, bool stepShowsNothing, int argc, char** argv) {
  HMHostConfig* edition = HMHostConfig::sharedInstance();
  QString product = edition->productName();
  if (product.isEmpty()) product = QStringLiteral("Vintrel");
  const QString folder = unwritableFolder();
  const QByteArray text = line(product, step, code, folder).toLocal8Bit();
  std::fprintf(stderr, "%s\n", text.constData());
  std::fflush(stderr);
  QVLogUTF8("%s\n", text.constData());
  // The line has already gone to standard error and the log, so this return and the one below skip
  // only the box.
  if (!boxCanBeSeen() || (folder.isEmpty() && !stepShowsNothing)) return;
  std::unique_ptr<QApplication> own;
  // The cast fails both when there is no application object and when there is one of another
  // class. The next line tells the two apart, because Qt allows only one application object at a
  // time.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
    if (QCoreApplication::instance()) return;  // not a widget application: no box
    // QApplication keeps a reference to argc, which as a parameter outlives own; own in turn lasts
    // until the modal box below has been closed.
    own = std::make_unique<QApplication>(argc, argv);
  }
  ZarvoMessageBox::critical(nullptr, product, boxText(product, step, code, folder));
}
