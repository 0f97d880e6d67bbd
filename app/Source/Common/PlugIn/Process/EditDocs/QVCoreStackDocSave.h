// The saver of an edit-stack document: the settings road (the stack's archive becomes the photo's
// settings record, with a cached render), the file road (a layered photo document or another
// format written under a temporary name with the destination's permissions and swapped in, then
// catalogued), the save-dialog road, crash backups and in-memory proxy documents. Every save
// works on a copy of the caller's stack.
#pragma once

#include <CoreFoundation/CFData.h>

#include <QList>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>

#include "CBaseCore.h"
#include "QVColorProfile.h"
#include "QVDocumentTypes.h"
#include "QVExploreKey.h"
#include "QVImage.h"
#include "QVProgress.h"
#include "QVQtPath.h"

class KTZHost;
class QVCorePixelJob;
class QVCoreStackDocCtrlr;
class QVCoreStackCreateImageParams;
class QVExploreBaseItem;
class QVPhotoLocation;
class QWidget;

class QVCoreStackDocSave : public QObject {
 public:
  // The change context of every catalogue and settings change a save makes.
  static const QString kChangeContext;

  QVCoreStackDocSave();
  ~QVCoreStackDocSave() override;
  QVCoreStackDocSave(const QVCoreStackDocSave&) = delete;
  QVCoreStackDocSave& operator=(const QVCoreStackDocSave&) = delete;

  // ---- what a caller sets before a save ----
  // Write a smart photo (a PSD whose composite is the rendered result, embedding the source and
  // its settings).
  bool smartPhoto = false;
  // Writing DNG: keep the document's original XMP and merge the new metadata into it.
  bool keepOriginalXMP = false;
  // JPEG quality of a file save and of proxy documents.
  int saveQuality = 90;
  int proxyQuality = 90;
  int proxyCompressType = 202;
  // Compression of a written TIFF (205 LZW, 204 ZIP; 0: none).
  int saveCompressType = 0;
  // The format to write: 10 the layered photo document, 9 DNG, 4 PSD, 2 JPEG, 3 TIFF, 7 PSB,
  // 8 PNG, 11 HEIC (0: the destination's extension says).
  int saveFormat = 10;
  // Density of the written file (both axes) and its unit (1 inches, 2 centimetres); 0: the
  // document's own.
  double resolution = 300.0;
  int densityUnit = 1;
  // Bits per channel of the written file (8 or 16; 0: the render's own).
  int bitDepth = 16;
  // The graphics engine asked of renders (every render runs on the processor).
  int graphicsEngine = 0;
  // A copy: the caller's own document stays where it was (the saver never moves it).
  bool saveCopy = false;

  void setSaveColorProfile(QVColorProfileRef profile);
  QVColorProfileRef saveColorProfile() const { return fSaveColorProfile; }
  void setBitDepth(int depth) { bitDepth = depth; }
  void setResolution(double value) { resolution = value; }
  void setResolutionUnit(int unit) { densityUnit = unit; }
  int resolutionUnit() const { return densityUnit; }
  void setFileFormat(int format) { saveFormat = format; }
  int fileFormat() const { return saveFormat; }
  void setSmart(bool smart) { smartPhoto = smart; }
  bool smart() const { return smartPhoto; }
  void setSaveCopy(bool copy) { saveCopy = copy; }
  void setSaveQuality(int quality) { saveQuality = quality; }
  void setProxyQuality(int quality) { proxyQuality = quality; }
  void setProxyCompressType(int type) { proxyCompressType = type; }
  void setSaveCompressType(int type) { saveCompressType = type; }
  // A step over the flat document of an export before it is written: it may put another
  // document (one reference) in its place, releasing the one it was given; its failure ends the
  // save with nothing written.
  using DocStep = std::function<int(QVDocRef& doc)>;
  void setExportDocStep(DocStep step) { fExportDocStep = std::move(step); }
  // A step over the rendered document of an export before it is converted into the file's colour
  // profile (the photo's resize settings); the same contract.
  void setRenderedDocStep(DocStep step) { fRenderedDocStep = std::move(step); }
  // A rendered document an export gives in place of the photo's develop render (the later tiles
  // of a photo, cut from the picture its first save composed): it puts a document (one reference)
  // into its argument, null on entry; a failure, or no document, ends the save with nothing written.
  void setRenderedDocSource(DocStep source) { fRenderedDocSource = std::move(source); }
  // An export's document kept for the next exports of the same photo in the same profile, depth,
  // size and layering (the caller's to know): slot (the caller's, holding one reference or null)
  // lends a copy of its document instead of a render and its conversions; when it holds none, a
  // copy of the document made is put there.
  void setRenderCache(QVDocRef* slot) { fRenderCache = slot; }
  // An export that needs no more than a box's pixels: the photo is developed to fit into it
  // (never enlarged; a layered edit still at full size). {0, 0}: full size.
  void setRenderFitBox(_QVSize box) { fRenderFitBox = box; }
  // A controller rendered for this file alone (the caller's to know): its decoded raw goes once
  // the render is made, before the file is encoded, not when the controller does.
  void setReleaseDecodesAfterRender(bool release) { fReleaseDecodes = release; }
  // Whether the catalogued file gets a settings sidecar, given by a caller off the main thread
  // (the settings store is the main thread's); otherwise the store's setting is read.
  void setWriteSidecars(bool write) {
    fWriteSidecars = write;
    fWriteSidecarsGiven = true;
  }

  // ---- the saves (entered on the main thread) ----
  // Writes the controller as a file beside the photo's path in saveFormat: the layered photo
  // document rewrites a layered source that is no catalogue version in place and names every
  // other one uniquely; other formats write the source's own path, or for a raw source its base
  // name with the format's extension (an unrelated file of that name is never replaced: a
  // unique name instead). With a progress object the work runs on the calling thread, else under
  // the "Saving" window on a worker. 0; 1026 without a controller; the render's, writer's or
  // catalogue's code: the writer's EINVAL (EISDIR) for a destination that is no regular file and
  // EACCES (EROFS) for one the user may not write, both before a byte is written; the written
  // file keeps the destination's permissions. A file written whole stays, new or not, when a
  // later step (its catalogue entry, its thumbnail) fails: that step's code is returned, logged
  // once with the file kept, and savePath names the file.
  int saveFile(KTZHost* host, const QVQtPath& path, QVCoreStackDocCtrlr* controller, QVProgressRef progress);
  // An export of the developed document to the destination itself in saveFormat (0: its
  // extension says), through the temporary name and the swap of saveFile: a file already there
  // is replaced only with replace set (the person said so), otherwise the export takes a free
  // name beside it (writtenPath says which). A PSD or TIFF too large for its format (shouldBePSB)
  // is written as a PSB of the destination's base name instead, by the same rule of names. With a progress object the
  // work runs on the calling thread, else under the "Saving" window. 0; 1026 without a controller; 1005 for an empty
  // path; the render's or writer's code, nothing of this export left behind.
  int exportFile(KTZHost* host, const QVQtPath& destination, QVCoreStackDocCtrlr* controller, bool replace,
                 QVProgressRef progress);
  // The same export of a finished flat document instead of a render (an unedited photo's own
  // decoded pixels, already in the file's profile and depth: written as they are, never
  // converted): the export's document step, density, temporary name, swap and PSB rule of
  // exportFile, on a copy that shares doc's pixels. 0; 1026 without a document; 1005 for an empty path; 1025 for
  // the layered photo document or a smart photo; the writer's code.
  int exportDocument(KTZHost* host, const QVQtPath& destination, QVDocRef doc, bool replace, QVProgressRef progress);
  // Asks for a destination in the "Save QVPhoto" dialog and writes there: 1007 when cancelled.
  int saveFileProxy(KTZHost* host, QVCoreStackDocCtrlr* controller, QVProgressRef progress);
  // The settings road: the stack's archive becomes the photo's current settings record (under
  // the edition's current settings key, usage 1), its 'pp22' render at the browse cache's size
  // goes to the browse services and the preview service's picture of the photo is dropped. With
  // withProgress the work runs on a worker under "Saving Settings". 0; 1026 without host or
  // controller; 1005 when the photo's stored record does not read (it is kept as it was); the
  // services' codes.
  int saveNDE(KTZHost* host, QVCoreStackDocCtrlr* controller, bool withProgress);
  // A layered photo document of the stack written to path (the crash backup) under the
  // "Saving Backup" window: through a temporary name beside it, then swapped in.
  int saveBackup(KTZHost* host, QVCoreStackDocCtrlr* controller, const QVQtPath& path);
  // A proxy document of the photo at scale (0 < scale <= 1), upright, encoded as a layered photo
  // document in memory (one reference for the caller in outData). 1026 without a location;
  // 1005 for a scale outside (0, 1].
  int createProxyData2(QVPhotoLocation* location, float scale, int threads, bool builderFlag, QVProgressRef progress,
                       CFDataRef& outData);
  // The proxies of the photos (borrowed locations) at scale, each written to its destination in
  // turn (beside it, then swapped in: a file there is replaced whole or not at all) on a worker
  // under the progress window titled title (indeterminate when asked) over the host's window, as
  // many threads as processors each; the first failure ends the run. 0; 1005 for lists of other
  // lengths or none; 1007 when cancelled; the first failure's code.
  int saveProxies(KTZHost* host, const QList<QVPhotoLocation*>& locations, const QList<QVQtPath>& destinations,
                  float scale, const QString& title, bool indeterminate);

  // ---- documents too large for their format ----
  // Above these a PSD is written as PSB: a longer side in pixels, or the document's estimated
  // size in bytes.
  static constexpr int64_t kPSDMaxSide = 30000;
  static constexpr int64_t kPSDMaxBytes = 2147483648LL;
  // Above this many bytes of pixels a TIFF is written as PSB: the file's 32-bit offsets keep room
  // for its tags, profile, metadata and thumbnail.
  static constexpr int64_t kTIFFMaxBytes = 4000000000LL;
  // Whether a document of the format (4 PSD, 3 TIFF; never another) goes as a PSB: a PSD longer
  // than kPSDMaxSide or estimated above kPSDMaxBytes, a TIFF of more than kTIFFMaxBytes of
  // pixels (planes x bytes a sample x width x height).
  static bool shouldBePSB(int format, int64_t width, int64_t height, int64_t estimatedBytes, int64_t pixelBytes);
  // The same over a document's bounds, estimated size and composite (else first layer).
  static bool shouldBePSB(int format, QVDocRef doc);
  // The destination's PSB beside it: its base name with ".psb"; an existing file of that name is
  // kept unless replace is set (a free name beside it instead). Empty when none is free.
  static QVQtPath psbPathFor(const QVQtPath& destination, bool replace);
  // A written file's catalogue item takes the document's metadata and size (a media item with
  // metadata only; the caller updates the catalogue).
  static void setItemMetadataFromDoc(QVExploreBaseItem* item, QVDocRef doc);

  // ---- what a save leaves ----
  QVCoreStackDocCtrlr* docCtrlr() const { return fDocCtrlr; }
  void setDocCtrlr(QVCoreStackDocCtrlr* controller);
  // The document built for the last file save (borrowed).
  QVDocRef saveDoc() const { return fSaveDoc; }
  void setSaveDoc(QVDocRef doc);
  // The catalogue key of the file written (invalid when it was not catalogued).
  QVExploreKey saveKey() const { return fSaveKey; }
  // The path of the last file written whole (also when a later catalogue or thumbnail step
  // failed), and where saveFile meant to write (set before the write, also when it then fails).
  QVQtPath savePath() const { return fSavePath; }
  void setSavePath(const QVQtPath& path) { fSavePath = path; }
  const QVQtPath& fileSavePath() const { return fFileSavePath; }
  const QVQtPath& writtenPath() const { return fSavePath; }
  void setCachePixels(QVImageRef pixels);
  void setCompositePixels(QVImageRef pixels);
  QVImageRef cachePixels() const { return fCachePixels; }
  // Whether the controller is the resize module's (not the edit module's).
  bool isDocCtrlrResize() const;

  // Tests: answers the save dialog in place of the person (an empty answer cancels).
  static void setSaveDialogForTesting(std::function<QString()> dialog);

 private:
  // An export writes the profile asked for, ProPhoto 2.2 too (a save takes that for the photo's own).
  bool fExactProfile = false;
  // An export: a PSD or TIFF too large for its format goes as a PSB beside the destination, which
  // an existing file of that name is replaced under only with fReplace.
  bool fExporting = false;
  bool fReplace = false;
  // The file saves' shared road: the copy and its archive, the destination destinationOf names
  // (0 or its code), the write on this thread with a progress object, else under "Saving".
  int saveFileTo(KTZHost* host, const QVQtPath& path, QVCoreStackDocCtrlr* controller, QVProgressRef progress,
                 const std::function<int(QVQtPath&)>& destinationOf);
  int saveImpl(QVProgressRef progress, const QVQtPath& path, CFDataRef settingsArchive);
  // saveImpl on a worker under the "Saving" window (main thread).
  int saveImplUnderProgress(const QVQtPath& path, CFDataRef settingsArchive);
  int createSavePath(const QVQtPath& source, const QVExploreKey& key, QVQtPath& outPath);
  bool isQVPhotoVersion(const QVQtPath& path, const QVExploreKey& key) const;
  int createSaveDoc(CFDataRef settingsArchive, QVProgressRef progress, QVDocRef& outDoc);
  int createSaveDocQVPhoto(QVDocRef& outDoc);
  int createSaveDocSmartPhoto(CFDataRef settingsArchive, QVDocRef& outDoc);
  int createSaveDocExporter(QVProgressRef progress, QVDocRef& outDoc);
  // The settings record a written file carries: the archive, the edition's settings key as its
  // version, now as its date (one reference for the caller).
  static QVDocPhotoSettingsRef createPhotoSettings(CFDataRef archive);
  // An export's text areas in its rendered document (the layers' renders carry none): a flat
  // format's one layer painted over, else a "Text" layer on top and the composite made again.
  int addExportText(QVDocRef doc);
  // The exported document before its density: rendered, in the file's profile, flattened unless
  // layered, at the file's depth.
  int createExportDoc(QVProgressRef progress, QVDocRef& outDoc);
  QVColorProfileRef createExportColorProfile();
  int createCachedPixels(QVImageRef& outImage);
  int createCompositePixels(const QString& imageType, QVImageRef& outImage);
  // The document rendered with params (its statistics filled), then its pixels through the pixel creator in mode: the
  // finished job in outJob; 0 or the render's code.
  int renderPixels(QVCoreStackCreateImageParams& params, int mode, QVRef<QVCorePixelJob>& outJob);
  int saveNDEImpl(KTZHost* host, QVCoreStackDocCtrlr* controller);
  int updateSettingsAndCache(const QVExploreKey& key, CFDataRef settingsArchive, QVImageRef image, const _QVRect& rect);
  int updateBrowse(const QVQtPath& path, QVDocRef doc, QVImageRef image, CFDataRef settingsArchive,
                   QVExploreKey& inOutKey);
  int updateExploreService(const QVExploreKey& key, QVCoreStackDocCtrlr* controller);
  int saveBackupImpl(QVProgressRef progress, QVCoreStackDocCtrlr* controller, const QVQtPath& path);
  // Holds a copy of the caller's controller in docCtrlr (orientations written upright).
  int takeCopy(QVCoreStackDocCtrlr* controller);
  // Runs work on a worker of the global pool under a progress window titled title over the
  // host's window, the main thread in the window's loop until the worker ends it; the worker's
  // result.
  int runUnderProgress(const QString& title, bool cancelVisible, bool indeterminate,
                       const std::function<int(QVProgressRef)>& work);
  // The save dialog's answer (the test's when one is set): an empty path when cancelled.
  static QString askSavePath(QWidget* parent, const QString& start);

  QVCoreStackDocCtrlr* fDocCtrlr = nullptr;  // one reference
  KTZHost* fHost = nullptr;                  // borrowed
  QVExploreKey fSaveKey;
  QVQtPath fSavePath;
  QVQtPath fFileSavePath;
  QVDocRef fSaveDoc = nullptr;                    // one reference
  QVProgressRef fProgress = nullptr;              // borrowed, for the running save
  QVImageRef fCachePixels = nullptr;              // one reference
  QVImageRef fCompositePixels = nullptr;          // one reference
  QVColorProfileRef fSaveColorProfile = nullptr;  // one reference
  int fWriteFormat = 10;                          // the format of the write under way
  // Read from the settings store on the main thread before a save's work starts.
  bool fWriteSidecars = false;
  bool fWriteSidecarsGiven = false;
  bool fApplyLensCorrection = true;  // a proxy's, likewise
  // The uuid of the record the last settings save stored (the settings store learns it on the
  // main thread once the save is done).
  QString fStoredSettingUuid;
  DocStep fExportDocStep;
  DocStep fRenderedDocStep;
  DocStep fRenderedDocSource;
  QVDocRef* fRenderCache = nullptr;  // borrowed
  QVDocRef fGivenDoc = nullptr;      // borrowed, for the running exportDocument
  _QVSize fRenderFitBox{0, 0};
  bool fReleaseDecodes = false;
};
