// Ejecting a removable volume through the disk service tool.
#include "HMVolumeEject.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>

#include "QVLog.h"
#include "QVQtPathUtils.h"

namespace {

// Checks that a mount root may be taken out, then runs the disk tool twice on one QProcess, first
// to unmount and then to power off. eject queues both argument lists in fPending and runNext
// starts the first; the handler for the process's end starts the next or closes the run. A set
// fProcess marks a run under way, so a second eject is refused until it is cleared.
const QString kTool = QStringLiteral("udisksctl");

}  // namespace

HMVolumeEject::HMVolumeEject(QObject* parent) : QObject(parent) {}

QList<QStringList> HMVolumeEject::commandsFor(const QString& device) {
  return {{QStringLiteral("unmount"), QStringLiteral("-b"), device},
          {QStringLiteral("power-off"), QStringLiteral("-b"), device}};
}

bool HMVolumeEject::mayEject(const QVQtPath& root) {
  const QString clean = QDir::cleanPath(root.path());
  if (clean.isEmpty() || clean == QStringLiteral("/")) return false;
  if (!QVQtPathUtils::isRemovable(root)) return false;
  // Devices are compared, not paths, so the home folder protects its volume wherever that is
  // mounted.
  const QString device = QVQtPathUtils::volumeDevice(root);
  if (device.isEmpty()) return false;
  // Never the device the user's files or the program's catalogue live on.
  for (const QString& kept : {QVQtPathUtils::homeFolder(), QVQtPathUtils::getUserAppDataPath().path()})
    if (!kept.isEmpty() && QVQtPathUtils::volumeDevice(QVQtPath(kept)) == device) return false;
  return true;
}

int HMVolumeEject::eject(const QVQtPath& root) {
  if (fProcess) return 1014;
  if (!mayEject(root)) {
    QVLogUTF8("HMVolumeEject: %s is not a removable volume that may be taken out.\n", qUtf8Printable(root.path()));
    return 1005;
  }
  const QString tool = QStandardPaths::findExecutable(kTool);
  if (tool.isEmpty()) {
    QVLogUTF8("HMVolumeEject: udisksctl is not installed; the volume stays mounted.\n");
    return 1025;
  }
  fRoot = root.path();
  fPending = commandsFor(QVQtPathUtils::volumeDevice(root));
  fProcess = new QProcess(this);
  fProcess->setProgram(tool);
  fProcess->setProcessChannelMode(QProcess::MergedChannels);
  connect(fProcess, &QProcess::finished, this, [this](int code, QProcess::ExitStatus status) {
    // A crash leaves no usable exit code, so it counts as 1001. Any failure drops the queued
    // steps: no power-off follows a failed unmount.
    const int rc = status == QProcess::NormalExit ? code : 1001;
    if (rc != 0) {
      QVLogUTF8("HMVolumeEject: udisksctl %s failed (%d): %s\n", qUtf8Printable(fProcess->arguments().join(' ')), rc,
                fProcess->readAll().constData());
      fPending.clear();
    }
    if (rc != 0 || fPending.isEmpty()) {
      // Deleted later because this runs inside the process's own signal, and cleared before
      // finished so a slot may call eject again.
      fProcess->deleteLater();
      fProcess = nullptr;
      emit finished(fRoot, rc);
      return;
    }
    runNext();
  });
  connect(fProcess, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
    // A crash also raises the process's finished signal and is handled there; a failed start does
    // not, so the run ends here.
    if (error != QProcess::FailedToStart) return;
    fPending.clear();
    fProcess->deleteLater();
    fProcess = nullptr;
    emit finished(fRoot, 1001);
  });
  runNext();
  return 0;
}

void HMVolumeEject::runNext() {
  // An argument list, never a shell line: the device name is passed as it is.
  fProcess->setArguments(fPending.takeFirst());
  fProcess->start();
}
