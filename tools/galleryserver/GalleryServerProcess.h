// Test tooling: the gallery service of tools/galleryserver as a process on 127.0.0.1 for one
// test, with its port, the uploads it kept and the requests it recorded.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

namespace galleryserver {

class Process {
 public:
  // Starts the script with the consumer, the seed (JSON text; empty: none) and the approval code;
  // waits for its "listening" line. ok() tells whether it came.
  Process(const QString& script, const QString& consumer, const QByteArray& seed, const QString& code = "246810") {
    if (!fDir.isValid()) return;
    QStringList args{script, QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0"), QStringLiteral("--consumer"),
                     consumer, QStringLiteral("--approve"), code, QStringLiteral("--record"), recordDir()};
    if (!seed.isEmpty()) {
      QFile file(fDir.filePath(QStringLiteral("seed.json")));
      if (!file.open(QIODevice::WriteOnly) || file.write(seed) != seed.size()) return;
      file.close();
      args << QStringLiteral("--seed") << file.fileName();
    }
    fProcess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    fProcess.start(QStringLiteral("python3"), args);
    if (!fProcess.waitForStarted(30000)) return;
    QByteArray seen;
    const QRegularExpression line(QStringLiteral("galleryserver: listening 127\\.0\\.0\\.1:(\\d+)"));
    while (fProcess.state() == QProcess::Running && fProcess.waitForReadyRead(60000)) {
      seen += fProcess.readAllStandardOutput();
      const auto match = line.match(QString::fromUtf8(seen));
      if (match.hasMatch()) {
        fPort = match.captured(1).toInt();
        return;
      }
    }
  }
  ~Process() {
    if (fProcess.state() != QProcess::NotRunning) {
      fProcess.terminate();
      if (!fProcess.waitForFinished(30000)) fProcess.kill();
      fProcess.waitForFinished(30000);
    }
  }
  bool ok() const { return fPort > 0; }
  int port() const { return fPort; }
  QUrl base() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(fPort)); }
  QString recordDir() const { return fDir.filePath(QStringLiteral("record")); }
  // The names of the files kept in a gallery, sorted.
  QStringList uploads(const QString& node) const {
    return QDir(recordDir() + QLatin1Char('/') + node).entryList(QDir::Files, QDir::Name);
  }
  QByteArray upload(const QString& node, const QString& name) const {
    QFile file(recordDir() + QLatin1Char('/') + node + QLatin1Char('/') + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  // Each recorded request: method, path, status, signature.
  QList<QJsonObject> requests() const {
    QList<QJsonObject> out;
    QFile file(recordDir() + QStringLiteral("/requests.jsonl"));
    if (!file.open(QIODevice::ReadOnly)) return out;
    for (const QByteArray& text : file.readAll().split('\n'))
      if (!text.isEmpty()) out.append(QJsonDocument::fromJson(text).object());
    return out;
  }

 private:
  QTemporaryDir fDir;
  QProcess fProcess;
  int fPort = 0;
};

}  // namespace galleryserver
