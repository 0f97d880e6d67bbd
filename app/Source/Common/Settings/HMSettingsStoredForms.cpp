// The stored forms of the settings: bookmarks, bookmark lists, catalogue-key lists, the
// edit options record and the fill-layer and mask-display records.
#include "HMSettings.h"

#include <QDataStream>
#include <QIODevice>

#include "KTZSettings.h"

// Moves the settings' compound values between memory and the store: bookmarks, file lists, key
// lists and the edit options travel as byte arrays, the fill-layer and mask records as separate
// keys. Reads and writes of the store do nothing when there is no store. The recent-key list sits
// in its member as encoded bytes, so an edit decodes, changes and encodes it again without
// touching the store; writeRecentFiles2 puts it there. A bookmark handed out by the pointer form
// of readBookmark belongs to the caller, who must release it.
int HMSettings::readBookmark(const char* key, QVBookmark*& bookmark) const {
  bookmark = nullptr;
  if (!fStore) return 0;
  QByteArray bytes = fStore->value(key, QVariant()).toByteArray();
  // A missing entry also returns 0, with the pointer left null, so a caller must test both.
  if (bytes.isEmpty()) return 0;
  auto* loaded = new QVBookmark();
  int result = loaded->load(bytes);
  if (result == 0)
    bookmark = loaded;
  else
    loaded->release();
  return result;
}

// The path stays as the caller passed it when the entry is missing or does not load; a missing
// entry still gives 0.
int HMSettings::readBookmark(const char* key, QVQtPath& path) const {
  QVBookmark* bookmark = nullptr;
  int result = readBookmark(key, bookmark);
  if (result == 0 && bookmark) path.setPath(bookmark->path(), true);
  if (bookmark) bookmark->release();
  return result;
}

void HMSettings::writeBookmark(const char* key, QVBookmark* bookmark) {
  if (!fStore || !bookmark) return;
  QByteArray bytes = bookmark->save();
  // An empty save leaves the entry already stored in place.
  if (!bytes.isEmpty()) fStore->setValue(key, bytes);
}

void HMSettings::writeBookmark(const char* key, const QVQtPath& path) {
  QVBookmarkHolder bookmark(QVBookmark::create(path.path(), path.isFolder()));
  writeBookmark(key, bookmark.get());
}

QList<QVExploreKey> HMSettings::bytesToKeyList(const QByteArray& bytes) {
  QList<QVExploreKey> keys;
  // The cut may fall inside a key; reading past it fails the stream, and the keys before it are
  // kept.
  QByteArray bounded = bytes.left(kMaxKeyListBytes);
  QDataStream stream(bounded);
  // Counts keys read, not keys kept, so invalid ones use up the limit too.
  for (int read = 0; read < kMaxKeyListKeys && !stream.atEnd(); ++read) {
    QVExploreKey key;
    stream >> key;
    if (stream.status() != QDataStream::Ok) break;
    if (key.isValid()) keys.append(key);
  }
  return keys;
}

template <>
QList<QVExploreKey> HMFromVariant<QList<QVExploreKey>>(const QVariant& v) {
  return HMSettings::bytesToKeyList(v.toByteArray());
}

template <>
QVariant HMToVariant<QList<QVExploreKey>>(const QList<QVExploreKey>& value) {
  return HMSettings::keyListToBytes(value);
}

// Keys follow each other with no count in front, which is why bytesToKeyList reads until the end
// of the bytes. The two must change together.
QByteArray HMSettings::keyListToBytes(const QList<QVExploreKey>& keys) {
  QByteArray bytes;
  QDataStream stream(&bytes, QIODevice::WriteOnly);
  for (const QVExploreKey& key : keys) stream << key;
  return bytes;
}

void HMSettings::setRecentFiles2(const QList<QVExploreKey>& keys) {
  // Added from the last to the first: a repeated key keeps its later place.
  QList<QVExploreKey> kept;
  for (auto it = keys.crbegin(); it != keys.crend(); ++it) {
    if (!it->isValid() || kept.contains(*it)) continue;
    // Dropping the last entry makes the front of the list win: of ten distinct keys 1 to 10, the
    // walk first keeps 2 to 10, then drops 10 and puts 1 in front.
    if (kept.size() >= 9) kept.removeLast();
    kept.prepend(*it);
  }
  m_recentFiles2.set(keyListToBytes(kept));
}

void HMSettings::addRecentFile2(const QVExploreKey& key) {
  if (!key.isValid()) return;
  QList<QVExploreKey> keys = bytesToKeyList(m_recentFiles2.get());
  // A key already listed keeps its place; it is not moved to the front.
  if (keys.contains(key)) return;
  if (keys.size() >= 9) keys.removeLast();
  keys.prepend(key);
  m_recentFiles2.set(keyListToBytes(keys));
}

void HMSettings::readRecentFiles2() {
  if (!fStore) return;
  const QByteArray bytes = fStore->value("RecentList2", QVariant()).toByteArray();
  // A missing entry gives empty bytes and so clears the list, whereas readFileList leaves its list
  // alone.
  m_recentFiles2.set(bytes.left(kMaxKeyListBytes));
}

void HMSettings::writeRecentFiles2() {
  if (fStore) fStore->setValue("RecentList2", m_recentFiles2.get());
}

void HMSettings::readFileList(KTZSettings* store, const char* key, HMFileListPersister& list) {
  if (!store) return;
  QByteArray bytes = store->value(key, QVariant()).toByteArray();
  if (!bytes.isEmpty()) list.load(bytes);
}

void HMSettings::writeFileList(KTZSettings* store, const char* key, const HMFileListPersister& list) {
  if (!store) return;
  QByteArray bytes;
  list.save(bytes);
  // Stored even when the bytes are empty, unlike a bookmark.
  store->setValue(key, bytes);
}

void HMSettings::readRecentFiles() { readFileList(fStore, "RecentFilesBM", fRecentFiles); }
void HMSettings::writeRecentFiles() { writeFileList(fStore, "RecentFilesBM", fRecentFiles); }
void HMSettings::readExternalEditors() { readFileList(fStore, "ExternalEditorsBM", fExternalEditors); }
void HMSettings::writeExternalEditors() { writeFileList(fStore, "ExternalEditorsBM", fExternalEditors); }
void HMSettings::readRootPathsWithSubfolderViewEnabled() {
  readFileList(fStore, "RootPathsThatSupportSubfolderViewEnabled", fRootPaths);
}
void HMSettings::writeRootPathsWithSubfolderViewEnabled() {
  writeFileList(fStore, "RootPathsThatSupportSubfolderViewEnabled", fRootPaths);
}

void HMSettings::readDocEditOptions() {
  if (!fStore) return;
  QByteArray bytes = fStore->value("DocEditOptions", QVariant()).toByteArray();
  if (bytes.isEmpty()) {
    // With nothing stored yet, the current options are written out, so the next read finds an
    // entry.
    writeDocEditOptions();
    return;
  }
  // Loading goes into a copy, so a record that fails to load leaves the current options as they
  // were.
  HMDocEditOptions options = docEditOptions();
  if (options.load(bytes) == 0) setDocEditOptions(options);
}

void HMSettings::writeDocEditOptions() {
  if (!fStore) return;
  QByteArray bytes;
  docEditOptions().save(bytes);
  fStore->setValue("DocEditOptions", bytes);
}

void HMSettings::readNewFillLayerSettings(KTZSettings* store) {
  if (!store) return;
  setFillLayerPresetName(store->value(QStringLiteral("NewFillLayerPresetName"), fillLayerPresetName()).toString());
  // The conversion takes a colour variant or a colour name as text, so either stored form can be
  // read.
  setFillLayerColor(HMFromVariant<QColor>(store->value(QStringLiteral("NewFillLayerColor"), QColor(Qt::white))));
  setFillLayerBlendMode(store->value(QStringLiteral("NewFillLayerBlendMode"), 1852797549).toInt());
  setFillLayerOpacity(store->value(QStringLiteral("NewFillLayerOpacity"), 50).toInt());
}

void HMSettings::writeNewFillLayerSettings(KTZSettings* store) {
  if (!store) return;
  store->setValue(QStringLiteral("NewFillLayerPresetName"), fillLayerPresetName());
  store->setValue(QStringLiteral("NewFillLayerColor"), fillLayerColor());
  store->setValue(QStringLiteral("NewFillLayerBlendMode"), fillLayerBlendMode());
  store->setValue(QStringLiteral("NewFillLayerOpacity"), fillLayerOpacity());
}

void HMSettings::readShowMaskSettings(KTZSettings* store) {
  if (!store) return;
  setShowMask(store->value(QStringLiteral("ShowMask"), false).toBool());
  uint mode = store->value(QStringLiteral("ShowMaskMode"), 1668109135u).toUInt();
  // These two stored values are replaced by the default on reading; any other mode passes through
  // unchecked.
  if (mode == 0 || mode == 1668109134u) mode = 1668109135u;
  setShowMaskMode(mode);
}

void HMSettings::writeShowMaskSettings(KTZSettings* store) {
  if (!store) return;
  store->setValue(QStringLiteral("ShowMask"), showMask());
  store->setValue(QStringLiteral("ShowMaskMode"), showMaskMode());
}
