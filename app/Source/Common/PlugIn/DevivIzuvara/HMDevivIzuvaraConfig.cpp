// The sync service's configuration: its record kept in the product's data folder, written only
// when it changed, and the sync values of the settings.
#include "HMDevivIzuvaraConfig.h"

#include <QApplication>
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QMessageBox>
#include <QSysInfo>
#include <QUuid>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "HMCacheVolumes.h"
#include "HMHostConfig.h"
#include "HMSettings.h"
#include "HMUtils.h"
#include "IHMMainWindow.h"
#include "KTZHost.h"
#include "KTZHostTypes.h"
#include "QVCoreTypes.h"
#include "QVLog.h"
#include "QVQtPathUtils.h"
#include "QVStandInJournal.h"
#include "ZarvoMessageBox.h"

namespace {

// Holds the sync service's record on one shared object and mirrors it to a JSON file. The start
// has to come first: it works out the paths, reads the file, makes a missing name or GUID and
// saves if it made one. From then on a changed client name or image size is written at once. Until
// then the settings path is empty, which those two setters take as the sign to change memory only.
// The pair, first-run and last-check values are not in the record: they go straight to HMSettings.
QString gSyncConfigProductKey;
// A record larger than this is not the service's: it is left unread.
constexpr qint64 kMaxSyncSettingsBytes = 1 << 20;

// Falls back to the general application data folder when the product has none of its own, so the
// result is empty only if both are.
QString SyncDataFolder() {
  QString folder = QVQtPathUtils::getUserAppDataPathForProduct(HMHostConfig::sharedInstance()->mProduct).path();
  if (folder.isEmpty()) folder = QVQtPathUtils::getUserAppDataPath().path();
  return folder;
}

void SaveSyncSettings() {
  if (HMSettings* settings = HMSettings::sharedInstance()) settings->saveToDisk();
}

}  // namespace

HMDevivIzuvaraConfig* HMDevivIzuvaraConfig::sharedInstance() {
  // Built on the first call and kept until the program ends; callers must not delete the pointer.
  static HMDevivIzuvaraConfig config;
  return &config;
}

int HMDevivIzuvaraConfig::initialize(const QString& productKey) {
  // Stored before the forced result is looked at, so a test can read the key back even when it
  // made the start fail.
  gSyncConfigProductKey = productKey;
  if (const int forced = QVStandInJournal::started(QStringLiteral("HMDevivIzuvaraConfig"),
                                                   QStringLiteral("HMDevivIzuvaraConfig::initialize")))
    return forced;
  HMDevivIzuvaraConfig* config = sharedInstance();
  const QString folder = SyncDataFolder();
  // mkpath accepts a folder that already exists, and the chmod then narrows that one to its owner
  // too. With an empty folder both are skipped.
  if (!folder.isEmpty()) {
    QDir().mkpath(folder);
    ::chmod(QFile::encodeName(folder).constData(), 0700);
  }
  config->fSettingsPath = QDir(folder).filePath(QStringLiteral("ZelkSync.settings"));
  config->fLoggingPath = QDir(folder).filePath(QStringLiteral("ZelkSync.log"));
  // Has to follow the setting of fSettingsPath, which it reads from, and precede the checks for a
  // missing name and GUID. Otherwise each start would make a new GUID and overwrite the stored
  // one.
  config->readSettingsFile();
  // fromJson lets a 0 through, so it is replaced here. This does not count as a change: the file
  // keeps its 0 until something else causes a save.
  if (config->fTransferJobs == 0) config->fTransferJobs = 4;
  config->fDatabasePath = folder;

  bool changed = false;
  if (config->fClientName.isEmpty()) {
    config->fClientName = QSysInfo::machineHostName();
    changed = true;
  }
  if (config->fClientGuid.isEmpty()) {
    config->fClientGuid = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    changed = true;
  }
  // Taken from the settings at each start, as the sidecar flag is not part of the JSON record.
  if (HMSettings* settings = HMSettings::sharedInstance())
    config->fWriteSidecars = settings->writeNonDestructiveSidecars();
  if (!changed) return 0;
  const int code = config->save();
  if (code != 0) QVLogEvent(code, __FILE__, __LINE__);
  return code;
}

QString HMDevivIzuvaraConfig::diskCachePath() const {
  // Asked when needed: resolving it at start would warn of a missing folder before the window shows.
  return HMPreviewCaches::browseCacheBase(IHMMainWindow::shared()).path();
}

QString HMDevivIzuvaraConfig::productKeyForTesting() { return gSyncConfigProductKey; }

void HMDevivIzuvaraConfig::setClientName(const QString& name) {
  if (name == fClientName) return;
  fClientName = name;
  // An empty path means the start has not run; saving then would only log and return 1003.
  if (!fSettingsPath.isEmpty()) save();
}

void HMDevivIzuvaraConfig::setImageSize(const QString& size) {
  if (size == fImageSize) return;
  fImageSize = size;
  if (!fSettingsPath.isEmpty()) save();
}

QJsonObject HMDevivIzuvaraConfig::toJson() const {
  return QJsonObject{{QStringLiteral("clientName"), fClientName},
                     {QStringLiteral("clientGUID"), fClientGuid},
                     {QStringLiteral("userId"), fUserId},
                     {QStringLiteral("imageSize"), fImageSize},
                     {QStringLiteral("enrolled"), fEnrolled},
                     {QStringLiteral("lastExtrasCheck"), fLastExtrasCheck},
                     {QStringLiteral("transferJobs"), fTransferJobs}};
}

// Takes over value by value: a key that is missing or fails its check leaves its member as it was,
// and the others are still read.
void HMDevivIzuvaraConfig::fromJson(const QJsonObject& object) {
  const auto text = [&](const char* key, QString& into) {
    const QJsonValue value = object.value(QLatin1String(key));
    // A string of more than 1024 UTF-16 units is ignored like a value of the wrong type, so
    // "userId": 7 leaves fUserId alone.
    if (value.isString() && value.toString().size() <= 1024) into = value.toString();
  };
  text("clientName", fClientName);
  text("clientGUID", fClientGuid);
  text("userId", fUserId);
  text("lastExtrasCheck", fLastExtrasCheck);
  // toString gives an empty string for a value that is not a string, which matches neither size.
  if (const QJsonValue size = object.value(QLatin1String("imageSize"));
      size.toString() == QLatin1String("Standard") || size.toString() == QLatin1String("2X"))
    fImageSize = size.toString();
  if (const QJsonValue enrolled = object.value(QLatin1String("enrolled")); enrolled.isBool())
    fEnrolled = enrolled.toBool();
  if (const QJsonValue jobs = object.value(QLatin1String("transferJobs")); jobs.isDouble()) {
    const double count = jobs.toDouble();
    // JSON numbers arrive as doubles: 8 is taken, while 8.5, -1 and 65 are not. The range is
    // tested before the cast, because converting a double that does not fit an int is undefined.
    if (count >= 0 && count <= 64 && count == static_cast<int>(count)) fTransferJobs = static_cast<int>(count);
  }
}

int HMDevivIzuvaraConfig::readSettingsFile() {
  QFile file(fSettingsPath);
  if (fSettingsPath.isEmpty() || !file.open(QIODevice::ReadOnly)) return 0;
  if (file.size() > kMaxSyncSettingsBytes) return 0;
  // Asks for one byte more than the limit, so a file that grew after the size check is still
  // noticed and left unread.
  const QByteArray bytes = file.read(kMaxSyncSettingsBytes + 1);
  if (bytes.size() > kMaxSyncSettingsBytes) return 0;
  const QJsonDocument document = QJsonDocument::fromJson(bytes);
  // Bytes that do not parse give a null document, which is not an object, so the members keep
  // their values.
  if (document.isObject()) fromJson(document.object());
  return 0;
}

// Writes a neighbouring temporary file and renames it over the target, so a reader finds the old
// record or the new one, never half of one. On failure the target is left as it was and the
// temporary is removed.
int HMDevivIzuvaraConfig::writeSettingsFile(const QString& path) const {
  if (path.isEmpty()) {
    QVLogEvent(1003, __FILE__, __LINE__);
    return 1003;
  }
  const QByteArray bytes = QJsonDocument(toJson()).toJson(QJsonDocument::Indented);
  const QByteArray target = QFile::encodeName(path);
  // In the target's own folder, because rename cannot move a file across file systems.
  const QByteArray temporary = target + ".tmp";
  ::unlink(temporary.constData());
  // O_EXCL fails if the name exists, which is why a leftover temporary is unlinked first.
  // O_NOFOLLOW refuses a symbolic link, and 0600 keeps the record to its owner.
  const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  bool written = fd >= 0;
  // write may take only part of the data: if 100 of 300 bytes went out, the next turn sends the
  // 200 from offset 100. An interrupted call is simply repeated.
  for (qsizetype done = 0; written && done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) written = false;
    else done += n;
  }
  if (fd >= 0) {
    // Flushed before the rename, so that the new name does not reach the disk ahead of its
    // contents. A failing close also counts as a failed write.
    if (written && ::fsync(fd) != 0) written = false;
    if (::close(fd) != 0) written = false;
  }
  if (written && ::rename(temporary.constData(), target.constData()) != 0) written = false;
  if (!written) {
    ::unlink(temporary.constData());
    QVLogEvent(1003, __FILE__, __LINE__);
    return 1003;
  }
  return 0;
}

int HMDevivIzuvaraConfig::majorVersion(const QString& version) {
  const QString first = version.section(QLatin1Char('.'), 0, 0);
  // Nine digits at most, since 999999999 still fits an int and ten digits might not.
  if (first.isEmpty() || first.size() > 9) return 0;
  // Only ASCII digits pass, so "v3.1" and "-3" both give 0.
  for (const QChar c : first)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return 0;
  return first.toInt();
}

int HMDevivIzuvaraConfig::majorVersion() const { return majorVersion(HMHostConfig::sharedInstance()->productVersion()); }

bool HMDevivIzuvaraConfig::getSyncPairs() const { return HMSettings::sharedInstance()->getDevivIzuvaraSyncPairs(); }

void HMDevivIzuvaraConfig::setSyncPairs(bool sync) {
  HMSettings::sharedInstance()->setDevivIzuvaraSyncPairs(sync);
  SaveSyncSettings();
}

bool HMDevivIzuvaraConfig::isFirstRun() const { return HMSettings::sharedInstance()->getDevivIzuvaraFirstRun() > 0; }

void HMDevivIzuvaraConfig::setFirstRun(bool firstRun) {
  HMSettings::sharedInstance()->setDevivIzuvaraFirstRun(firstRun ? 1 : 0);
  SaveSyncSettings();
}

QString HMDevivIzuvaraConfig::getLastCheckIndex() const {
  return HMSettings::sharedInstance()->getDevivIzuvaraLastCheckIndex();
}

void HMDevivIzuvaraConfig::setLastCheckIndex(const QString& index) {
  HMSettings::sharedInstance()->setDevivIzuvaraLastCheckIndex(index);
  SaveSyncSettings();
}

QDateTime HMDevivIzuvaraConfig::getLastCheckTimestamp() const {
  return HMSettings::sharedInstance()->getDevivIzuvaraLastCheckTimestamp();
}

void HMDevivIzuvaraConfig::setLastCheckTimestamp(const QDateTime& when) {
  HMSettings::sharedInstance()->setDevivIzuvaraLastCheckTimestamp(when);
  SaveSyncSettings();
}

QString HMDevivIzuvaraConfig::signedInMessage() const {
  // No storage service can be authorised on this platform.
  return {};
}

void HMDevivIzuvaraConfig::warnOperationCanNotBeDoneNotReachable() {
  // Without an active window the parent is null and the box stands alone. exec holds the caller
  // until it is dismissed.
  ZarvoMessageBox box(HMHostConfig::sharedInstance()->productName(),
                      QCoreApplication::translate("HMDevivIzuvaraConfig", "No Internet connection"),
                      QApplication::activeWindow());
  box.setInformativeText(QCoreApplication::translate("HMDevivIzuvaraConfig",
                                                     "%1 requires an internet connection for this operation.")
                             .arg(QString::fromUtf8(QVDevivIzuvara::kMarketingName)));
  box.setStandardButtons(QMessageBox::Ok);
  box.exec();
}

bool HMDevivIzuvaraConfig::editionOffersSync() {
  const HMHostConfig* edition = HMHostConfig::sharedInstance();
  return !(edition->resizeStandalone() || edition->effectsStandalone() || edition->hdrStandalone() ||
           edition->portraitStandalone());
}

void HMDevivIzuvaraConfig::showSettings(QWidget* parent) {
  (void)parent;  // the preferences open over the main window
  if (KTZHost* main = HMUtils::mainHost()) main->doPreferences(kKTZPrefsTabDevivIzuvara);
}

bool HMDevivIzuvaraConfig::canBeUsed() const {
  // Comes before the edition and engine checks, so a test's true overrides both; false merely
  // leaves the decision to them.
  if (fUsableForTesting) return true;
  if (!editionOffersSync()) return false;
  QVDevivIzuvara* engine = QVDevivIzuvara::sharedInstance();
  return engine && engine->isEnabled();
}

// Clears the test's usable flag as well, but leaves the file on disk and the stored product key
// alone.
void HMDevivIzuvaraConfig::resetForTesting() { *this = HMDevivIzuvaraConfig(); }
