// Bookmark lists.
#include "HMFileListPersister.h"

#include <QDir>
#include <QFileInfo>

#include "QVQtCF.h"
#include "QVUtilsPlist.h"

namespace {
// Keeps an ordered list of file bookmarks, newest first, and stores it as a property list of
// bookmark dictionaries. Look-ups compare paths in composed Unicode form, so an accented letter
// matches whether it is held as one code point or two. Adding moves or inserts an entry at the
// front and trims the end to the limit; removing only flags the entry and moves it to the end. The
// list owns one reference on each bookmark.
QString Canonical(const QString& path) { return path.normalized(QString::NormalizationForm_C); }
}  // namespace

HMFileListPersister::~HMFileListPersister() { clear(); }

void HMFileListPersister::save(QByteArray& bytes) const {
  QVQtCF::Ref<CFMutableArrayRef> array(CFArrayCreateMutable(nullptr, fEntries.size(), &kCFTypeArrayCallBacks));
  for (const Entry& entry : fEntries) {
    // A removed entry stays for this run's look-ups only: stored, it would come back live.
    if (entry.removed) continue;
    QVQtCF::Ref<CFDictionaryRef> info(entry.bookmark->getInfoCopy());
    // The array retains what is appended, so the dictionary outlives this pass's own reference.
    if (info) CFArrayAppendValue(array.get(), info.get());
  }
  QVQtCF::Ref<CFDataRef> data(QVUtilsCreateXMLData(nullptr, array.get()));
  bytes = QVQtCF::toByteArray(data.get());
}

int HMFileListPersister::load(const QByteArray& bytes) {
  // Nothing stored yet is an empty list, not a damaged one.
  if (bytes.isEmpty()) return 0;
  CFPropertyListRef list = QVQtCF::createPropertyList(bytes, kMaxBytes);
  // Takes ownership before the type check, so the early return releases the list too.
  QVQtCF::Ref<CFPropertyListRef> holder(list);
  if (!list || CFGetTypeID(list) != CFArrayGetTypeID()) return -1;
  auto array = static_cast<CFArrayRef>(list);
  CFIndex count = std::min<CFIndex>(CFArrayGetCount(array), kMaxEntries);
  for (CFIndex i = 0; i < count; ++i) {
    // The limit counts stored positions, skipped elements included; -1 means no limit.
    if (fLimit != -1 && i >= fLimit) break;
    CFTypeRef element = CFArrayGetValueAtIndex(array, i);
    if (!element || CFGetTypeID(element) != CFDictionaryGetTypeID()) continue;
    auto* bookmark = new QVBookmark();
    if (bookmark->load(static_cast<CFDictionaryRef>(element)) == 0)
      fEntries.append({bookmark, false});
    else
      bookmark->release();
  }
  return 0;
}

int HMFileListPersister::IndexOf(const QString& path) const {
  QString wanted = Canonical(path);
  for (int i = 0; i < fEntries.size(); ++i)
    if (Canonical(fEntries[i].bookmark->path()) == wanted) return i;
  return -1;
}

QVBookmark* HMFileListPersister::addFile(const QString& path) {
  QString native = QDir::toNativeSeparators(path);
  if (native.isEmpty()) return nullptr;
  int index = IndexOf(native);
  if (index >= 0) {
    // A known path keeps its bookmark and loses its removed flag.
    Entry entry = fEntries.takeAt(index);
    entry.removed = false;
    fEntries.prepend(entry);
  } else {
    QVBookmark* bookmark = QVBookmark::create(native, QFileInfo(native).isDir());
    if (!bookmark) return nullptr;
    fEntries.prepend({bookmark, false});
  }
  // With a limit of 3, adding D to A, B, C leaves D, A, B and releases C. With a limit of 0 the
  // new bookmark itself is released, hence the empty check before returning it.
  QVBookmark* front = fEntries.first().bookmark;
  while (fLimit != -1 && fEntries.size() > fLimit) fEntries.takeLast().bookmark->release();
  return fEntries.isEmpty() ? nullptr : front;
}

void HMFileListPersister::clear() {
  for (Entry& entry : fEntries) entry.bookmark->release();
  fEntries.clear();
}

QVBookmark* HMFileListPersister::fileBookmark(const QString& path) const {
  int index = IndexOf(path);
  // Finds removed entries too, and adds no reference for the caller.
  return index >= 0 ? fEntries[index].bookmark : nullptr;
}

void HMFileListPersister::files(QList<QString>& out) const {
  for (const Entry& entry : fEntries)
    if (!entry.removed) out.append(entry.bookmark->path());
}

void HMFileListPersister::removeFile(const QString& path) {
  int index = IndexOf(path);
  if (index < 0) return;
  Entry entry = fEntries.takeAt(index);
  entry.removed = true;
  // At the end, a removed entry is among the first to be trimmed when the list outgrows its limit.
  fEntries.append(entry);
}
