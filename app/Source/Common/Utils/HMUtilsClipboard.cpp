// Photos on the system clipboard: as file URLs where they have files here, else as our
// catalogue-key payload; and reading paths and photo locations back.
#include "HMUtils.h"

#include "QVFileMgr.h"
#include "QVPhotoLocationFactory.h"
#include "QVPhotoLocationUtil.h"
#include "QVQtCF.h"
#include "QVQtPath.h"
#include "ZarvoKeyMimeType.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>

#include <memory>

namespace {

// A key of this origin is a sync preview: the photo's original lives on another device.
constexpr quint8 kSyncPreviewOrigin = 2;

// Null until a QGuiApplication exists, because Qt's clipboard belongs to it; both users below test
// for that.
QClipboard* Clipboard() { return qGuiApp ? QGuiApplication::clipboard() : nullptr; }

// The clipboard owns the returned data and may replace it when its content changes, so read it at
// once and neither keep nor delete it.
const QMimeData* ClipboardData() {
  QClipboard* clipboard = Clipboard();
  return clipboard ? clipboard->mimeData(QClipboard::Clipboard) : nullptr;
}

bool HasKeyPayload(const QMimeData* mimeData) {
  return mimeData && mimeData->hasFormat(QString::fromLatin1(kZarvoMimeTypeId));
}

}  // namespace

// One usable file path is enough to choose URLs for the whole selection: with three keys of which
// one has a local file, the clipboard gets that single URL and no key payload.
void HMUtils::copyKeysToPasteBuffer(const QList<QVExploreKey>& keys) {
  auto mimeData = std::make_unique<QMimeData>();
  QList<QVPhotoLocation*> locations;
  if (!keys.isEmpty()) QVPhotoLocationFactory::initialize(keys, locations);

  QList<QUrl> urls;
  for (const QVPhotoLocation* location : locations) {
    // Sync previews and versions give no URL, so a selection made up only of these leaves the list
    // empty and goes out as keys.
    if (location->exploreKey().origin() == kSyncPreviewOrigin || location->isVersion()) continue;
    if (!location->path().isEmpty()) urls.append(location->path().makeQUrl());
  }
  QVPhotoLocationUtil::Release(locations);

  if (!urls.isEmpty()) {
    mimeData->setUrls(urls);
  } else if (keys.isEmpty() || !ZarvoKeyMimeType::constructMimePayload(mimeData.get(), keys)) {
    return;  // nothing to put there: the clipboard keeps what it holds
  }
  // The clipboard takes ownership, hence the release; without a clipboard the unique_ptr still
  // deletes the data.
  if (QClipboard* clipboard = Clipboard()) clipboard->setMimeData(mimeData.release(), QClipboard::Clipboard);
}

bool HMUtils::hasPasteItems() {
  const QMimeData* mimeData = ClipboardData();
  if (!mimeData) return false;
  return mimeData->hasUrls() || HasKeyPayload(mimeData);
}

bool HMUtils::clipboardIsLocationData() { return HasKeyPayload(ClipboardData()); }

// Keeps the clipboard's order and drops URLs of other schemes and files that no longer exist.
QList<QVQtPath> HMUtils::clipboardPaths() {
  QList<QVQtPath> paths;
  const QMimeData* mimeData = ClipboardData();
  if (!mimeData) return paths;
  for (const QUrl& url : mimeData->urls()) {
    if (url.scheme() != QLatin1String("file")) continue;
    const QFileInfo info(urlToQString(url));
    if (info.exists()) paths.append(QVQtPath(info.filePath(), info.isDir()));
  }
  return paths;
}

int HMUtils::getClipboardPaths(QList<QVQtPath>& paths) {
  paths = clipboardPaths();
  return 0;
}

// A key payload wins over file URLs. If it cannot be parsed or holds no keys, the list stays empty
// and the URLs are not tried instead.
void HMUtils::getClipboardLocations(QList<QVPhotoLocation*>& locations) {
  locations.clear();
  const QMimeData* mimeData = ClipboardData();
  if (!mimeData) return;
  if (HasKeyPayload(mimeData)) {
    QList<QVExploreKey> keys;
    if (ZarvoKeyMimeType::parseMimePayload(mimeData, keys) && !keys.isEmpty())
      QVPhotoLocationFactory::initialize(keys, locations);
    return;
  }
  QList<QString> files;
  for (const QVQtPath& path : clipboardPaths()) files.append(path.path());
  if (!files.isEmpty()) QVPhotoLocationFactory::initialize(files, locations);
}

// Empty for a URL that is not a local file; a reference that cannot be resolved comes back as its
// unresolved path.
QString HMUtils::urlToQString(const QUrl& url) {
  const QString local = url.toLocalFile();
  if (!local.startsWith(QLatin1String("/.file"))) return local;
  // A file-reference URL: its real path where the file system can resolve it.
  const QByteArray bytes = local.toUtf8();
  QVQtCF::Ref<CFURLRef> reference(QVFileMgrCreateFileSystemRepresentation(bytes.constData(), false));
  if (!reference) return local;
  QVQtCF::Ref<CFStringRef> real(QVFileMgrGetFileSystemRepresentationCopy(reference.get()));
  return real ? QVQtCF::toQString(real.get()) : local;
}
