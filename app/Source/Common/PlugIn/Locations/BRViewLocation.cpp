// The browse location: its setters, the catalogue look-ups of its key, and its two stored forms
// (JSON for the browse state, an XML property list for the last browsed location), with the form
// this record wrote before still read back.
#include "BRViewLocation.h"

#include <CoreFoundation/CFData.h>
#include <CoreFoundation/CFDictionary.h>
#include <CoreFoundation/CFNumber.h>
#include <CoreFoundation/CFPropertyList.h>
#include <CoreFoundation/CFString.h>

#include <QJsonDocument>
#include <QJsonValue>

#include <vector>

#include "QVDictionary.h"
#include "QVExploreBaseItem.h"
#include "QVExploreService.h"
#include "QVExploreSmartAlbum2.h"
#include "QVLog.h"

namespace {

// The form this record wrote before (a JSON object with a tag and a version, also as the bytes
// stored under the last browsed location); read back whole so that nothing stored is lost.
constexpr const char* kEarlierTag = "vintrel.browse.location";
constexpr int kEarlierVersion = 1;
// The largest property list read: a location is a few hundred bytes.
constexpr int kMaxBytes = 64 * 1024;

// Passes through a zero-terminated UTF-8 buffer, so text after an embedded null character is lost.
// The caller owns the returned reference and must test it for null before CFRelease, which does
// not accept null.
CFStringRef NewCFString(const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  return CFStringCreateWithCString(kCFAllocatorDefault, utf8.constData(), kCFStringEncodingUTF8);
}

QString FromCFString(CFStringRef string) {
  if (!string) return QString();
  // The maximum size leaves out the terminator, hence the extra byte: five UTF-16 units can take
  // 15 bytes of UTF-8, so 16 are reserved. On overflow the call gives kCFNotFound (-1), the sum is
  // 0, and the next line still makes a one-byte buffer.
  const CFIndex size = CFStringGetMaximumSizeForEncoding(CFStringGetLength(string), kCFStringEncodingUTF8) + 1;
  std::vector<char> buffer(size_t(size > 0 ? size : 1));
  if (!CFStringGetCString(string, buffer.data(), CFIndex(buffer.size()), kCFStringEncodingUTF8)) return QString();
  return QString::fromUtf8(buffer.data());
}

// The key's text in the property list: its stream form in base64 (any stable two-way form).
QString KeyText(const QVExploreKey& key) { return QString::fromLatin1(key.toVariant().toByteArray().toBase64()); }

// Reverses KeyText. With the abort flag one bad base64 character empties the whole result, where
// the default would skip it and pass a damaged stream to fromVariant; the caller then gets an
// invalid key.
QVExploreKey KeyOfText(const QString& text) {
  const QByteArray bytes = QByteArray::fromBase64(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
  return bytes.isEmpty() ? QVExploreKey() : QVExploreKey::fromVariant(QVariant(bytes));
}

// A missing version reads as -1 and so fails the test. Objects made by toJson carry neither tag
// nor version and are not taken for the earlier form.
bool IsEarlierForm(const QJsonObject& object) {
  return object.value("tag").toString() == QLatin1String(kEarlierTag) &&
         object.value("version").toInt(-1) == kEarlierVersion;
}

}  // namespace

BRViewLocation::~BRViewLocation() {
  if (fSmartAlbum) fSmartAlbum->Release();
  fSmartAlbum = nullptr;
  fType = kNone;
}

void BRViewLocation::set(Type type, const QVExploreKey& key, const QString& path) {
  fType = type;
  fKey = key;
  fPath = QVQtPath(path);
}

void BRViewLocation::setFolder(const QVExploreKey& key) {
  setKey(key, key.isValid() ? kFolder : kNone);
}

void BRViewLocation::setAlbum(const QVExploreKey& key) { setKey(key, key.isValid() ? kAlbum : kNone); }

// setFolder, setAlbum and the earlier-form branch of setData come through here, so a key they
// store never sits beside an album held for the former location.
void BRViewLocation::setKey(const QVExploreKey& key, int32_t type) {
  if (fSmartAlbum) fSmartAlbum->Release();
  fSmartAlbum = nullptr;
  fKey = key;
  fType = type;
}

void BRViewLocation::setSmartAlbum(QVExploreSmartAlbum2* album) {
  // If the same album is passed again, releasing first could drop its last reference and leave a
  // dead pointer to store.
  if (album) album->AddRef();
  if (fSmartAlbum) fSmartAlbum->Release();
  fSmartAlbum = album;
  fType = album ? kSmartAlbum : kNone;
}

QVExploreSmartAlbum2* BRViewLocation::smartAlbumCopy() {
  // The catalogue is asked only while no album is held: a look-up that succeeds is not repeated,
  // one that fails is tried again at the next call. The type is not touched.
  if (!fSmartAlbumName.isEmpty() && !fSmartAlbum) {
    if (QVExploreService* service = QVExploreService::sharedInstanceAddRef()) {
      QVExploreBaseItem* found = nullptr;
      if (service->getSmartAlbumByNameCopy(fSmartAlbumName, &found) == 0 && found) {
        if (auto* album = dynamic_cast<QVExploreSmartAlbum2*>(found))
          fSmartAlbum = album;  // the copy's reference is the record's now
        else
          found->Release();
      }
      service->Release();
    }
  }
  // This reference is the caller's, on top of the record's own, and the caller must release it.
  if (fSmartAlbum) fSmartAlbum->AddRef();
  return fSmartAlbum;
}

QVQtPath BRViewLocation::lookupPath() const {
  QVQtPath path;
  QVExploreService* service = QVExploreService::sharedInstanceAddRef();
  if (!service) return path;
  if (fKey.isValid()) {
    QVExploreBaseItem* item = nullptr;
    const int rc = service->readCopy(fKey, 0, &item, nullptr);
    if (rc == 0 && item)
      path = item->path();
    else if (rc != 0 && rc != kQVResultCancelled)
      QV_LOG_EVENT(rc);
    if (item) item->Release();
  }
  service->Release();
  return path;
}

int BRViewLocation::makeTypeFromKey(const QVExploreKey& key, int32_t& type) {
  type = kNone;
  QVExploreService* service = QVExploreService::sharedInstanceAddRef();
  if (!service) return 1063;
  // The sync service's keys name nothing on this machine's disks.
  if (key.origin() == QVExploreKey::kOriginSync) {
    type = kDevivIzuvara;
    service->Release();
    return 0;
  }
  QVExploreBaseItem* item = nullptr;
  const int rc = service->readCopy(key, 0, &item, nullptr);
  if (rc == 0 && item) {
    switch (item->type()) {
      case kExploreItemFolder:
        type = kFolder;
        break;
      case kExploreItemAlbum:
        type = kAlbum;
        break;
      case kExploreItemSmartAlbum:
        type = kSmartAlbum;
        break;
      default:
        break;
    }
    // Stands after the switch so that it overrides it: a virtual folder, first given 1, ends as 9.
    if (item->isVirtual()) type = kDevivIzuvara;
  }
  if (item) item->Release();
  service->Release();
  return rc;
}

QJsonObject BRViewLocation::toJson() const {
  QJsonObject object{{"type", int(fType)}};
  if (fKey.isValid()) object.insert("key", fKey.toJsonObject());
  return object;
}

int BRViewLocation::fromJson(const QJsonObject& object) {
  fType = object.value("type").toInt(0);
  if (object.contains("key")) fKey = QVExploreKey::fromJson(object.value("key").toObject());
  // A path is taken from the earlier form only. toJson writes none, so reading its object back
  // leaves fPath as it was.
  if (IsEarlierForm(object) && object.value("path").isString()) fPath = QVQtPath(object.value("path").toString());
  return 0;
}

QByteArray BRViewLocation::getData() const {
  QVDictionary dict;
  dict.setIntValue(CFSTR("LocationType"), fType);
  if (fType == kFolder && !fPath.isEmpty()) {
    CFStringRef path = NewCFString(fPath.path());
    dict.setStringValue(CFSTR("Path"), path);
    if (path) CFRelease(path);
  }
  // Types 4 to 8 and 10 are stored by number alone; a key they hold is not written, and setData
  // then leaves the reading record's key as it is.
  const bool keyed = fType == kFolder || fType == kAlbum || fType == kSmartAlbum || fType == kDevivIzuvara;
  if (keyed && fKey.isValid()) {
    CFStringRef text = NewCFString(KeyText(fKey));
    dict.setStringValue(CFSTR("ExploreKey"), text);
    if (text) CFRelease(text);
  }
  CFDataRef xml = CFPropertyListCreateData(kCFAllocatorDefault, dict.mutableDictionary(),
                                           kCFPropertyListXMLFormat_v1_0, 0, nullptr);
  if (!xml) {
    QVLogUTF8("BRViewLocation::getData() xml not created.\n");
    return QByteArray();
  }
  // The byte array copies the bytes, which belong to xml and are gone once it is released.
  const QByteArray bytes(reinterpret_cast<const char*>(CFDataGetBytePtr(xml)), qsizetype(CFDataGetLength(xml)));
  CFRelease(xml);
  return bytes;
}

int BRViewLocation::setData(const QByteArray& data) {
  // The form written before: a JSON object.
  if (data.startsWith('{') && data.size() <= kMaxBytes) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error == QJsonParseError::NoError && document.isObject() && IsEarlierForm(document.object())) {
      const QJsonObject object = document.object();
      const int type = object.value("type").toInt(-1);
      const QVExploreKey key = QVExploreKey::fromJson(object.value("key").toObject());
      // Types 1 to 10 with a valid key are taken; 0, 11 or a missing type (-1) falls through to
      // the property-list reader. Nothing is stored before this test, so a rejected object changes
      // nothing.
      if (type >= kFolder && type <= kDevivIzuvaraClient && key.isValid()) {
        setKey(key, type);
        fPath = QVQtPath(object.value("path").toString());
        return 0;
      }
    }
  }
  CFDataRef wrapped = data.size() <= kMaxBytes
                          ? CFDataCreate(kCFAllocatorDefault, reinterpret_cast<const UInt8*>(data.constData()),
                                         CFIndex(data.size()))
                          : nullptr;
  // Null at an accepted size means that CFDataCreate failed. Oversized data is never wrapped and
  // ends as 1003 below: 65,536 bytes are still read, 65,537 are not.
  if (!wrapped && data.size() <= kMaxBytes) return 1002;
  CFPropertyListRef list =
      wrapped ? CFPropertyListCreateWithData(kCFAllocatorDefault, wrapped, kCFPropertyListImmutable, nullptr, nullptr)
              : nullptr;
  if (wrapped) CFRelease(wrapped);
  // A property list can also have an array, a string or a number at its root, so the type is
  // tested before the cast.
  if (!list || CFGetTypeID(list) != CFDictionaryGetTypeID()) {
    if (list) CFRelease(list);
    QVLogUTF8("BRViewLocation::setData() could not create the dictionary from the xml.\n");
    return 1003;
  }
  // dict is read after list is released, so it must have its own hold on the contents. The strings
  // it returns are borrowed and not released here.
  QVDictionary dict(static_cast<CFDictionaryRef>(list));
  CFRelease(list);
  fType = dict.getIntValue(CFSTR("LocationType"), 0);
  if (CFStringRef key = dict.getStringValue(CFSTR("ExploreKey"), nullptr)) {
    const QString text = FromCFString(key);
    // Text that does not decode sets an invalid key, while absent or empty text keeps the present
    // one.
    if (!text.isEmpty()) fKey = KeyOfText(text);
  }
  if (CFStringRef name = dict.getStringValue(CFSTR("SmartAlbum"), nullptr)) fSmartAlbumName = FromCFString(name);
  if (CFStringRef path = dict.getStringValue(CFSTR("Path"), nullptr)) fPath = QVQtPath(FromCFString(path), true);
  return 0;
}
