// qvsettings: reads, writes, dumps, saves and resets the settings store of the running
// edition, each command in a process of its own.
//
//   qvsettings paths [--store|--locale|--shadow|--lock|--config]   (--lock: the running program's
//                                 instance lock; --config: the developer switches' values file)
//   qvsettings dump --json
//   qvsettings get [--as uint64] KEY...
//   qvsettings set KEY VALUE [--as int|uint|int64|uint64|bool|double|string|bytes] [KEY VALUE [--as ...]]...
//                                 (a key the running program keeps in memory gets a warning: the
//                                 program's next settings write puts its own value back)
//   qvsettings put KEY VALUE      (a direct key through the settings object, never synced here:
//                                 it reaches the disk when the application object ends)
//   qvsettings save
//   qvsettings reset
//   qvsettings pref NAME [VALUE] [--save]   (a named accessor of the settings object; --save
//                                            runs a write cycle after setting)
//   qvsettings pref aiAccelerator [auto|cpu|V,D,N]
//   qvsettings pref recentFiles2              (the recent photos' paths, newest first, through
//                                              the user's catalogue)
//   qvsettings credential status|remove NAME
//   qvsettings credential set NAME FILE     (the value from a file; values are never printed)
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <utility>

#include "HMHostConfig.h"
#include "HMSettings.h"
#include "HMSettingsKeys.h"
#include "HMSingleInstance.h"
#include "HMUtils.h"
#include "KTZSettings.h"
#include "PrefCommands.h"
#include "QVConfig.h"
#include "QVFileMgr.h"
#include "QVProduct.h"
#include "QVQtCF.h"
#include "QVQtPathUtils.h"
#include "ZelkToolDisplay.h"

namespace {

// The usage on standard error with code 2 (a usage error), or on standard output with 0 (asked for).
int Usage(FILE* to = stderr) {
  std::fprintf(to,
               "usage: qvsettings paths [--store|--locale|--shadow|--lock|--config] | dump --json | get [--as uint64] KEY... |\n"
               "       set KEY VALUE [--as int|uint|int64|uint64|bool|double|string|bytes|datetime]... | put KEY VALUE |\n"
               "       save | reset | pref NAME [VALUE] [--save] | credential status|remove NAME |\n"
               "       credential set NAME FILE\n");
  return to == stderr ? 2 : 0;
}

void Print(const QString& text) { std::printf("%s\n", text.toUtf8().constData()); }

// The store of the edition without the settings object's first use.
std::unique_ptr<KTZSettings> OpenStore() {
  return std::unique_ptr<KTZSettings>(
      HMUtils::CreateSettingsForProduct(QVQtCF::toQString(HMHostConfig::sharedInstance()->settingsKey())));
}

QString LocalePath() {
  QString product = HMSettings::DefaultMemoryCachePath();
  return product.isEmpty() ? QString() : QFileInfo(QDir::cleanPath(product)).path() + "/locale.plist";
}

// The instance lock the program of this edition holds while it runs.
QString InstanceLockPath() {
  CFStringRef key = HMHostConfig::sharedInstance()->productKey();
  QVProductRef product = key ? QVProductGetProduct(key, nullptr) : nullptr;
  const QString folder = QVQtPathUtils::getFolderPath(kQVFolderRuntime).path();
  if (!product || folder.isEmpty()) return QString();
  return QDir(folder).filePath(HMSingleInstance::instanceKey(QVProductGetName(product), QVProductGetVersion(product)) +
                               ".lock");
}

// Whether the program of this edition runs now: another process holds its instance lock.
bool ProgramRuns() {
  const QString path = InstanceLockPath();
  if (path.isEmpty()) return false;
  const int fd = open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  const bool held = flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  close(fd);
  return held;
}

// The keys the settings object keeps in memory and writes back with every write cycle.
bool ProgramWritesBack(const QString& key) {
  static const QSet<QString> written = [] {
    QSet<QString> keys;
#define QVSETTINGS_WRITTEN_KEY(Type, name, Name, storedKey, def, kind) \
  if ((kind) != HM_RO) keys.insert(QStringLiteral(storedKey));
    HM_SETTINGS_ALL_KEYS(QVSETTINGS_WRITTEN_KEY)
#undef QVSETTINGS_WRITTEN_KEY
    for (const char* extra : {"ShowLegacyBrowseTab", "PerCameraDefaultSettings", "PortraitDefault", "DenoiseAIDefault",
                              "BrowseLastBrowsedPath"})
      keys.insert(QString::fromLatin1(extra));
    return keys;
  }();
  return written.contains(key);
}

bool Typed(const QString& value, const QString& type, QVariant* out) {
  bool ok = true;
  if (type == "string")
    *out = value;
  else if (type == "int")
    *out = value.toInt(&ok);
  else if (type == "uint")
    *out = value.toUInt(&ok);
  else if (type == "int64")
    *out = value.toLongLong(&ok);
  else if (type == "uint64")
    *out = value.toULongLong(&ok);
  else if (type == "double")
    *out = value.toDouble(&ok);
  else if (type == "bool") {
    ok = value == "true" || value == "false" || value == "1" || value == "0";
    *out = value == "true" || value == "1";
  } else if (type == "bytes") {
    *out = value.toUtf8();
  } else if (type == "datetime") {
    // ISO 8601 ("2026-03-14T09:05:00"), local time unless it names a zone.
    const QDateTime when = QDateTime::fromString(value, Qt::ISODate);
    ok = when.isValid();
    *out = when;
  } else {
    return false;
  }
  return ok;
}

// Every key on disk as the file holds it. QSettings shares one cache per file within a
// process, so a copy of the file is read.
QJsonObject Dump(const QString& file) {
  QTemporaryDir folder;
  QString copy = folder.path() + "/store.conf";
  QFile::copy(file, copy);
  QSettings disk(copy, QSettings::IniFormat);
  QJsonObject keys;
  QStringList all = disk.allKeys();
  all.sort();
  for (const QString& key : all) {
    QVariant value = disk.value(key);
    QJsonObject entry;
    entry.insert("type", QString::fromUtf8(value.typeName()));
    if (key == "SmugMugAuth")
      entry.insert("value", "(masked)");
    else if (value.typeId() == QMetaType::QByteArray)
      entry.insert("value", QString::fromLatin1(value.toByteArray().toBase64()));
    else if (value.typeId() == QMetaType::QStringList)
      entry.insert("value", value.toStringList().join('\n'));
    else
      entry.insert("value", value.toString());
    keys.insert(key, entry);
  }
  return keys;
}

}  // namespace

int main(int argc, char** argv) {
  if (zelktools::AsksForHelp(argc, argv)) return Usage(stdout);
  QCoreApplication app(argc, argv);
  QStringList args = app.arguments().mid(1);
  if (args.isEmpty()) return Usage();
  int configured = HMHostConfig::sharedInstance()->initialize();
  if (configured != 0) {
    std::fprintf(stderr, "qvsettings: the edition descriptor gives %d\n", configured);
    return 1;
  }
  QString command = args.takeFirst();

  if (command == "paths") {
    std::unique_ptr<KTZSettings> store = OpenStore();
    if (args.isEmpty() || args.first() == "--store") Print(store ? store->fileName() : QString());
    if (args.isEmpty() || args.first() == "--locale") Print(LocalePath());
    if (args.isEmpty() || args.first() == "--shadow")
      Print(store ? QVQtPathUtils::getFolderPath(kQVFolderApplicationSupport).path() + "/" +
                        QFileInfo(store->fileName()).fileName()
                  : QString());
    if (!args.isEmpty() && args.first() == "--lock") Print(InstanceLockPath());
    if (!args.isEmpty() && args.first() == "--config") {
      QVConfig::sharedInstance()->initialize(QVQtCF::toQString(HMHostConfig::sharedInstance()->productKey()));
      Print(QVConfig::sharedInstance()->valuesPath());
    }
    return 0;
  }
  if (command == "dump") {
    HMSettings* settings = HMSettings::sharedInstance();
    if (!settings->store()) return 1;
    settings->store()->sync();
    Print(QString::fromUtf8(QJsonDocument(Dump(settings->store()->fileName())).toJson(QJsonDocument::Indented)));
    return 0;
  }
  if (command == "get") {
    bool asUInt64 = false;
    if (args.size() >= 2 && args.first() == "--as") {
      if (args.at(1) != "uint64") return Usage();
      asUInt64 = true;
      args = args.mid(2);
    }
    if (args.isEmpty()) return Usage();
    std::unique_ptr<KTZSettings> store = OpenStore();
    if (!store) return 1;
    for (const QString& key : args) {
      if (!store->contains(key)) {
        Print("(absent)");
        continue;
      }
      QVariant value = store->value(key);
      if (asUInt64)
        Print(QString::number(KTZSettings::UInt64(value)));
      else if (value.typeId() == QMetaType::QByteArray)
        Print(QString::fromLatin1(value.toByteArray().toBase64()));
      else
        Print(value.toString());
    }
    return 0;
  }
  if (command == "set") {
    // One or more KEY VALUE [--as TYPE] groups, written in one store sync.
    QList<std::pair<QString, QVariant>> values;
    for (qsizetype i = 0; i < args.size();) {
      if (i + 1 >= args.size()) return Usage();
      const QString key = args.at(i);
      const QString text = args.at(i + 1);
      i += 2;
      QString type = QStringLiteral("string");
      if (i < args.size() && args.at(i) == "--as") {
        if (i + 1 >= args.size()) return Usage();
        type = args.at(i + 1);
        i += 2;
      }
      QVariant value;
      if (key.isEmpty() || key.startsWith(QLatin1String("--")) || !Typed(text, type, &value)) return Usage();
      values.append({key, value});
    }
    if (values.isEmpty()) return Usage();
    std::unique_ptr<KTZSettings> store = OpenStore();
    if (!store) return 1;
    for (const auto& [key, value] : values) store->setValue(key, value);
    store->sync();
    const bool runs = ProgramRuns();
    for (const auto& [key, value] : values)
      if (runs && ProgramWritesBack(key))
        std::fprintf(stderr,
                     "qvsettings: %s is kept in memory by the running program; its next settings write puts its own "
                     "value back\n",
                     key.toUtf8().constData());
    return 0;
  }
  if (command == "put") {
    if (args.size() != 2) return Usage();
    HMSettings::sharedInstance()->setDirectValue(args.at(0), args.at(1));
    return 0;
  }
  if (command == "pref") {
    int code = RunPrefCommand(args);
    return code == 2 ? Usage() : code;
  }
  if (command == "credential") {
    int code = RunCredentialCommand(args);
    return code == 2 ? Usage() : code;
  }
  if (command == "save") return HMSettings::sharedInstance()->saveToDisk() == 0 ? 0 : 1;
  if (command == "reset") {
    HMSettings* settings = HMSettings::sharedInstance();
    settings->reset();
    if (settings->store()) settings->store()->sync();
    return 0;
  }
  return Usage();
}
