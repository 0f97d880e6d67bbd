// Save As of one photo through the save dialog and the document saver.
#include "HMQuickExport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>

#include "CBaseCore.h"
#include "HMFormatOptions.h"
#include "HMHostConfig.h"
#include "HMSettings.h"
#include "HMStackDocBuilder.h"
#include "HMUtils.h"
#include "PCStackDocCtrlr.h"
#include "QVColorProfile.h"
#include "QVCoreDocExporter.h"
#include "QVCoreStackDocCtrlr.h"
#include "QVCoreStackDocSave.h"
#include "QVDoc.h"
#include "QVExploreBaseItem.h"
#include "QVExploreKey.h"
#include "QVExploreService.h"
#include "QVGeometry.h"
#include "QVImage.h"
#include "QVImageRecordTypes.h"
#include "QVLog.h"
#include "QVQtPath.h"
#include "ZarvoMessageBox.h"
#include "ZarvoProgressMgr.h"

namespace {
// Pairs a writer type code with its dialog filter and its file suffixes. The filter text is only
// marked for translation here, so it has to pass through tr() before it is shown or compared.
struct QuickFormat {
  int type;
  const char* filter;
  // A format with one suffix leaves the second entry null, so a loop over both entries must test
  // for null first.
  const char* suffixes[2];
};
// In the dialog's order; the first suffix is the one a name gains.
constexpr QuickFormat kQuickFormats[] = {
    {4, QT_TRANSLATE_NOOP("HMQuickExport", "Photoshop (*.psd)"), {"psd", nullptr}},
    {7, QT_TRANSLATE_NOOP("HMQuickExport", "Photoshop Large Document (*.psb)"), {"psb", nullptr}},
    {3, QT_TRANSLATE_NOOP("HMQuickExport", "Tiff (*.tif *.tiff)"), {"tif", "tiff"}},
    {2, QT_TRANSLATE_NOOP("HMQuickExport", "Jpeg (*.jpg *.jpeg)"), {"jpg", "jpeg"}},
    {8, QT_TRANSLATE_NOOP("HMQuickExport", "PNG (*.png)"), {"png", nullptr}},
    {9, QT_TRANSLATE_NOOP("HMQuickExport", "DNG (*.dng)"), {"dng", nullptr}},
};

// An unknown type falls back to the first table entry, PSD, so the table's order decides this
// default as well as the dialog's. A stored type of 0, for example, yields the PSD filter.
const QuickFormat& QuickFormatOf(int type) {
  for (const QuickFormat& format : kQuickFormats)
    if (format.type == type) return format;
  return kQuickFormats[0];
}

// The type of a suffix, 0 for one no writer here knows.
int QuickTypeOfSuffix(const QString& suffix) {
  // The comparison ignores case, so "TIFF" and "tif" both give 3. An empty suffix matches nothing
  // and gives 0, which callers read as "no known suffix".
  for (const QuickFormat& format : kQuickFormats)
    for (const char* known : format.suffixes)
      if (known && suffix.compare(QLatin1String(known), Qt::CaseInsensitive) == 0) return format.type;
  return 0;
}

using QuickDialog = std::function<HMQuickExport::Answer(const QString&, const QString&)>;
// Guards both the test dialog and the record of offered filters; neither accessor below locks by
// itself, so the caller must hold this.
std::mutex& QuickDialogLock() {
  static std::mutex lock;
  return lock;
}
QuickDialog& QuickTestDialog() {
  static QuickDialog dialog;
  return dialog;
}
QString& QuickOfferedFilters() {
  static QString filters;
  return filters;
}

// Returns the chosen path and filter, an empty path meaning cancelled. The offered filters are
// recorded whether a test or the real dialog answers.
HMQuickExport::Answer QuickAskName(QWidget* parent, const QString& proposed, const QString& filters,
                                   const QString& selected) {
  // The function is copied under the lock and called after it is released. The mutex is not
  // recursive, so a test dialog that asks for the offered filters would otherwise deadlock.
  QuickDialog dialog;
  {
    std::lock_guard<std::mutex> hold(QuickDialogLock());
    dialog = QuickTestDialog();
    QuickOfferedFilters() = filters;
  }
  if (dialog) return dialog(proposed, selected);
  HMQuickExport::Answer answer;
  // The filter starts as the preselected one because getSaveFileName reads it as the initial
  // choice and writes the user's choice back into it.
  answer.filter = selected;
  answer.path =
      QFileDialog::getSaveFileName(parent, HMQuickExport::tr("Save Photo"), proposed, filters, &answer.filter);
  return answer;
}

// Room a layered file keeps beside its pixels, and the limits of the two formats' offsets.
constexpr int64_t kQuickHeaderBytes = 20480;
constexpr int64_t kQuickPSDLimit = 2147483648LL;
constexpr int64_t kQuickTIFFLimit = 4294967296LL;
constexpr int64_t kQuickPSDMaxSide = 30000;

QString QuickProductName() {
  const HMHostConfig* config = HMHostConfig::sharedInstance();
  return config ? config->productName() : QString();
}

}  // namespace

// On 0 the caller owns one reference in outProfile and has to release it, whichever branch
// supplied the profile.
int HMQuickExport::createSaveColorProfile(QVColorProfileRef documentProfile, QVColorProfileRef* outProfile) {
  *outProfile = nullptr;
  // Pixels without a profile are sRGB: the file says so.
  if (!documentProfile) {
    *outProfile = QVColorProfileCreateStandard(kQVColorProfileStandardSRGB);
    return 0;
  }
  // The probe exists only to try a conversion on; its pixels are never looked at, just the
  // converter's return code.
  QVImageRef probe = nullptr;
  const int err =
      QVImageCreateWithParams2(QVRectMake(0, 0, 20, 20), 8, 3, kQVColorSpaceRGB, 0, kQVImageDataSourceMemory, &probe);
  // A call that reports success but gives no image is turned into 1002, so the caller never sees 0
  // together with a missing result.
  if (err != 0 || !probe) {
    QV_LOG_EVENT(err ? err : 1002);
    return err ? err : 1002;
  }
  QVColorProfileRef working = QVColorProfileCreateStandard(kQVColorProfileStandardProPhoto22);
  // The probe is both source and destination. If the working profile could not be created, the
  // test counts as failed and Adobe RGB (1998) is used.
  const bool converts =
      working && QVColorProfileConvertProfile2(working, documentProfile, probe, probe, QVImageGetBounds(probe), 1,
                                               kQVColorProfileRenderIntentRelative) == 0;
  if (working) QVColorProfileRelease(working);
  QVImageRelease(probe);
  if (converts) {
    // The document keeps its own reference; this extra one is what the caller releases, matching
    // the created profiles.
    QVColorProfileRetain(documentProfile);
    *outProfile = documentProfile;
  } else {
    *outProfile = QVColorProfileCreateStandard(kQVColorProfileStandardAdobeRGB1998);
  }
  return 0;
}

// Both tests are strict: 2147463168 bytes plus 20480 is exactly the limit and stays a PSD, one
// byte more does not. A side of 30000 fits, 30001 does not, however few bytes the document has.
bool HMQuickExport::shouldDocBePSB(const DocSize& size) {
  return size.bytes + kQuickHeaderBytes > kQuickPSDLimit || std::max(size.width, size.height) > kQuickPSDMaxSide;
}

// Here the limit itself is already too large: 4294946815 bytes is the last size accepted, since
// 4294946816 plus 20480 equals 4294967296.
bool HMQuickExport::canExportAsTiff(const DocSize& size) { return size.bytes + kQuickHeaderBytes < kQuickTIFFLimit; }

// Without a controller or document the size stays all zero, which passes both size rules, so no
// size warning follows from it.
HMQuickExport::DocSize HMQuickExport::docSize(QVCoreStackDocCtrlr* controller) const {
  DocSize size;
  QVDocRef doc = controller ? controller->doc() : nullptr;
  if (!doc) return size;
  const _QVRect bounds = QVDocGetBounds(doc);
  size.width = bounds.width;
  size.height = bounds.height;
  size.bytes = QVDocGetUncompressedSize(doc);
  return size;
}

QString HMQuickExport::offeredFiltersForTesting() {
  std::lock_guard<std::mutex> hold(QuickDialogLock());
  return QuickOfferedFilters();
}

QString HMQuickExport::filterStr(int type) { return tr(QuickFormatOf(type).filter); }

QString HMQuickExport::allFilters() {
  QStringList filters;
  for (const QuickFormat& format : kQuickFormats) filters << tr(format.filter);
  return filters.join(QStringLiteral(";;"));
}

// The suffix outranks the filter: "a.png" with the Jpeg filter selected gives 8, while "a" with
// the same filter gives 2.
int HMQuickExport::saveImageFormatTypeFromFilename(const QString& fileName, const QString& selectedFilter) {
  if (const int known = QuickTypeOfSuffix(QFileInfo(fileName).suffix())) return known;
  // Filters are matched by their translated text, so selectedFilter must come from filterStr or
  // allFilters in the language now in use.
  for (const QuickFormat& format : kQuickFormats)
    if (selectedFilter == tr(format.filter)) return format.type;
  return 4;
}

// Any known suffix is kept, even one of another type, so callers settle the type from the name
// first. "photo" or "photo." as type 3 becomes "photo.tif", the first suffix in the table.
QString HMQuickExport::addFileExtensionIfMissing(const QString& fileName, int type) {
  if (QuickTypeOfSuffix(QFileInfo(fileName).suffix()) != 0) return fileName;
  QString name = fileName;
  if (name.endsWith(QLatin1Char('.'))) name.chop(1);
  return name + QLatin1Char('.') + QLatin1String(QuickFormatOf(type).suffixes[0]);
}

void HMQuickExport::showSaveError(QWidget* parent, const QString& path, int code) {
  if (code == 0 || code == 1007) return;
  ZarvoMessageBox::warning(
      parent, QuickProductName(),
      tr("The photo %1 could not be saved because of error %2. Try saving to a different location.")
          .arg(QFileInfo(path).fileName())
          .arg(code));
}

// An empty function brings the real dialog back.
void HMQuickExport::setDialogForTesting(QuickDialog dialog) {
  std::lock_guard<std::mutex> hold(QuickDialogLock());
  QuickTestDialog() = std::move(dialog);
}

// Works in a fixed order: propose a name, ask, settle type and path, ask the JPEG quality, pick
// the profile, remember the answer, write. Every cancel before the write returns ahead of the
// folder and type being remembered.
int HMQuickExport::save(QWidget* parent, QVCoreStackDocCtrlr* controller) {
  if (!controller) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  HMSettings* settings = HMSettings::sharedInstance();
  const QString product = QuickProductName();
  const QFileInfo own(controller->path());
  const DocSize size = docSize(controller);
  const int stored = settings->lastQuickExportFileType();
  // A name of its own (the resize module's "-Resize") keeps the file's own kind where a writer
  // knows it; otherwise the remembered kind names the proposal.
  const int ownType = QuickTypeOfSuffix(own.suffix());
  // Going from the stored type to its filter and back turns an unknown stored value into 4, so
  // preselected is always a type in the table.
  int preselected =
      !fSuffix.isEmpty() && ownType ? ownType : saveImageFormatTypeFromFilename(QString(), filterStr(stored));

  // Too large for a PSD: warned once, and only the large-document format is offered.
  bool forcedPSB = false;
  QString filters = allFilters();
  // The photo's own type counts as well as the proposal: a large PSD is forced to PSB even when
  // JPEG is the remembered format. A large JPEG with TIFF remembered keeps all six filters.
  if (shouldDocBePSB(size) && (preselected == 4 || ownType == 4 || ownType == 7)) {
    ZarvoMessageBox::warning(parent, product,
                             tr("The photo to be saved is larger than 2GB and will be saved in the Photoshop Large "
                                "Document Format (PSB) and can be opened by Photoshop or Zelk Layers."));
    forcedPSB = true;
    preselected = 7;
    filters = filterStr(7);
  }
  const QString selected = filterStr(preselected);

  QString folder = own.absolutePath();
  const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  // A missing folder falls back to Pictures silently; an existing one that is excluded does so
  // after a warning.
  if (own.path().isEmpty() || folder.isEmpty() || !QFileInfo(folder).isDir()) {
    folder = pictures;
  } else if (HMUtils::isContainerExcludePath(QVQtPath(folder, true))) {
    ZarvoMessageBox::warning(parent, product,
                             tr("You do not have write permissions for the chosen directory.  Please choose another."));
    folder = pictures;
  }
  // A document without a file of its own (a new canvas) is proposed as "Untitled".
  const QString base = own.completeBaseName().isEmpty() ? tr("Untitled") : own.completeBaseName();
  // For "IMG_1.jpg" with the suffix "-Resize" the proposal is "IMG_1-Resize.jpg". Without the
  // suffix and with TIFF remembered it is "IMG_1.tif".
  const QString proposed = folder + QLatin1Char('/') + addFileExtensionIfMissing(base + fSuffix, preselected);
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("quickexport: asks ") + proposed);

  const Answer answer = QuickAskName(parent, proposed, filters, selected);
  auto cancelled = [] {
    if (HMUtils::startupTraceEnabled()) HMUtils::extraLoggingForStartupCrash(QStringLiteral("quickexport: cancelled"));
    return 1007;
  };
  if (answer.path.isEmpty()) return cancelled();
  // The type is worked out anew from the answer, because the user may have typed another suffix or
  // changed the filter.
  int type = saveImageFormatTypeFromFilename(answer.path, answer.filter);
  QString chosen = answer.path;
  // Too large for a TIFF: asked, and on OK the chosen base name as a PSB (its suffix replaced, once).
  // The saver's own limit for a TIFF's pixels is a little lower: over either, the question comes first.
  if (type == 3 && (!canExportAsTiff(size) || QVCoreStackDocSave::shouldBePSB(3, controller->doc()))) {
    const auto button = ZarvoMessageBox::warning(
        parent, product,
        tr("The photo to be saved is larger than 4GB and will be saved in the Photoshop Large Document Format (PSB) "
           "and can be opened by Photoshop or other Zelk Products."),
        QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok);
    if (button != QMessageBox::Ok) return cancelled();
    const QFileInfo picked(answer.path);
    // Only a known suffix is dropped: "photo.tif" becomes "photo.psb", but "photo.v2" saved under
    // the Tiff filter becomes "photo.v2.psb".
    const QString base = QuickTypeOfSuffix(picked.suffix()) ? picked.completeBaseName() : picked.fileName();
    chosen = picked.absolutePath() + QLatin1Char('/') + base + QStringLiteral(".psb");
    type = 7;
    forcedPSB = true;
  }
  // Made absolute so that it can be compared with the dialog's answer further down.
  const QString path = QFileInfo(addFileExtensionIfMissing(chosen, type)).absoluteFilePath();

  int quality = 90;
  if (type == 2) {
    HMFormatOptions options(parent);
    quality = options.run();
    // A negative result means the quality box was cancelled; nothing has been written yet.
    if (quality < 0) return cancelled();
    settings->setLastQuickExportJpegQuality(quality);
  }
  QVColorProfileRef profile = nullptr;
  QVDocRef doc = controller->doc();
  if (const int err = createSaveColorProfile(doc ? QVDocGetColorProfile(doc) : nullptr, &profile)) return err;
  settings->setLastQuickExportDir(QFileInfo(path).absolutePath());
  // A PSB forced by size says nothing about the user's preference, so the next, smaller photo is
  // still proposed in the earlier format.
  if (!forcedPSB) settings->setLastQuickExportFileType(type);

  // The dialog has asked before a file of that name is replaced; a name given its suffix here was not asked about.
  const bool asked = path == QFileInfo(answer.path).absoluteFilePath();
  QString written;
  // Virtual, so a subclass may write several files. The profile is only lent for the call and is
  // released right after it, whatever the result.
  const int err = writeChosen(parent, controller, path, type, quality, profile, asked, &written);
  if (profile) QVColorProfileRelease(profile);
  // A cancel inside the write ends like one in the dialog, without the error box.
  if (err == 1007) return cancelled();
  if (err != 0) {
    QV_LOG_EVENT(err);
    if (HMUtils::startupTraceEnabled())
      HMUtils::extraLoggingForStartupCrash(QStringLiteral("quickexport: failed %1 %2").arg(err).arg(path));
    showSaveError(parent, path, err);
    return err;
  }
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("quickexport: wrote ") + written);
  return 0;
}

int HMQuickExport::writeChosen(QWidget*, QVCoreStackDocCtrlr* controller, const QString& path, int type, int quality,
                               QVColorProfileRef profile, bool asked, QString* written) {
  return writeDocument(controller, path, type, quality, profile, asked, written);
}

// Shows no windows and does not take over the profile's reference; the caller still releases it.
int HMQuickExport::writeDocument(QVCoreStackDocCtrlr* controller, const QString& path, int type, int quality,
                                 QVColorProfileRef profile, bool replace, QString* written) {
  if (!controller) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  QVCoreStackDocSave saver;
  saver.setFileFormat(type);
  saver.setSaveQuality(std::clamp(quality, 0, 100));
  saver.setResolution(controller->docResolutionX());
  saver.setResolutionUnit(controller->resolutionUnit());
  QVDocRef doc = controller->doc();
  const int depth = doc ? QVDocGetDepth(doc) : 0;
  // Any other depth, including the 0 of a missing document, leaves the saver's own bit depth
  // setting untouched.
  if (depth == 8 || depth == 16) saver.setBitDepth(depth);
  saver.setSaveColorProfile(profile);
  // A DNG of a raw photo keeps the raw's linear data where the edit allows it, as an export does.
  if (type == 9)
    saver.setExportDocStep([controller, path](QVDocRef& flat) {
      // The step holds its own copy of the path but only a bare pointer to the controller, which
      // therefore has to stay alive until exportFile returns.
      QVCoreDocExportParams dng;
      dng.formatType = 9;
      dng.destPath = QVQtPath(path);
      bool kept = false;
      return QVCoreDocExporter::keepRawLayerZeroDNG(controller, dng, flat, nullptr, kept);
    });
  const int err = saver.exportFile(nullptr, QVQtPath(path), controller, replace, nullptr);
  // Set on success only, and it may differ from path when replace is false and the name was
  // already taken.
  if (err == 0 && written) *written = saver.writtenPath().path();
  return err;
}

// Loads the photo into a document controller on a pool thread, waits for it while events are
// handled, then passes it to the other save.
int HMQuickExport::save(QWidget* parent, const QVExploreKey& key) {
  // The photo is developed on the pool under a progress window without Cancel ("Loading
  // Document"; it shows only when the load takes a while), the window answering meanwhile.
  struct Load {
    std::atomic<bool> done{false};
    // The starting value is the answer for an invalid key, for which no load is started.
    int err = 1005;
    PCStackDocCtrlr* made = nullptr;
  };
  // Shared with the pool task, so the results stay valid for whichever side finishes last.
  auto load = std::make_shared<Load>();
  if (key.isValid()) {
    ZarvoProgressMgr* progress = ZarvoProgressMgr::sharedInstance();
    const QString title = tr("Loading Document");
    progress->setTitle(title);
    const int handle = progress->beginProgress(parent ? parent->window() : nullptr, 0);
    progress->setCancelEnabled(false);
    progress->setCancelVisible(false);
    QThreadPool::globalInstance()->start([load, key, handle] {
      HMStackDocBuilder builder;
      load->err = builder.loadDocLrMigration(key, nullptr, true);
      if (load->err == 0) load->err = builder.createDocCtrlr(load->made);
      // Ending the run releases the modal loop below.
      ZarvoProgressMgr::sharedInstance()->endProgress(handle);
      load->done.store(true);
    });
    // The task ends the progress before it sets done, so this call can return a moment too early.
    // The loop after it waits for done, and only then may err and made be read.
    progress->runProgressIndeterminate(title, handle);
    while (!load->done.load()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  if (load->err != 0 || !load->made) {
    // A controller handed out together with an error is still released here.
    if (load->made) load->made->Release();
    const int err = load->err ? load->err : 1005;
    QV_LOG_EVENT(err);
    // A photo that cannot be opened is named on screen, not passed over in silence.
    QString shown;
    CBaseCore* read = nullptr;
    // The catalogue is read again only to learn the file's name for the message. If the service is
    // not running or the read fails, the name stays empty and the code is just logged and
    // returned.
    if (key.isValid() && QVExploreService::sRunning.load() &&
        QVExploreService::sharedInstance()->readPhotoCopy(key, &read) == 0 && read) {
      if (auto* item = dynamic_cast<QVExploreBaseItem*>(read)) shown = item->path().path();
      read->Release();
    }
    if (!shown.isEmpty())
      ZarvoMessageBox::warning(
          parent, QuickProductName(),
          tr("The photo %1 could not be opened because of error %2.").arg(QFileInfo(shown).fileName()).arg(err));
    return err;
  }
  // Keeps the controller alive for the whole save, dialogs included.
  QVRef<QVCoreStackDocCtrlr> doc(load->made);
  return save(parent, doc.get());
}
