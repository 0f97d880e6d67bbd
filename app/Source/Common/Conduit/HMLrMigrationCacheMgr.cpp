// The develop-settings cache: its folders, index and mapping file, the payload files and the
// conversion of a payload into maps.
#include "HMLrMigrationCacheMgr.h"

#include <mutex>
#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSaveFile>
#include <QThread>
#include <QUuid>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <mutex>
#include <vector>

#include "HMHostConfig.h"
#include "LRDataPayload.h"
#include "QVLog.h"
#include "QVProduct.h"
#include "QVQtCF.h"
#include "QVQtPathUtils.h"
#include "QVUtilsPlist.h"

// These names serve as the field keys of a record and as the element names in mapping.xml. With a
// changed name, loadArchive would no longer find the files of entries written earlier.
const char* const kHMLrMetaFile = "MetaFile";
const char* const kHMLrRenderedFile = "RenderedFile";

namespace {

void CacheLog(const char* text) {
  QVQtCF::Ref<CFStringRef> line(QVQtCF::createString(QString::fromUtf8(text)));
  QVLogNoArgs(line.get());
}

// 0 and 1007 are left out of the log, so callers can pass on a result without testing it first.
void CacheLogCode(int code, int line) {
  if (code != 0 && code != 1007) QVLogUTF8("HMLrMigrationCacheMgr: error %d on line %d\n", code, line);
}

// Creates the folder (0700) and waits for it to show, ten tries of a second at most.
int CacheMakeFolder(const QString& path) {
  // A folder that exists already is left as it is, permissions included; only one made here is
  // limited to its owner.
  if (QFileInfo(path).isDir()) return 0;
  int rc = QVQtPathUtils::createFolder(QVQtPath(path, true));
  if (rc != 0) return rc;
  QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  for (int i = 0; i < 10 && !QFileInfo(path).isDir(); ++i) {
    // Pending events are handled between the waits, so other handlers of this thread may run
    // before the function returns. Only a folder that does not show at once leads here.
    QCoreApplication::processEvents();
    QThread::sleep(1);
  }
  return 0;
}

// A host identifier usable in a file name: 1-64 letters, digits, "-" and "_".
bool CacheIdentifierUsable(const QString& id) {
  if (id.isEmpty() || id.size() > 64) return false;
  // The limit to codes below 128 is needed because isLetterOrNumber also accepts letters of other
  // scripts. "12_ab-3" passes; "a/b", which would name another folder, and "é" do not.
  for (QChar c : id)
    if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != QLatin1Char('-') && c != QLatin1Char('_')) return false;
  return true;
}

// A missing dictionary, a missing key and a value of another type all give an empty string, so
// callers have a single case to test.
QString CacheString(CFDictionaryRef dictionary, const char* key) {
  if (!dictionary) return {};
  QVQtCF::Ref<CFStringRef> name(CFStringCreateWithCString(nullptr, key, kCFStringEncodingUTF8));
  CFTypeRef value = CFDictionaryGetValue(dictionary, name.get());
  return value && CFGetTypeID(value) == CFStringGetTypeID() ? QVQtCF::toQString(value) : QString();
}

// The result is borrowed from the outer dictionary and must not be used once that one is released.
// Null stands for missing as well as for a value of another type.
CFDictionaryRef CacheDictionary(CFDictionaryRef dictionary, const char* key) {
  if (!dictionary) return nullptr;
  QVQtCF::Ref<CFStringRef> name(CFStringCreateWithCString(nullptr, key, kCFStringEncodingUTF8));
  CFTypeRef value = CFDictionaryGetValue(dictionary, name.get());
  return value && CFGetTypeID(value) == CFDictionaryGetTypeID() ? static_cast<CFDictionaryRef>(value) : nullptr;
}

bool CacheWriteFile(const QString& path, const QByteArray& bytes) {
  // QSaveFile writes to a temporary file and puts it in place on commit. If a write falls short,
  // the commit is not reached and an earlier file of that name keeps its content.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  return file.write(bytes) == bytes.size() && file.commit();
}

}  // namespace

HMLrMigrationCacheMgr* HMLrMigrationCacheMgr::sharedInstance() {
  static std::mutex sCreation;
  static HMLrMigrationCacheMgr* sCache = nullptr;
  // Held until initialize has finished, so a second thread can't get the instance before its index
  // is loaded. It can't be the instance's own lock, as there is no instance yet. The object is not
  // freed here.
  std::lock_guard<std::mutex> locker(sCreation);
  if (!sCache) {
    sCache = new HMLrMigrationCacheMgr();
    QVProductRef product = QVProductGetProduct(HMHostConfig::sharedInstance()->productKey(), nullptr);
    sCache->initialize(QVQtPathUtils::getUserAppDataPathForProduct(product));
  }
  return sCache;
}

int HMLrMigrationCacheMgr::initialize(const QVQtPath& appDataFolder) {
  std::lock_guard<std::recursive_mutex> locker(fLock);
  fIndex.clear();
  // The folder may come with or without its closing slash; both "/data" and "/data/" give
  // "/data/MigrationCache".
  const QString base = appDataFolder.path().endsWith(QLatin1Char('/')) ? appDataFolder.path()
                                                                        : appDataFolder.path() + QLatin1Char('/');
  fLogPath = base + QStringLiteral("ZelkMigrationLog.xml");
  const QString root = base + QStringLiteral("MigrationCache");
  int rc = CacheMakeFolder(root);
  CacheLogCode(rc, __LINE__);
  // Set before loadArchive, which looks for mapping.xml in it. The code returned at the end is
  // that of this inner folder; that of the outer one is only logged.
  fFilesFolder = root + QStringLiteral("/Files");
  rc = CacheMakeFolder(fFilesFolder);
  CacheLogCode(rc, __LINE__);
  CacheLog("HMLrMigrationCacheMgr::initialize - > cache manager initialized.");
  loadArchive();
  return rc;
}

// Fills the index from mapping.xml. The texts of one photo element are gathered in three strings
// and stored when that element ends. Whatever stops the reading, such as an error, a declaration
// or a limit, the entries completed before it are kept.
void HMLrMigrationCacheMgr::loadArchive() {
  QFile file(fFilesFolder + QStringLiteral("/mapping.xml"));
  // A file that can't be opened, as before the first save, simply leaves the index empty.
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return;
  const QByteArray bytes = file.read(kMaxMappingBytes);
  QXmlStreamReader xml(bytes);
  QString path, meta, rendered;
  bool bounded = bytes.size() >= kMaxMappingBytes;
  while (!xml.atEnd() && !xml.hasError()) {
    const QXmlStreamReader::TokenType token = xml.readNext();
    if (token == QXmlStreamReader::DTD) {  // no declarations, no entities
      bounded = true;
      break;
    }
    if (token == QXmlStreamReader::StartElement) {
      const QStringView name = xml.name();
      // readElementText also consumes the closing tag, so the end elements that reach the branch
      // below belong to "photo" or an outer element. An element nested inside one of these texts
      // raises an error and ends the loop.
      if (name == QLatin1String("path"))
        path = xml.readElementText();
      else if (name == QLatin1String(kHMLrMetaFile))
        meta = xml.readElementText();
      else if (name == QLatin1String(kHMLrRenderedFile))
        rendered = xml.readElementText();
    } else if (token == QXmlStreamReader::EndElement && xml.name() == QLatin1String("photo")) {
      if (!path.isEmpty()) {
        if (fIndex.size() >= kMaxEntries) {
          bounded = true;
          break;
        }
        HMLrCacheRecord record;
        if (!rendered.isEmpty()) record.insert(kHMLrRenderedFile, rendered.toUtf8());
        if (!meta.isEmpty()) record.insert(kHMLrMetaFile, meta.toUtf8());
        const QByteArray key = path.toUtf8();
        // The first entry for a path wins; a later duplicate in the file is ignored.
        if (!fIndex.contains(key)) fIndex.insert(key, record);
      }
      // Cleared even when the entry had no path, so a photo that lacks a field can't inherit it
      // from the one before.
      path.clear();
      meta.clear();
      rendered.clear();
    }
  }
  if (xml.hasError() || bounded)
    QVLogUTF8("HMLrMigrationCacheMgr::initialize - > mapping.xml read up to line %lld, the rest ignored\n",
              static_cast<long long>(xml.lineNumber()));
  CacheLog("HMLrMigrationCacheMgr::initialize - > loaded from archive.");
}

// Writes the whole index anew after each change. It takes no lock itself: the callers here,
// storePayload, deleteLrMetaDataForPhoto and clearCache, hold fLock while it runs. A failed write
// is only logged, and the index in memory stays ahead of the file until the next save.
void HMLrMigrationCacheMgr::saveArchive() const {
  QByteArray bytes;
  QXmlStreamWriter xml(&bytes);
  xml.setAutoFormatting(true);
  xml.setAutoFormattingIndent(4);
  xml.writeStartDocument(QStringLiteral("1.0"));
  xml.writeStartElement(QStringLiteral("photos"));
  for (auto entry = fIndex.cbegin(); entry != fIndex.cend(); ++entry) {
    xml.writeStartElement(QStringLiteral("photo"));
    xml.writeTextElement(QStringLiteral("path"), QString::fromUtf8(entry.key()));
    for (auto field = entry.value().cbegin(); field != entry.value().cend(); ++field)
      xml.writeTextElement(QString::fromUtf8(field.key()), QString::fromUtf8(field.value()));
    xml.writeEndElement();
  }
  xml.writeEndElement();
  xml.writeEndDocument();
  if (!CacheWriteFile(fFilesFolder + QStringLiteral("/mapping.xml"), bytes))
    CacheLog("HMLrMigrationCacheMgr::saveArchive - > mapping.xml not written");
}

int HMLrMigrationCacheMgr::recreateCache() {
  std::lock_guard<std::recursive_mutex> locker(fLock);
  CacheLog("HMLrMigrationCacheMgr::recreateCache - > existing cache missing, recreating.");
  // The entries name files that went away with the folder, so they are dropped. That happens only
  // once the folder exists; if it can't be made, the index stays as it was.
  if (QFileInfo(fFilesFolder).isDir()) {
    fIndex.clear();
    return 0;
  }
  const int rc = CacheMakeFolder(fFilesFolder);
  if (rc == 1007) return rc;
  if (rc != 0) {
    CacheLogCode(rc, __LINE__);
    return rc;
  }
  fIndex.clear();
  return 0;
}

int HMLrMigrationCacheMgr::setLrMetaDataForPhoto(CFDataRef payload, const QString& photoPath) {
  return storePayload(payload, photoPath, photoPath.toUtf8());
}

int HMLrMigrationCacheMgr::setLrMetaDataForPhotoVersion(CFDataRef payload, const QString& photoPath,
                                                        const QString& versionKey) {
  // The version key becomes the index key and the path only names the payload file, so a photo and
  // its versions can each have an entry. migrateLrPhoto looks a version up by that same
  // identifier.
  return storePayload(payload, photoPath, versionKey.toUtf8());
}

// Stores one payload in a folder of its own. The new folder lets two photos of the same name, such
// as /a/x.jpg and /b/x.jpg, keep their files apart. The index changes only after the files are
// written, and a failed copy or write removes the folder again.
int HMLrMigrationCacheMgr::storePayload(CFDataRef payload, const QString& photoPath, const QByteArray& key) {
  if (!payload || photoPath.isEmpty() || key.isEmpty()) return 1005;
  const QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
  if (!QFileInfo(fFilesFolder).isDir()) {
    if (const int rc = recreateCache(); rc != 0) return rc;
  }
  std::lock_guard<std::recursive_mutex> locker(fLock);
  QVQtCF::Ref<CFDictionaryRef> plist(QVUtilsCreateDictionaryFromXMLData(nullptr, payload, 0, nullptr));
  CFDictionaryRef crs = CacheDictionary(plist.get(), "crs");
  // Checked before any folder is made, so a payload without the "crs" dictionary leaves nothing
  // behind.
  if (!crs) return 1005;
  // A second payload for the same key is reported as a success but not stored. To replace an entry
  // it must be deleted first.
  if (fIndex.contains(key)) return 0;  // the stored entry stays until it is gone
  const QString folder = fFilesFolder + QLatin1Char('/') + uuid;
  int rc = CacheMakeFolder(folder);
  if (rc != 0) {
    CacheLogCode(rc, __LINE__);
    return rc;
  }
  HMLrCacheRecord record;
  const QString rendered = CacheString(crs, "renderedPhotoPath");
  if (!rendered.isEmpty()) {
    // Only the file name of the host's path is used, so the copy lands in this folder whatever
    // that path contains.
    const QString destination = folder + QLatin1Char('/') + QFileInfo(rendered).fileName();
    const QFileInfo source(rendered);
    // Copied, never moved: the host's file stays where it is. Only a regular file of sane size.
    if (source.exists() && !source.isSymLink() && source.isFile() && source.size() <= kMaxRenderedBytes &&
        !QFileInfo(destination).fileName().isEmpty()) {
      rc = QVQtPathUtils::copyFile(QVQtPath(rendered), QVQtPath(destination));
      if (rc != 0) {
        CacheLogCode(rc, __LINE__);
        QDir(folder).removeRecursively();
        return rc;
      }
      QFile::setPermissions(destination, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    // Recorded even when the source did not qualify and nothing was copied. A reader must
    // therefore test whether the file exists, as migrateLrPhoto does before loading it.
    record.insert(kHMLrRenderedFile, destination.toUtf8());
  }
  const QString lrId = CacheString(crs, "lrId");
  const QString base = QVQtPath(photoPath).baseName();
  // For photo x.jpg with identifier 42 the name is x-42.zelkmeta. An identifier that is empty or
  // unfit for a file name is left out, which gives x.zelkmeta.
  const QString name =
      CacheIdentifierUsable(lrId) ? base + QLatin1Char('-') + lrId + QStringLiteral(".zelkmeta") : base + QStringLiteral(".zelkmeta");
  const QString metaFile = folder + QLatin1Char('/') + name;
  // The bytes are stored as they were received, not written anew from the parsed dictionary;
  // loadPayload parses them again later.
  if (!CacheWriteFile(metaFile, QByteArray(reinterpret_cast<const char*>(CFDataGetBytePtr(payload)),
                                            int(CFDataGetLength(payload))))) {
    CacheLogCode(1003, __LINE__);
    QDir(folder).removeRecursively();
    return 1003;
  }
  record.insert(kHMLrMetaFile, metaFile.toUtf8());
  fIndex.insert(key, record);
  saveArchive();
  return 0;
}

bool HMLrMigrationCacheMgr::LrDataExists(const QByteArray& key) const {
  std::lock_guard<std::recursive_mutex> locker(fLock);
  return fIndex.contains(key);
}

bool HMLrMigrationCacheMgr::empty() const {
  std::lock_guard<std::recursive_mutex> locker(fLock);
  return fIndex.isEmpty();
}

// An unknown key gives an empty record, and that an empty path, so callers need no separate
// lookup.
QVQtPath HMLrMigrationCacheMgr::getMetaLrFile(const QByteArray& key) const {
  std::lock_guard<std::recursive_mutex> locker(fLock);
  const QByteArray value = fIndex.value(key).value(kHMLrMetaFile);
  return value.isEmpty() ? QVQtPath() : QVQtPath(QString::fromUtf8(value));
}

QVQtPath HMLrMigrationCacheMgr::getRenderedLrFile(const QByteArray& key) const {
  std::lock_guard<std::recursive_mutex> locker(fLock);
  const QByteArray value = fIndex.value(key).value(kHMLrRenderedFile);
  return value.isEmpty() ? QVQtPath() : QVQtPath(QString::fromUtf8(value));
}

HMLrCacheRecord HMLrMigrationCacheMgr::getLrMetaDataforPhoto(const QByteArray& key) const {
  std::lock_guard<std::recursive_mutex> locker(fLock);
  return fIndex.value(key);
}

// The caller owns the result. Null means no entry, no payload file named in it, or a file that
// can't be read or parsed. The lock is held for the lookup only, not while the file is read.
LRDataPayload* HMLrMigrationCacheMgr::createLrDataPayload(const QString& key) const {
  const QVQtPath file = getMetaLrFile(key);
  return file.isEmpty() ? nullptr : loadPayload(file);
}

LRDataPayload* HMLrMigrationCacheMgr::loadPayload(const QVQtPath& payloadFile) {
  QFile file(payloadFile.path());
  if (!file.open(QIODevice::ReadOnly)) return nullptr;
  // A payload is what the local server accepted as one body: no more is read.
  const QByteArray bytes = file.read(64 * 1024 * 1024);
  if (bytes.isEmpty()) return nullptr;
  QVQtCF::Ref<CFDataRef> data(QVQtCF::createData(bytes));
  QVQtCF::Ref<CFDictionaryRef> plist(QVUtilsCreateDictionaryFromXMLData(nullptr, data.get(), 0, nullptr));
  if (!plist) return nullptr;
  auto* payload = new LRDataPayload();
  // A section that is missing leaves its map empty instead of failing the load. migrateLrPhoto
  // takes an empty crs map to mean that there is nothing to convert.
  convertCfDictionaryToQMap(CacheDictionary(plist.get(), "crs"), &payload->crs);
  convertCfDictionaryToQMap(CacheDictionary(plist.get(), "xmp"), &payload->xmp);
  convertCfDictionaryToQMap(CacheDictionary(plist.get(), "exif"), &payload->exif);
  return payload;
}

// Guards the deletions, as the paths in the index are read back from mapping.xml. The parent
// folder is resolved and must lie strictly below the files folder: Files/<id>/x.jpg passes, while
// Files/mapping.xml, a file elsewhere and a link do not.
bool HMLrMigrationCacheMgr::insideCache(const QString& path) const {
  const QString folder = QFileInfo(fFilesFolder).canonicalFilePath();
  const QFileInfo info(path);
  const QString parent = QFileInfo(info.absolutePath()).canonicalFilePath();
  return !folder.isEmpty() && !parent.isEmpty() && !info.isSymLink() &&
         (parent + QLatin1Char('/')).startsWith(folder + QLatin1Char('/')) && parent != folder;
}

int HMLrMigrationCacheMgr::deleteLrMetaDataForPhoto(const QByteArray& key, bool deleteFiles) {
  std::lock_guard<std::recursive_mutex> locker(fLock);
  auto entry = fIndex.find(key);
  // An unknown key is a success, so deleting twice does no harm.
  if (entry == fIndex.end()) return 0;
  if (deleteFiles) {
    for (const char* field : {kHMLrMetaFile, kHMLrRenderedFile}) {
      const QString path = QString::fromUtf8(entry.value().value(field));
      // A path outside the cache is left on disk, but its entry is still removed.
      if (!path.isEmpty() && insideCache(path)) QFile::remove(path);
    }
  }
  fIndex.erase(entry);
  saveArchive();
  return 0;
}

int HMLrMigrationCacheMgr::clearCache() {
  std::lock_guard<std::recursive_mutex> locker(fLock);
  for (auto entry = fIndex.cbegin(); entry != fIndex.cend(); ++entry) {
    QString last;
    for (const char* field : {kHMLrMetaFile, kHMLrRenderedFile}) {
      const QString path = QString::fromUtf8(entry.value().value(field));
      if (path.isEmpty() || !insideCache(path)) continue;
      QFile::remove(path);
      // Both files of an entry are stored in the same folder, so the path handled last is enough
      // to find it.
      last = path;
    }
    if (!last.isEmpty()) QDir().rmdir(QFileInfo(last).absolutePath());  // only when empty
  }
  fIndex.clear();
  saveArchive();
  // The log lies beside the cache folder, not in it, so it is removed separately.
  if (QFileInfo::exists(fLogPath)) QFile::remove(fLogPath);
  CacheLog("HMLrMigrationCacheMgr::clearCache - > Cache manually cleared");
  return 0;
}

// Measured on disk at each call, without the lock. The total includes mapping.xml and any file
// that the index does not name.
qint64 HMLrMigrationCacheMgr::cacheSize() const { return dirSize(fFilesFolder); }

QString HMLrMigrationCacheMgr::formattedCacheSize() const { return formatSize(cacheSize()); }

void HMLrMigrationCacheMgr::printToDebug() const {
  std::lock_guard<std::recursive_mutex> locker(fLock);
  for (auto entry = fIndex.cbegin(); entry != fIndex.cend(); ++entry)
    qDebug().noquote() << QString::fromUtf8(entry.key()) << QString::fromUtf8(entry.value().value(kHMLrMetaFile))
                       << QString::fromUtf8(entry.value().value(kHMLrRenderedFile));
}

void HMLrMigrationCacheMgr::addForTesting(const QString& key) {
  std::lock_guard<std::recursive_mutex> locker(fLock);
  // The record is empty: LrDataExists reports the key, but createLrDataPayload returns null for
  // it. mapping.xml is not written here.
  fIndex.insert(key.toUtf8(), HMLrCacheRecord());
}

void HMLrMigrationCacheMgr::clearForTesting() {
  std::lock_guard<std::recursive_mutex> locker(fLock);
  fIndex.clear();
}

qint64 dirSize(const QString& folder) {
  qint64 total = 0;
  const QDir dir(folder);
  const QFileInfoList entries =
      dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  for (const QFileInfo& info : entries) {
    // Links are skipped, so files outside the folder are not counted and a link back to a parent
    // can't cause endless recursion.
    if (info.isSymLink()) continue;
    if (info.isDir())
      total += dirSize(folder + QLatin1Char('/') + info.fileName());
    else
      total += info.size();
  }
  return total;
}

QString formatSize(qint64 bytes) {
  static const char* const kUnits[] = {"Bytes", "KB", "MB", "GB", "TB", "PB"};
  double x = double(bytes);
  int unit = 0;
  // Divides until the value is below 1024 or the last unit is reached: 1536 gives "1.50 KB", 1023
  // gives "1023.00 Bytes". Values too large for PB stay in PB.
  while (x >= 1024 && unit < 5) {
    x /= 1024;
    ++unit;
  }
  return QStringLiteral("%0 %1").arg(x, 0, 'f', 2).arg(QLatin1String(kUnits[unit]));
}

// Turns a property list value into its Qt form and calls itself for arrays and, through
// convertCfDictionaryToQMap, for dictionaries. Null and types without a branch here, such as dates
// and data, give an invalid QVariant.
QVariant qtValue(CFTypeRef value) {
  if (!value) return {};
  const CFTypeID type = CFGetTypeID(value);
  if (type == CFStringGetTypeID()) return QVQtCF::toQString(value);
  if (type == CFBooleanGetTypeID()) return bool(CFBooleanGetValue(static_cast<CFBooleanRef>(value)));
  if (type == CFNumberGetTypeID()) {
    auto number = static_cast<CFNumberRef>(value);
    if (CFNumberIsFloatType(number)) {
      double d = 0;
      CFNumberGetValue(number, kCFNumberDoubleType, &d);
      return d;
    }
    if (CFNumberGetType(number) == kCFNumberIntType) {
      int i = 0;
      CFNumberGetValue(number, kCFNumberIntType, &i);
      return i;
    }
    long long l = 0;
    CFNumberGetValue(number, kCFNumberLongLongType, &l);
    return qlonglong(l);
  }
  if (type == CFArrayGetTypeID()) {
    auto array = static_cast<CFArrayRef>(value);
    QVariantList list;
    bool allStrings = true;
    for (CFIndex i = 0; i < CFArrayGetCount(array); ++i) {
      CFTypeRef item = CFArrayGetValueAtIndex(array, i);
      allStrings = allStrings && item && CFGetTypeID(item) == CFStringGetTypeID();
      list.append(qtValue(item));
    }
    // An array of strings becomes a QStringList, and so does an empty one. A single element of
    // another type keeps the whole array a QVariantList.
    if (!allStrings) return list;
    QStringList strings;
    for (const QVariant& item : list) strings.append(item.toString());
    return strings;
  }
  if (type == CFDictionaryGetTypeID()) {
    QVariantMap map;
    convertCfDictionaryToQMap(static_cast<CFDictionaryRef>(value), &map);
    return map;
  }
  return {};
}

void convertCfDictionaryToQMap(CFDictionaryRef dictionary, QVariantMap* map) {
  // Does nothing for a null dictionary, so loadPayload can pass on a missing section without a
  // test.
  if (!dictionary || !map) return;
  const CFIndex count = CFDictionaryGetCount(dictionary);
  std::vector<const void*> keys(static_cast<size_t>(count)), values(static_cast<size_t>(count));
  CFDictionaryGetKeysAndValues(dictionary, keys.data(), values.data());
  for (CFIndex i = 0; i < count; ++i) {
    CFTypeRef key = keys[size_t(i)];
    // Entries whose key is no string are skipped, as the map is keyed by strings. Entries already
    // in the map stay unless the dictionary has the same key.
    if (!key || CFGetTypeID(key) != CFStringGetTypeID()) continue;
    map->insert(QVQtCF::toQString(key), qtValue(values[size_t(i)]));
  }
}
