// The runner's per-photo finish action: the preset's script started without a shell, with the
// photo's result in its arguments, waited for at most 30 s, the first 64 KB of its output in the log.
#include "HMExportRunner.h"

#include <QElapsedTimer>
#include <QProcess>

#include <algorithm>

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
  // The output is read as it comes, at most 30 s: its first 64 KB are logged, the rest counted,
  // so a script that floods its output fills no memory. A script still running is left to run.
  constexpr qint64 kKept = 64 * 1024;
  QByteArray output;
  qint64 dropped = 0;
  QElapsedTimer clock;
  clock.start();
  auto take = [&] {
    const QByteArray chunk = process.readAll();
    const qint64 room = std::max<qint64>(0, kKept - output.size());
    output += chunk.left(room);
    dropped += std::max<qint64>(0, chunk.size() - room);
  };
  while (process.state() != QProcess::NotRunning && clock.elapsed() < 30000) {
    process.waitForReadyRead(int(std::max<qint64>(1, 30000 - clock.elapsed())));
    take();
  }
  take();
  if (!output.isEmpty()) log(logFile, QStringLiteral("Export Script: %1\n").arg(QString::fromUtf8(output)));
  if (dropped > 0) log(logFile, QStringLiteral("Export: %1 more bytes of the script's output were not logged.\n").arg(dropped));
  if (process.exitStatus() == QProcess::CrashExit)
    log(logFile, QStringLiteral("Export: Script may have crashed %1\n").arg(line.front()));
  return 0;
}

