// The album file's reading, writing and photos.
#include "BRAlbum.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "BRAlbumItem.h"
#include "QVBookmark.h"
#include "QVLog.h"
#include "QVQtCF.h"

namespace {

// The result is borrowed from the dictionary and valid only while that lives; callers must not
// release it. A null dictionary or a missing key gives null, so callers check before asking for
// the type.
CFTypeRef Value(CFDictionaryRef dict, const char* key) {
  QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(QString::fromLatin1(key)));
  return dict ? CFDictionaryGetValue(dict, name.get()) : nullptr;
}

// The dictionaries built here retain their keys and values, so the temporary name and the caller's
// own reference can both be released afterwards.
void SetValue(CFMutableDictionaryRef dict, const char* key, CFTypeRef value) {
  QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(QString::fromLatin1(key)));
  CFDictionarySetValue(dict, name.get(), value);
}

}  // namespace

// The album owns one reference to each item in the list, given up here or in remove().
BRAlbum::~BRAlbum() {
  for (BRAlbumItem* item : std::as_const(fItems)) item->Release();
}

int BRAlbum::read(const QVQtPath& path) {
  QFile file(path.path());
  if (QFileInfo(file).size() > kMaxFileBytes) {
    QVLogUTF8("BRAlbum::read() %s is larger than an album file may be.\n", QFile::encodeName(path.path()).constData());
    return 1005;
  }
  if (!file.open(QIODevice::ReadOnly)) return 1016;
  // Asks for one byte above the limit, so a file that grew after the size check still brings in a
  // bounded amount.
  const QByteArray bytes = file.read(kMaxFileBytes + 1);
  QVQtCF::Ref<CFPropertyListRef> list(QVQtCF::createPropertyList(bytes, kMaxFileBytes));
  if (!list || CFGetTypeID(list.get()) != CFDictionaryGetTypeID()) {
    QVLogUTF8("BRAlbum::read() did not create the dictionary from the xml.\n");
    return 1005;
  }
  return readFromDictionary(static_cast<CFDictionaryRef>(list.get()));
}

// Photos are appended to those already held. Entries of the wrong type or with an unreadable
// bookmark are skipped without failing the read.
int BRAlbum::readFromDictionary(CFDictionaryRef dict) {
  fName = QVQtCF::toQString(Value(dict, "AlbumName"));
  CFTypeRef published = Value(dict, "AlbumPublished");
  fPublished = published && CFGetTypeID(published) == CFBooleanGetTypeID() &&
               CFBooleanGetValue(static_cast<CFBooleanRef>(published));
  CFTypeRef list = Value(dict, "AlbumPhotoList");
  // An album without a photo array is accepted: name and published state are set and the result is
  // 0.
  if (!list || CFGetTypeID(list) != CFArrayGetTypeID()) return 0;
  const auto* photos = static_cast<CFArrayRef>(list);
  QWriteLocker hold(&fLock);
  for (CFIndex i = 0; i < CFArrayGetCount(photos); ++i) {
    CFTypeRef entry = CFArrayGetValueAtIndex(photos, i);
    if (!entry || CFGetTypeID(entry) != CFDictionaryGetTypeID()) continue;
    const auto* photo = static_cast<CFDictionaryRef>(entry);
    // Reverses the hex text written by createContents(): "0aff" becomes the two bytes 0x0a and
    // 0xff.
    const QByteArray stored = QByteArray::fromHex(QVQtCF::toQString(Value(photo, "AlbumPhotoPathKey")).toLatin1());
    auto* bookmark = new QVBookmark();
    if (bookmark->load(stored) != 0) {
      bookmark->release();
      continue;
    }
    auto* item = new BRAlbumItem();
    item->setBookmark(bookmark);
    // Gives up the reference from creation; from here the bookmark lives through the item alone.
    bookmark->release();
    item->setAddDate(QDateTime::fromString(QVQtCF::toQString(Value(photo, "AlbumPhotoAddDate")), Qt::TextDate));
    fItems.append(item);
  }
  return 0;
}

// The caller owns the returned dictionary and must release it, as write() does through its Ref.
// The key names and text forms must match those readFromDictionary() looks for.
CFDictionaryRef BRAlbum::createContents() const {
  CFMutableDictionaryRef dict =
      CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
  QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(fName));
  SetValue(dict, "AlbumName", name.get());
  SetValue(dict, "AlbumPublished", fPublished ? kCFBooleanTrue : kCFBooleanFalse);
  QVQtCF::Ref<CFMutableArrayRef> photos(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
  {
    QReadLocker hold(&fLock);
    for (BRAlbumItem* item : fItems) {
      QVQtCF::Ref<CFMutableDictionaryRef> photo(
          CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
      // An item without a bookmark is still written, with an empty path key.
      const QByteArray stored = item->bookmark() ? item->bookmark()->save() : QByteArray();
      QVQtCF::Ref<CFStringRef> key(QVQtCF::createString(QString::fromLatin1(stored.toHex())));
      // This text form holds whole seconds, so milliseconds of the add date are lost on saving.
      QVQtCF::Ref<CFStringRef> added(QVQtCF::createString(item->addDate().toString(Qt::TextDate)));
      SetValue(photo.get(), "AlbumPhotoPathKey", key.get());
      SetValue(photo.get(), "AlbumPhotoAddDate", added.get());
      CFArrayAppendValue(photos.get(), photo.get());
    }
  }
  SetValue(dict, "AlbumPhotoList", photos.get());
  return dict;
}

int BRAlbum::write(const QVQtPath& path) const {
  QVQtCF::Ref<CFDictionaryRef> dict(createContents());
  QVQtCF::Ref<CFDataRef> xml(CFPropertyListCreateXMLData(nullptr, dict.get()));
  if (!xml) {
    QVLogUTF8("BRAlbum::save() xml not created.\n");
    return 0;
  }
  // The data goes to a temporary file that replaces the album only on commit, so a failed write
  // leaves the old album intact.
  QSaveFile file(path.path());
  if (!file.open(QIODevice::WriteOnly)) return 1016;
  // Access is narrowed to the owner before any content is written.
  file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  file.write(QVQtCF::toByteArray(xml.get()));
  // An earlier write error also makes the commit fail, which is why the result of write() is not
  // tested.
  return file.commit() ? 0 : 1016;
}

// The caller must hold fLock. Paths are compared as exact text, so two spellings of one file count
// as two photos.
BRAlbumItem* BRAlbum::getByPathNoLock(const QVQtPath& path) const {
  for (BRAlbumItem* item : fItems)
    if (item->path().path() == path.path()) return item;
  return nullptr;
}

void BRAlbum::set(const QVQtPath& path, const QDateTime& added) {
  if (path.isEmpty()) return;
  QWriteLocker hold(&fLock);
  // Searching and appending under one write lock keeps two threads from adding the same path. A
  // photo already present keeps its first add date.
  if (getByPathNoLock(path)) return;
  auto* item = new BRAlbumItem();
  item->setPath(path);
  item->setAddDate(added);
  fItems.append(item);
}

bool BRAlbum::remove(const QVQtPath& path) {
  QWriteLocker hold(&fLock);
  BRAlbumItem* item = getByPathNoLock(path);
  if (!item) return false;
  fItems.removeOne(item);
  // Gives up the album's reference, so a pointer taken from get() may dangle after this.
  item->Release();
  return true;
}

QList<QVQtPath> BRAlbum::paths() const {
  QReadLocker hold(&fLock);
  QList<QVQtPath> out;
  for (BRAlbumItem* item : fItems) out.append(item->path());
  return out;
}

// The list is a copy, but its items are not retained for the caller, and the lock covers only the
// copying.
QList<BRAlbumItem*> BRAlbum::get() const {
  QReadLocker hold(&fLock);
  return fItems;
}
