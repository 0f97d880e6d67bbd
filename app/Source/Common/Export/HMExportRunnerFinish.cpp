// The runner's per-photo finish action: the preset's script started without a shell, with the
// photo's result in its arguments, waited for at most 30 s, its output in the log.
#include "HMExportRunner.h"

#include <QProcess>

#include "HMExportMgr.h"
#include "QVLog.h"

int HMExportRunner::runScript(HMExportParams2* params, HMExportAction* action, HMExportPhoto* photo,
                              const HMExportResult& result, QFile* logFile) {
  const QStringList line = HMExportMgr::splitCommandLine(action->data1(), photo, params, result);
  if (line.isEmpty() || line.front().isEmpty()) {
    QV_LOG_EVENT(1003);
    return 1003;
  }
  if (HMExportMgr::loggingLevel() >= 1) log(logFile, QStringLiteral("Export: Running script: %1\n").arg(line.join(QLatin1Char(' '))));
  QProcess process;
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.start(line.front(), line.mid(1));
  if (!process.waitForStarted(30000)) {
    log(logFile, QStringLiteral("Export: Could not launch script %1\n").arg(line.front()));
    return 0;
  }
  process.waitForFinished(30000);
  const QByteArray output = process.readAll();
  if (!output.isEmpty()) log(logFile, QStringLiteral("Export Script: %1\n").arg(QString::fromUtf8(output)));
  if (process.exitStatus() == QProcess::CrashExit)
    log(logFile, QStringLiteral("Export: Script may have crashed %1\n").arg(line.front()));
  return 0;
}

