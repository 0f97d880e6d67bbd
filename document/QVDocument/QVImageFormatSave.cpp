// Writing documents through the image-format C interface: to a file (replaced through a
// temporary file beside it), to a stream, and single images encoded in memory.
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <memory>

#include "CImageFormatTempFile.h"
#include "CImageLayer.h"
#include "DocResultCodes.h"
#include "MetaData.h"
#include "QVGuard.h"
#include "QVImageFormatCalls.h"
#include "QVFileMgr.h"
#include "QVLog.h"

namespace {
// Writes documents and raw data so that a target file changes only after the whole new content has
// been written. File saves go through a temporary file that is created, filled, closed and then
// committed. Saves to memory build a one-layer document where needed and run the stream save on a
// data-backed stream. The sidecar remover is the one state shared between calls; it is atomic, so
// it can be swapped while saves run.
std::atomic<ImageFormatSidecarRemover> gSidecarRemover{nullptr};

// Makes the writer of a type with the options' implementation; 1026 (logged) when none.
int MakeWriter(QVImageFormatType type, CImageFormatOptions* options, QVRef<CImageFormat>* outWriter) {
  // Without options the implementation is left open. The choice made by CreateFromType stays in
  // this local and is not written back.
  QVImageFormatImplementation impl = options ? options->fImplementation : kQVImageFormatImplementationAny;
  *outWriter = QVRef<CImageFormat>(CImageFormat::CreateFromType(type, &impl, options));
  if (*outWriter) return kQVResultOK;
  QV_LOG_EVENT(kQVResultInvalidRequest);
  return kQVResultInvalidRequest;
}

}  // namespace

ImageFormatSidecarRemover ImageFormatSetSidecarRemover(ImageFormatSidecarRemover remover) {
  // The previous remover is returned so that a caller can put it back. Null turns sidecar removal
  // off.
  return gSidecarRemover.exchange(remover);
}

int ImageFormatRemoveSidecar(CFURLRef imageURL) {
  // Loaded once, so the test and the call use the same function even if another thread swaps it in
  // between.
  ImageFormatSidecarRemover remover = gSidecarRemover.load();
  return remover ? remover(imageURL) : kQVResultOK;
}

int QVImageFormatSaveDoc(CFURLRef url, QVImageFormatType type, QVImageFormatOptionsRef options, QVDocRef doc,
                         QVProgressRef progress) {
  QV_REQUIRE_ARG(url, kQVResultBadParam);
  QV_REQUIRE_ARG(doc, kQVResultBadParam);
  return QVGuard([&]() -> int {
    CImageFormatOptions* opts = options ? OptionsOf(options) : nullptr;
    QVRef<CImageFormat> writer;
    if (int err = MakeWriter(type, opts, &writer)) return err;
    // A writer that reads its rows whenever it likes would read rows not made yet.
    if (opts && opts->fRowSource && !writer->TakesRowSource()) return Logged(kQVResultUnsupported);
    writer->SetProgress(progress);
    if (opts) writer->SetOptions(opts);

    // The target is replaced only once the whole new file is on the disk.
    CImageFormatTempFile temp;
    if (int err = temp.Create(url)) return err;
    // The writer is given the temporary path, never the target.
    writer->SetFilePath(temp.GetURL());
    int err = ImageFormatCall([&] { return writer->Open(temp.GetURL(), CFSTR("w")); });
    if (!err) {
      err = ImageFormatCall([&] { return writer->SaveDoc(DocOf(doc)); });
      // Close runs after a failed SaveDoc as well. Its own error counts only when the save worked,
      // so the first cause is the one reported, and either one prevents the commit.
      int closeErr = ImageFormatCall([&] { return writer->Close(); });
      if (!err) err = closeErr;
    }
    // Reached with 0 only after open, save and close all worked. On an earlier error the target is
    // left as it was.
    if (!err) err = temp.Commit();
    if (err) {
      Logged(err);
      return err;
    }
    // The metadata now lives in the file: a sidecar beside it would only contradict it.
    if (writer->WroteMetaData() && !(opts && opts->fNoMetaData)) {
      // The new file is already in place, so a sidecar that cannot be deleted is logged and the
      // save still succeeds.
      if (int sidecarErr = ImageFormatRemoveSidecar(url))
        QVLogUTF8("Could not delete xmp sidecar file: %d.\n", sidecarErr);
    }
    return kQVResultOK;
  });
}

int QVImageFormatSaveData(CFURLRef url, CFDataRef data) {
  QV_REQUIRE_ARG(url, kQVResultBadParam);
  QV_REQUIRE_ARG(data, kQVResultBadParam);
  return QVGuard([&]() -> int {
    CImageFormatTempFile temp;
    if (int err = temp.Create(url)) return err;
    char path[PATH_MAX];
    // A path that does not fit the buffer fails here instead of being cut to another name.
    if (!CFURLGetFileSystemRepresentation(temp.GetURL(), true, reinterpret_cast<UInt8*>(path), sizeof path))
      return Logged(kQVResultBadParam);
    int fd = -1;
    // There is no O_CREAT, since Create has to have made the file already, and O_NOFOLLOW refuses
    // a symbolic link in its place.
    int err = QVFileMgrOpenRegularFile(path, O_WRONLY | O_NOFOLLOW, 0, &fd);
    if (!err) {
      const UInt8* bytes = CFDataGetBytePtr(data);
      size_t left = static_cast<size_t>(CFDataGetLength(data));
      // One write may take only part of the data. With 10000 bytes and a first write of 4096, the
      // next round starts 4096 bytes further on with 5904 left. Empty data skips the loop and
      // commits an empty file.
      while (!err && left > 0) {
        const ssize_t n = ::write(fd, bytes, left);
        // Interrupted before anything was written, so the same bytes are tried again.
        if (n < 0 && errno == EINTR) continue;
        // A write of zero bytes is turned into EIO; otherwise the loop could go round forever.
        if (n <= 0) err = n < 0 ? errno : EIO;
        else bytes += n, left -= static_cast<size_t>(n);
      }
      // Some file systems report a failed write only at close, so this must be checked before the
      // commit. An earlier error is kept.
      if (::close(fd) != 0 && !err) err = errno;
    }
    if (!err) err = temp.Commit();
    return err ? Logged(err) : kQVResultOK;
  });
}

// Keeps the temporary file alive between separate C calls: create, write to the temporary URL,
// commit, release.
struct __QVImageFormatFileSave {
  CImageFormatTempFile temp;
};

int QVImageFormatFileSaveCreate(CFURLRef target, QVImageFormatFileSaveRef* outSave) {
  QV_REQUIRE_ARG(outSave, kQVResultBadParam);
  *outSave = nullptr;
  QV_REQUIRE_ARG(target, kQVResultBadParam);
  return QVGuard([&]() -> int {
    // The unique pointer deletes the object when Create fails; on success release passes it to the
    // caller.
    auto save = std::make_unique<__QVImageFormatFileSave>();
    if (int err = save->temp.Create(target)) return err;
    *outSave = save.release();
    return kQVResultOK;
  });
}

CFURLRef QVImageFormatFileSaveGetTempURL(QVImageFormatFileSaveRef save) { return save ? save->temp.GetURL() : nullptr; }

int QVImageFormatFileSaveCommit(QVImageFormatFileSaveRef save) {
  QV_REQUIRE_ARG(save, kQVResultBadParam);
  // The handle stays valid after the commit, so the caller must still release it.
  return QVGuard([&]() -> int { return save->temp.Commit(); });
}

int QVImageFormatFileSaveCommitNew(QVImageFormatFileSaveRef save, CFStringRef fileName) {
  QV_REQUIRE_ARG(save, kQVResultBadParam);
  QV_REQUIRE_ARG(fileName, kQVResultBadParam);
  return QVGuard([&]() -> int {
    char name[PATH_MAX];
    // A name that does not fit the buffer as UTF-8, ending null included, is refused instead of
    // cut.
    if (!CFStringGetCString(fileName, name, sizeof name, kCFStringEncodingUTF8)) return Logged(kQVResultBadParam);
    return save->temp.CommitNew(name);
  });
}

// Needed whether or not a commit was made. Deleting null does nothing.
void QVImageFormatFileSaveRelease(QVImageFormatFileSaveRef save) { delete save; }

int QVImageFormatSaveDocToStream(QVStreamRef stream, QVImageFormatType type, QVImageFormatOptionsRef options,
                                 QVDocRef doc, QVProgressRef progress) {
  QV_REQUIRE_ARG(stream, kQVResultBadParam);
  QV_REQUIRE_ARG(doc, kQVResultBadParam);
  return QVGuard([&]() -> int {
    CImageFormatOptions* opts = options ? OptionsOf(options) : nullptr;
    QVRef<CImageFormat> writer;
    if (int err = MakeWriter(type, opts, &writer)) return err;
    if (opts && opts->fRowSource && !writer->TakesRowSource()) return Logged(kQVResultUnsupported);
    writer->SetProgress(progress);
    if (opts) writer->SetOptions(opts);
    // No temporary stands in between here, so what a writer put out before an error may remain in
    // the stream.
    int err = ImageFormatCall([&] { return writer->Open(stream); });
    if (!err) {
      err = ImageFormatCall([&] { return writer->SaveDoc(DocOf(doc)); });
      int closeErr = ImageFormatCall([&] { return writer->Close(); });
      if (!err) err = closeErr;
    }
    Logged(err);
    return err;
  });
}

int ImageFormatSaveDocToData(CImageDoc* doc, QVImageFormatType type, CImageFormatOptions* options, CFDataRef* outData) {
  *outData = nullptr;
  QVStreamRef stream = QVStreamCreateForData(nullptr);
  if (!stream) {
    QV_LOG_EVENT(kQVResultNotCreated);
    return kQVResultNotCreated;
  }
  int err = QVStreamOpen(stream);
  // The stream's buffer is held here: a writer may close the stream when it is done.
  CFDataRef buffer = err ? nullptr : QVStreamGetData(stream);
  if (buffer) CFRetain(buffer);
  if (!err && !buffer) {
    err = kQVResultNotCreated;
    QV_LOG_EVENT(err);
  }
  if (!err) err = QVImageFormatSaveDocToStream(stream, type, OptionsRef(options), DocRef(doc), nullptr);
  // The caller gets a copy of its own, independent of the stream's buffer, which is let go below.
  if (!err) *outData = CFDataCreateCopy(nullptr, buffer);
  if (buffer) CFRelease(buffer);
  QVStreamClose(stream);
  QVStreamRelease(stream);
  return err;
}

namespace {
// A document of one layer holding the image, 72 x 72 pixels per inch.
QVRef<CImageDoc> DocumentForImage(QVImageRef image) {
  const _QVRect bounds = QVImageGetBounds(image);
  QVRef<CImageDoc> doc(new CImageDoc);
  doc->SetImageBounds(bounds);
  doc->SetImageMode(QVImageGetColorSpaceType(image), QVImageGetDepth(image));
  doc->fPlanes = QVImageGetNumPlanes(image);
  doc->fDensityUnit = 2;
  doc->fDensityX = doc->fDensityY = 72.0;
  const int32_t transparent = QVImageGetTransparency(image) ? 1 : 0;
  // AddLayer may give no layer. The document is then returned empty, and SaveImage checks for that
  // before it saves.
  CImageLayer* layer = doc->AddLayer(CFSTR(""), bounds, false, transparent, 0, -1);
  if (layer) layer->SetImage(image);
  return doc;
}

// Encodes the image of a one-layer document in memory with the options given.
int SaveImage(QVImageRef image, QVColorProfileRef profile, MetaData* metaData, QVImageFormatType type,
              CImageFormatOptions* options, CFDataRef* outData) {
  QVRef<CImageDoc> doc = DocumentForImage(image);
  if (!doc->GetLayerAtIndex(0)) {
    QV_LOG_EVENT(kQVResultNotCreated);
    return kQVResultNotCreated;
  }
  if (profile) doc->SetColorProfile(profile);
  if (metaData) doc->SetMetaData(metaData);
  return ImageFormatSaveDocToData(doc.get(), type, options, outData);
}
}  // namespace

int QVImageFormatSaveImageToData2(QVImageRef image, QVColorProfileRef profile, QVImageFormatType type,
                                  CFDataRef* outData) {
  QV_REQUIRE_ARG(outData, kQVResultBadParam);
  *outData = nullptr;
  QV_REQUIRE_ARG(image, kQVResultBadParam);
  return QVGuard([&] {
    QVRef<CImageFormatOptions> options(new CImageFormatOptions);
    // This form takes no metadata from the caller, so the writer is told to leave it out.
    options->fNoMetaData = 1;
    return SaveImage(image, profile, nullptr, type, options.get(), outData);
  });
}

int QVImageFormatSaveImageToData(QVImageRef image, QVImageFormatType type, CFDataRef* outData) {
  return QVImageFormatSaveImageToData2(image, nullptr, type, outData);
}

int QVImageFormatSaveImageToData3(QVImageRef image, QVImageFormatType type, QVImageFormatOptionsRef options,
                                  CFDataRef* outData) {
  QV_REQUIRE_ARG(outData, kQVResultBadParam);
  *outData = nullptr;
  QV_REQUIRE_ARG(image, kQVResultBadParam);
  QV_REQUIRE_ARG(options, kQVResultBadParam);
  return QVGuard([&] {
    // The flag is set in the caller's own options and stays set after the call.
    OptionsOf(options)->fNoMetaData = 1;
    return SaveImage(image, nullptr, nullptr, type, OptionsOf(options), outData);
  });
}

int QVImageFormatSaveImageToData4(QVImageRef image, QVMetaDataRef metaData, QVImageFormatType type,
                                  QVImageFormatOptionsRef options, CFDataRef* outData) {
  QV_REQUIRE_ARG(outData, kQVResultBadParam);
  *outData = nullptr;
  QV_REQUIRE_ARG(image, kQVResultBadParam);
  QV_REQUIRE_ARG(options, kQVResultBadParam);
  return QVGuard([&]() -> int {
    if (!metaData) {
      // Null metadata makes this the same as the third form, including the flag left in the
      // caller's options.
      OptionsOf(options)->fNoMetaData = 1;
      return SaveImage(image, nullptr, nullptr, type, OptionsOf(options), outData);
    }
    // The document is given a copy, so that the save does not work on the caller's metadata
    // object.
    MetaData* copy = nullptr;
    if (int err = MetaData::CreateCopy(reinterpret_cast<MetaData*>(metaData), &copy)) return err;
    // Holds the copy until the save has returned and releases it on both outcomes.
    QVRef<MetaData> held(copy);
    return SaveImage(image, nullptr, copy, type, OptionsOf(options), outData);
  });
}
