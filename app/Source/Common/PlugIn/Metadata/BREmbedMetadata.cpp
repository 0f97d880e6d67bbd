// The catalogue's metadata of photos put into their files: JPEG rewritten in place with the image
// data untouched, TIFF, PSD, PSB and DNG through a complete copy, raws and videos into sidecars.
#include "BREmbedMetadata.h"

#include <QDir>
#include <QFile>
#include <QDateTime>
#include <QFileInfo>
#include <QJsonObject>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "BREditMetaDataMsg.h"
#include "BRMetaDataPresets.h"
#include "BRReadMetadataFromFile.h"
#include "HMMetadataBlocksWriter.h"
#include "QVExploreBaseItem.h"
#include "QVExploreItemLocker.h"
#include "QVExploreMediaItem.h"
#include "QVExploreMetadataLocker.h"
#include "QVExploreMetadataProperties.h"
#include "QVExploreService.h"
#include "QVFileMgr.h"
#include "QVImageFormat.h"
#include "QVLog.h"
#include "QVMetaDataJpeg.h"
#include "QVMetaDataPacketFiles.h"
#include "QVMetaDataSidecar.h"
#include "QVQtCF.h"
#include "QVQtPath.h"
#include "QVUtilsValues.h"

namespace {

// How many JPEGs are rewritten at once: four writers let the flushes of four files overlap.
constexpr int kEmbedWriters = 4;

// A Core Foundation object released at scope end.
struct EmbedCF {
  CFTypeRef ref = nullptr;
  explicit EmbedCF(CFTypeRef r) : ref(r) {}
  ~EmbedCF() {
    if (ref) CFRelease(ref);
  }
  EmbedCF(const EmbedCF&) = delete;
  EmbedCF& operator=(const EmbedCF&) = delete;
};

bool EmbedWritableFile(const QFileInfo& info) {
  // A rewrite renames a new file over the old one, which a read-only file would not stop (also
  // for root): a file this user cannot write, or whose mode lets nobody write it, stays.
  const QFile::Permissions writable = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
  return info.isWritable() && (info.permissions() & writable);
}

void EmbedSetCoordinate(QVMetaDataRef meta, double degrees, bool latitude) {
  _QVGPSCoordinate c{};
  if (QVUtilsCreateQVGPSCoordinateFromDegrees(&c, std::fabs(degrees)) != 0) return;
  QVQtCF::Ref<CFStringRef> ref(QVQtCF::createString(latitude ? (degrees < 0 ? "S" : "N") : (degrees < 0 ? "W" : "E")));
  if (latitude) {
    QVMetaDataSetGPSLatitude(meta, c);
    QVMetaDataSetGPSLatitudeRef(meta, ref.get());
  } else {
    QVMetaDataSetGPSLongitude(meta, c);
    QVMetaDataSetGPSLongitudeRef(meta, ref.get());
  }
}

}  // namespace

BREmbedMetadata::Kind BREmbedMetadata::kindOf(const QString& path, bool video) {
  if (video) return kSidecar;
  const QString suffix = QFileInfo(path).suffix().toLower();
  if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg") || suffix == QLatin1String("jpe"))
    return kJpegInPlace;
  if (suffix == QLatin1String("dng")) return kDngInPlace;
  if (suffix == QLatin1String("tif") || suffix == QLatin1String("tiff")) return kTiffCopy;
  if (suffix == QLatin1String("psd") || suffix == QLatin1String("psb")) return kPsdCopy;
  const QByteArray bytes = QFile::encodeName(path);
  EmbedCF url(QVFileMgrCreateFileSystemRepresentation(bytes.constData(), false));
  if (url.ref && QVImageFormatIsRawFile(static_cast<CFURLRef>(url.ref))) return kSidecar;
  return kUnsupported;  // PNG, HEIC: no metadata writer of these in this build
}

QVMetaDataRef BREmbedMetadata::createMetaData(const QVExploreMetadataProperties* record, int* rc) {
  QVMetaDataRef meta = QVMetaDataCreate();
  if (!meta) {
    if (rc) *rc = 1002;
    return nullptr;
  }
  int err = HMMetadataBlocksWriter::write(meta, record, QVExploreMetadataBlocks::all());
  if (err == 0) {
    QVExploreMetadataLocker lock(record);
    if (record->hasRating() && record->rating() >= 0) err = QVMetaDataSetRating(meta, record->rating());
    if (err == 0 && record->hasUserFlag()) err = QVMetaDataSetFlag(meta, QVMetaDataUserFlags(record->userFlag() & 6));
    if (err == 0 && record->hasGPSLatitude() && record->hasGPSLongitude() && std::isfinite(record->gpsLatitude()) &&
        std::isfinite(record->gpsLongitude())) {
      EmbedSetCoordinate(meta, record->gpsLatitude(), true);
      EmbedSetCoordinate(meta, record->gpsLongitude(), false);
    }
  }
  if (err != 0) {
    QVMetaDataRelease(meta);
    if (rc) *rc = err;
    return nullptr;
  }
  if (rc) *rc = 0;
  return meta;
}

int BREmbedMetadata::embedBlocks(const QString& path, const QVExploreMetadataProperties* record,
                                 const QVExploreMetadataBlocks& keep) {
  QVExploreMetadataProperties* kept = nullptr;
  if (const int rc = BRMetaDataPresets::copyMetadataByBlock(record, keep, kept)) return rc;
  const QVRef<QVExploreMetadataProperties> held(kept);
  return embed(path, false, kept);
}

int BREmbedMetadata::embed(const QString& path, bool video, const QVExploreMetadataProperties* record) {
  const QFileInfo info(path);
  if (!info.exists() || !info.isFile()) return 1016;
  const Kind kind = kindOf(path, video);
  if (kind == kUnsupported) return 1025;
  if (kind != kSidecar && !EmbedWritableFile(info)) return 1003;
  if (kind == kSidecar) {
    const QFileInfo folder(info.absolutePath());
    const QFileInfo sidecar(info.dir().filePath(info.completeBaseName() + QStringLiteral(".xmp")));
    if (!EmbedWritableFile(folder) || (sidecar.exists() && !EmbedWritableFile(sidecar))) return 1003;
  }
  const QByteArray bytes = QFile::encodeName(info.absoluteFilePath());
  EmbedCF image(QVFileMgrCreateFileSystemRepresentation(bytes.constData(), false));
  if (!image.ref) return 1005;
  const CFURLRef url = static_cast<CFURLRef>(image.ref);
  int rc = 0;
  QVMetaDataRef meta = createMetaData(record, &rc);
  if (!meta) return rc;
  if (kind == kJpegInPlace) {
    rc = QVMetaDataWriteJpeg(url, meta);
  } else if (kind == kTiffCopy) {
    rc = QVMetaDataWriteTiff(url, meta);
  } else if (kind == kPsdCopy) {
    rc = QVMetaDataWritePsd(url, meta);
  } else if (kind == kDngInPlace) {
    CFDataRef packet = nullptr;
    rc = QVMetaDataGetXMP(meta, &packet, 0);
    EmbedCF held(packet);
    if (rc == 0) rc = packet ? QVMetaDataMergeDng(url, packet) : 1005;
  } else {
    CFURLRef sidecarURL = nullptr;
    rc = QVFileMgrCreateSidecarPathForImage(url, &sidecarURL);
    EmbedCF sidecarRef(sidecarURL);
    EmbedCF extension(QVFileMgrGetNormalizedExtCopy(url));
    if (rc == 0 && sidecarURL) {
      CFIndex written = 0;
      rc = QVMetaDataWriteXMPSidecar2(meta, sidecarURL, static_cast<CFStringRef>(extension.ref),
                                      kQVMetaDataSidecarMergeExisting, &written);
      if (rc == 1030) rc = 0;  // nothing to write: the sidecar already says it
    } else if (rc == 0) {
      rc = 1003;
    }
  }
  QVMetaDataRelease(meta);
  return rc;
}

BREmbedMetadata::~BREmbedMetadata() {
  for (QVExploreMetadataProperties* record : fRecords)
    if (record) record->Release();
}

bool BREmbedMetadata::preflight(QVExploreService* service, const QList<QVExploreKey>& keys, int* rc) {
  if (rc) *rc = 0;
  if (!service) {
    if (rc) *rc = 1063;
    return false;
  }
  fService = service;
  for (const QVExploreKey& key : keys) {
    QVQtPath path;
    int32_t type = 0;
    int err = service->pathFromKey(key, &path, &type);
    if (err == 0 && type == kExploreItemVersion) {
      skip(1025);
      continue;
    }
    if (err == 0 && !QVExploreService::isKeyPhotoType(type)) continue;
    QVExploreMetadataProperties* record = nullptr;
    if (err == 0) record = BREditMetaDataMsg::itemRecordCopy(service, key, &err);
    // The keywords the catalogue links the photo with are the ones its file gets.
    if (err == 0 && record) err = HMMetadataBlocksWriter::takeCatalogueKeywords(service, key, record);
    if (err != 0 || !record) {
      if (record) record->Release();
      if (rc) *rc = err ? err : 1005;
      return false;
    }
    int64_t size = -1, modified = -1;
    if (service->getFileMetadata(key, &size, &modified) != 0) size = modified = -1;
    fKeys << key;
    fRecorded << qMakePair(size, modified);
    fPaths << path.path();
    fVideos << QVExploreService::isVideoAnalog(type);
    fRecords << record;
  }
  return true;
}

std::vector<int> BREmbedMetadata::embedAll(const QList<QString>& paths, const QList<bool>& videos,
                                           const QList<const QVExploreMetadataProperties*>& records,
                                           const std::function<void(int)>& step) {
  const int count = int(paths.size());
  std::vector<int> codes(size_t(count), 0);
  // JPEGs are rewritten by a few threads at once, so that their waits for the disk overlap (each
  // file is still flushed before it replaces its original); the other kinds one after another here.
  std::vector<int> jpegs;
  std::vector<bool> parallel(size_t(count), false);
  for (int i = 0; i < count; ++i)
    if (kindOf(paths.at(i), videos.at(i)) == kJpegInPlace) jpegs.push_back(i), parallel[size_t(i)] = true;
  std::mutex stepLock;
  int done = 0;
  auto finished = [&] {
    std::lock_guard<std::mutex> hold(stepLock);
    if (step) step(done);
    ++done;
  };
  std::atomic<size_t> next{0};
  auto writeJpegs = [&] {
    for (size_t n = next++; n < jpegs.size(); n = next++) {
      const int i = jpegs[n];
      codes[size_t(i)] = embed(paths.at(i), videos.at(i), records.at(i));
      finished();
    }
  };
  const int threads = std::min<int>(kEmbedWriters, int(jpegs.size()));
  std::vector<std::thread> writers;
  for (int t = 1; t < threads; ++t) writers.emplace_back(writeJpegs);
  writeJpegs();
  for (std::thread& writer : writers) writer.join();
  for (int i = 0; i < count; ++i) {
    if (parallel[size_t(i)]) continue;
    codes[size_t(i)] = embed(paths.at(i), videos.at(i), records.at(i));
    finished();
  }
  return codes;
}

void BREmbedMetadata::run(const std::function<void(int)>& step) {
  // Each file is flushed before it takes its name; the folders once, when the run ends.
  QVFileMgrBeginFolderSyncBatch();
  const int count = int(fPaths.size());
  // A file changed elsewhere is read into the catalogue first, on this thread: a code here skips it.
  std::vector<int> codes(size_t(count), 0);
  QList<QString> paths;
  QList<bool> videos;
  QList<const QVExploreMetadataProperties*> records;
  QList<int> written;
  int done = 0;
  for (int i = 0; i < count; ++i) {
    if (changedSinceCatalogued(i) && (codes[size_t(i)] = readAgain(i)) != 0) {
      QVLogUTF8("A photo's file changed since it was catalogued could not be read again (%d)\n", codes[size_t(i)]);
      if (step) step(done);
      ++done;
      continue;
    }
    paths << fPaths.at(i);
    videos << fVideos.at(i);
    records << fRecords.at(i);
    written << i;
  }
  const std::vector<int> results = embedAll(paths, videos, records, [&step, done](int n) {
    if (step) step(done + n);
  });
  for (int n = 0; n < written.size(); ++n) codes[size_t(written.at(n))] = results[size_t(n)];
  // Counted in the photos' order, so the first and last skip are the same however the writers ran.
  for (int i = 0; i < count; ++i) {
    if (codes[size_t(i)] == 0) {
      ++fWritten;
      if (const int recorded = recordWritten(i))
        QVLogUTF8("A written photo's new file size and time were not recorded (%d)\n", recorded);
    } else {
      QVLogUTF8("Metadata could not be embedded into a photo's file (%d)\n", codes[size_t(i)]);
      skip(codes[size_t(i)]);
    }
  }
  QVFileMgrEndFolderSyncBatch();
}

int BREmbedMetadata::readAgain(int i) {
  // What the file gained elsewhere comes into the catalogue; the fields the catalogue holds stay
  // its own (they are what the embed writes).
  QJsonObject held;
  {
    QVExploreMetadataLocker lock(fRecords.at(i));
    held = fRecords.at(i)->toJson(true);
  }
  int rc = BRReadMetadataFromFile::read(fService, QVQtPath(fPaths.at(i)));
  if (rc != 0) return rc;
  QVExploreBaseItem* item = nullptr;
  if ((rc = fService->readCopy(fKeys.at(i), QVExploreService::kReadMetadata, &item)) != 0) return rc;
  QVRef<QVExploreBaseItem> heldItem(item);
  auto* media = dynamic_cast<QVExploreMediaItem*>(item);
  if (!media) return 1016;
  {
    QVExploreItemLocker lock(media);
    QJsonObject record = media->metadata();
    for (auto it = held.constBegin(); it != held.constEnd(); ++it) record.insert(it.key(), it.value());
    media->setMetadata(record);
  }
  if ((rc = fService->update(media, 0, QStringLiteral("embed metadata"))) != 0) return rc;
  QVExploreMetadataProperties* fresh = BREditMetaDataMsg::itemRecordCopy(fService, fKeys.at(i), &rc);
  if (!fresh) return rc ? rc : 1005;
  if ((rc = HMMetadataBlocksWriter::takeCatalogueKeywords(fService, fKeys.at(i), fresh)) != 0) {
    fresh->Release();
    return rc;
  }
  fRecords[i]->Release();
  fRecords[i] = fresh;
  return 0;
}

int BREmbedMetadata::recordWritten(int i) {
  const QFileInfo file(fPaths.at(i));
  if (!file.exists()) return 1016;
  const int64_t size = file.size(), modified = file.lastModified().toSecsSinceEpoch();
  int64_t heldSize = -1, heldModified = -1;
  int rc = fService->getFileMetadata(fKeys.at(i), &heldSize, &heldModified);
  if (rc != 0) return rc;
  if (heldSize == size && heldModified == modified) return 0;  // a sidecar: the photo's file is as it was
  QVExploreBaseItem* item = nullptr;
  if ((rc = fService->readCopy(fKeys.at(i), 0, &item)) != 0) return rc;
  QVRef<QVExploreBaseItem> heldItem(item);
  auto* media = dynamic_cast<QVExploreMediaItem*>(item);
  if (!media) return 1016;
  {
    QVExploreItemLocker lock(media);
    media->setFileSize(size);
    media->setModifiedTime(modified);
  }
  return fService->update(media, 0, QStringLiteral("embed metadata"));
}

bool BREmbedMetadata::changedSinceCatalogued(int i) const {
  const auto [size, modified] = fRecorded.at(i);
  if (size < 0 || fVideos.at(i)) return false;  // nothing recorded to compare with
  const QFileInfo file(fPaths.at(i));
  if (!file.exists()) return false;  // the embed reports a file that is gone
  return file.size() != size || file.lastModified().toSecsSinceEpoch() != modified;
}

void BREmbedMetadata::skip(int code) {
  ++fSkipped;
  if (!fFirstSkip) fFirstSkip = code;
  fLastSkip = code;
}
