// The allowed scripts: a list of digests of preset and script text in one private file.
#include "HMExportScriptTrust.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>

#include <mutex>
#include <string>

#include "QVLog.h"
#include "QVQtPathUtils.h"

namespace {
// Remembers allowed scripts as SHA-256 digests in a JSON array, looked up by trusted and extended
// by trust. Both hold this lock over their whole read or read-and-write, since Read takes no lock
// itself; neither may call the other, as the mutex is not recursive.
std::mutex gTrustLock;

QString TrustFile() { return QDir(QVQtPathUtils::getUserAppDataPath().path()).filePath(QStringLiteral("ExportScripts.json")); }

QString Digest(const std::string& presetUuid, const QString& script) {
  QCryptographicHash hash(QCryptographicHash::Sha256);
  hash.addData(QByteArray::fromStdString(presetUuid));
  // The separator keeps id "ab" with script "c" apart from id "a" with script "bc".
  hash.addData(QByteArrayView("\n"));
  hash.addData(script.toUtf8());
  return QString::fromLatin1(hash.result().toHex());
}

// The digests kept (at most 1 MB of them read).
QJsonArray Read() {
  QFile file(TrustFile());
  // A file that cannot be opened reads as an empty list, so no script counts as allowed.
  if (!file.open(QIODevice::ReadOnly)) return QJsonArray();
  return QJsonDocument::fromJson(file.read(1 << 20)).array();
}
}  // namespace

bool HMExportScriptTrust::trusted(const std::string& presetUuid, const QString& script) {
  std::lock_guard<std::mutex> hold(gTrustLock);
  return Read().contains(Digest(presetUuid, script));
}

int HMExportScriptTrust::trust(const std::string& presetUuid, const QString& script) {
  std::lock_guard<std::mutex> hold(gTrustLock);
  QJsonArray digests = Read();
  const QString digest = Digest(presetUuid, script);
  if (digests.contains(digest)) return 0;
  digests.append(digest);
  QDir().mkpath(QFileInfo(TrustFile()).absolutePath());
  QSaveFile file(TrustFile());
  if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(digests).toJson(QJsonDocument::Compact)) < 0) {
    QV_LOG_EVENT(1003);
    return 1003;
  }
  // Set before commit, so the file already has owner-only access when it takes its final name.
  file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  if (!file.commit()) {
    QV_LOG_EVENT(1003);
    return 1003;
  }
  return 0;
}
