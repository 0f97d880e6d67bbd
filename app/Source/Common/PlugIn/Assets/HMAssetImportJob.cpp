// The import of files into one category of extras.
#include "HMAssetImportJob.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include <algorithm>

#include "KTZBrushFile.h"
#include "QVDoc.h"
#include "QVFileMgr.h"
#include "QVImage.h"
#include "QVImageFormat.h"
#include "QVImageFormatOptions.h"
#include "QVLayer.h"
#include "QVLog.h"
#include "QVQtCF.h"
#include "QVQtPathUtils.h"
#include "QVQtTemporaryDir.h"
#include "QVCoreFilterColorTable.h"
#include "QVCoreFilterTexturizer.h"

namespace {

using URL = QVQtCF::Ref<CFURLRef>;
using Text = QVQtCF::Ref<CFStringRef>;

constexpr int kSmallSide = 512;
constexpr int kRefused = -1;
constexpr int kPathProblem = 1002;
constexpr int kMissingSource = 1005;
constexpr int kCancelled = 1007;
constexpr qint64 kColorTableFileLimit = 16 * 1024 * 1024;

QString JobText(const char* text) { return QCoreApplication::translate("HMAssetImportJob", text); }

// A document or image reference dropped at scope end.
struct DocHolder {
  QVDocRef doc = nullptr;
  ~DocHolder() {
    if (doc) QVDocRelease(doc);
  }
};
struct ImageHolder {
  QVImageRef image = nullptr;
  ~ImageHolder() {
    if (image) QVImageRelease(image);
  }
};

// Whether path is a regular file of its own (not a link, FIFO or device).
bool RegularFile(const QString& path) {
  struct stat info {};
  return lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode);
}

// Whether a PNG file holds transparency (an alpha colour type or a transparency chunk before its
// image data): its reader gives every picture an alpha plane, opaque when the file has none.
// -1 when the file is no PNG.
int PngHasTransparency(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return -1;
  const QByteArray head = file.read(33);
  if (head.size() < 33 || !head.startsWith(QByteArray("\x89PNG\r\n\x1a\n", 8)) || head.mid(12, 4) != "IHDR") return -1;
  const int colourType = uchar(head[25]);
  if (colourType == 4 || colourType == 6) return 1;
  // The chunks after the header, up to the image data; at most 64 of them are looked at.
  for (int chunk = 0; chunk < 64; ++chunk) {
    const QByteArray top = file.read(8);
    if (top.size() < 8) return 0;
    const quint32 length = (quint32(uchar(top[0])) << 24) | (quint32(uchar(top[1])) << 16) | (quint32(uchar(top[2])) << 8) |
                           quint32(uchar(top[3]));
    const QByteArray type = top.mid(4, 4);
    if (type == "tRNS") return 1;
    if (type == "IDAT" || type == "IEND" || length > 0x7fffffffu) return 0;
    if (!file.seek(file.pos() + qint64(length) + 4)) return 0;
  }
  return 0;
}

bool MakeFolder(const QString& folder) {
  if (folder.isEmpty()) return false;
  if (QFileInfo(folder).isDir()) return true;
  if (!QDir().mkpath(folder)) return false;
  QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  return true;
}

}  // namespace

int HMAssetImportJob::declaredSizeFits(CFURLRef url) {
  QVImageFormatOptionsRef options = QVImageFormatOptionsCreate();
  if (options) QVImageFormatOptionsSetMetaDataOnly(options, 1);
  DocHolder header;
  const int read = QVImageFormatCreateDocFromFile(url, nullptr, options, &header.doc);
  if (options) QVImageFormatOptionsRelease(options);
  if (read != 0 || !header.doc) return read ? read : kMissingSource;
  const _QVRect bounds = QVDocGetBounds(header.doc);
  const int64_t width = bounds.width, height = bounds.height;
  if (width <= 0 || height <= 0) return kMissingSource;
  if (std::max(width, height) > kMaxPictureSide || width * height > kMaxPicturePixels) return kTooLarge;
  return 0;
}

void HMAssetImportJob::refuseMeasured(Outcome& outcome, int measured) {
  if (measured == kTooLarge)
    fail(outcome, kTooLarge,
         JobText("The picture is too large: at most %L1 pixels a side and %L2 megapixels.")
             .arg(kMaxPictureSide)
             .arg(kMaxPicturePixels / 1000000));
  else
    fail(outcome, measured, JobText("The file could not be read (%1).").arg(measured));
}

int32_t HMAssetImportJob::largestUsedSide(int32_t type) {
  // Textures are laid over photos at most this large; a watermark is drawn at most as large as
  // the largest export the watermark is drawn on takes a share of, which the same side bounds.
  return type == 8 || type == 22 ? QVCoreFilterTexturizer::kMaxSide : 0;
}

HMAssetImportJob::ImportKind HMAssetImportJob::importKindForType(int32_t type, bool* transparencyOptional) {
  if (transparencyOptional) *transparencyOptional = type == 22;
  switch (type) {
    case 6:
    case 22:
      return kTransparentImage;
    case 3:
    case 20:
      return kCopiedFile;
    case 21:
      return kBrushFile;
    default:
      return kOpaqueImage;
  }
}

void HMAssetImportJob::setCategory(const KTZAssetPath& category) {
  fCategory = category;
  fKind = importKindForType(category.standardType, &fTransparencyOptional);
}

QString HMAssetImportJob::destinationPath(const QString& folder, const QString& source, const QString& extension) {
  const QFileInfo info(source);
  QString stem = info.completeBaseName();
  for (QChar& c : stem)
    if (c.unicode() < 0x20 || c.unicode() == 0x7f) c = u' ';
  Text legal(QVFileMgrCreateLegalFileName(Text(QVQtCF::createString(stem)).get()));
  stem = legal.get() ? QVQtCF::toQString(legal.get()).trimmed() : QString();
  // A hidden file would be no extra the lists show.
  if (stem.startsWith(u'.')) stem[0] = u'_';
  if (stem.isEmpty()) return QString();
  const QString suffix = extension.isEmpty() ? info.suffix() : extension;
  const QString name = suffix.isEmpty() ? stem : stem + u'.' + suffix;
  URL folderURL(QVQtPathUtils::createURL(QVQtPath(folder, true)));
  if (!folderURL.get()) return QString();
  URL unique(QVFileMgrCreateUniquePathName(folderURL.get(), Text(QVQtCF::createString(name)).get(), true, nullptr, nullptr));
  if (!unique.get()) return QString();
  const QString path = QVQtPathUtils::pathFromURL(unique.get());
  // Whatever the name became, it stays in its category's folder.
  return QFileInfo(path).absolutePath() == QFileInfo(folder).absoluteFilePath() ? path : QString();
}

void HMAssetImportJob::post(const QString& path) {
  if (!fBus) return;
  _KTZAssetMessage message;
  message.kind = _KTZAssetMessage::kExtraAdded;
  message.supportType = fCategory.standardType;
  message.path = QVQtPath(path);
  message.userExtras = fCategory.user;
  fBus->sendMessage(message, false);
}

void HMAssetImportJob::step(const char* label, const QString& name) {
  if (fOnStep) fOnStep(JobText(label) + u' ' + name);
}

HMAssetImportJob::HMAssetImportJob() {
  fOwnProgress = QVProgressCreate();
  QVProgressSetCB(fOwnProgress, &HMAssetImportJob::ForwardProgress, this);
}

HMAssetImportJob::~HMAssetImportJob() {
  if (fProgress) QVProgressRelease(fProgress);
  if (fOwnProgress) QVProgressRelease(fOwnProgress);
}

void HMAssetImportJob::setProgress(QVProgressRef progress) {
  if (progress) QVProgressRetain(progress);
  if (fProgress) QVProgressRelease(fProgress);
  fProgress = progress;
}

int HMAssetImportJob::ForwardProgress(QVProgressRef own, QVProgressCmdType command) {
  auto* job = static_cast<HMAssetImportJob*>(QVProgressGetContext(own));
  if (command != kQVProgressUpdateStage || !job || !job->fProgress) return 0;
  return QVProgressDoProgressUpdateStage(job->fProgress, job->fCurrentFile - 1);
}

void HMAssetImportJob::fail(Outcome& outcome, int code, const QString& reason) {
  outcome.code = code;
  // A file interrupted by the user's cancellation is no failure.
  if (code == kCancelled || (fProgress && QVProgressGetCancel(fProgress))) {
    outcome.code = kCancelled;
    fCancelled.store(true);
    return;
  }
  outcome.reason = reason;
  if (reason.isEmpty())
    QVLogUTF8("Import Failed - %s (%d)", qPrintable(outcome.source), code);
  else
    QVLogUTF8("Import Failed - %s - %s", qPrintable(outcome.source), qPrintable(reason));
  fFailures.fetch_add(1);
}

HMAssetImportJob::Outcome HMAssetImportJob::processImageFile(const QString& file) {
  Outcome outcome;
  outcome.source = file;
  if (!RegularFile(file)) {
    fail(outcome, kMissingSource, JobText("The file is not a regular file."));
    return outcome;
  }
  const bool png = fKind == kTransparentImage;
  const QString extension = png ? QStringLiteral("png") : QStringLiteral("jpg");
  const QString folder = fCategory.standardPath();
  const QString smallFolder = fCategory.smallPath();
  if (!MakeFolder(folder) || (!smallFolder.isEmpty() && !MakeFolder(smallFolder))) {
    fail(outcome, kPathProblem, JobText("The category's folder could not be made."));
    return outcome;
  }

  const QString name = QFileInfo(file).completeBaseName();
  step(QT_TRANSLATE_NOOP("HMAssetImportJob", "Loading:"), name);
  URL url(QVQtPathUtils::createURL(QVQtPath(file)));
  // The size the file declares, read before any pixel is decoded: a picture past the budget is
  // refused with the framework's code for a picture too large, never decoded.
  if (const int measured = url.get() ? declaredSizeFits(url.get()) : kMissingSource; measured != 0) {
    refuseMeasured(outcome, measured);
    return outcome;
  }
  QVImageFormatOptionsRef options = QVImageFormatOptionsCreate();
  if (options) QVImageFormatOptionsSetCompositeOnly(options, 1);
  DocHolder doc;
  const int read = url.get() ? QVImageFormatCreateDocFromFile(url.get(), fOwnProgress, options, &doc.doc) : kMissingSource;
  if (options) QVImageFormatOptionsRelease(options);
  if (read != 0 || !doc.doc) {
    fail(outcome, read ? read : kMissingSource, JobText("The file could not be read (%1).").arg(read ? read : kMissingSource));
    return outcome;
  }
  const int32_t depth = QVDocGetDepth(doc.doc);
  if (depth < 8 || depth > 16 || QVDocGetColorSpaceType(doc.doc) != kQVColorSpaceRGB) {
    fail(outcome, kRefused, JobText("The file must be RGB 8 or RGB 16"));
    return outcome;
  }
  QVImageRef image = QVDocGetCompositeOrFirstLayerImage(doc.doc);
  if (!image) {
    fail(outcome, kMissingSource, JobText("The file could not be read (%1).").arg(kMissingSource));
    return outcome;
  }
  const int pngAlpha = PngHasTransparency(file);
  const bool transparent = pngAlpha >= 0 ? pngAlpha == 1 : QVImageGetNumPlanes(image) > 3;
  if (png && !fTransparencyOptional && !transparent) {
    fail(outcome, kRefused, JobText("The file must have a transparency channel."));
    return outcome;
  }

  const QString large = destinationPath(folder, file, extension);
  const QString small = smallFolder.isEmpty() ? QString() : destinationPath(smallFolder, large, QString());
  if (large.isEmpty() || (!smallFolder.isEmpty() && small.isEmpty())) {
    fail(outcome, kPathProblem, JobText("The file's name cannot be used."));
    return outcome;
  }
  // Both files are written by the save writer (a temporary file beside each, renamed over its
  // name: a link there replaced as a name, a FIFO or device refused before a byte); a failure
  // leaves neither, and removes only what this import put in place.
  const QVImageFormatType type = png ? kQVImageFormatPNG : kQVImageFormatJPEG;
  DocHolder normal;
  int result = QVDocCreateNormalizedDoc(doc.doc, false, &normal.doc);
  // A 16-bit picture is stored as an 8-bit PNG: the mark tells the writer to narrow it.
  if (result == 0 && png && QVDocGetDepth(normal.doc) == 16) QVDocSetOptions(normal.doc, 2);
  URL largeURL(QVQtPathUtils::createURL(QVQtPath(large)));
  if (result == 0) step(QT_TRANSLATE_NOOP("HMAssetImportJob", "Saving Large:"), name);
  // A texture or a watermark is stored at most at the size it is used at.
  const int32_t usedSide = largestUsedSide(fCategory.standardType);
  const _QVRect bounds = QVImageGetBounds(image);
  if (result == 0 && usedSide > 0 && std::max(bounds.width, bounds.height) > usedSide) {
    ImageHolder fitted;
    result = QVImageFormatCreateThumbnailFromImage(image, usedSide, usedSide, &fitted.image);
    CFDataRef data = nullptr;
    if (result == 0) result = QVImageFormatSaveImageToData(fitted.image, type, &data);
    QVQtCF::Ref<CFDataRef> bytes(data);
    if (result == 0) result = largeURL.get() ? QVImageFormatSaveData(largeURL.get(), bytes.get()) : kPathProblem;
  } else if (result == 0) {
    result = largeURL.get() ? QVImageFormatSaveDoc(largeURL.get(), type, nullptr, normal.doc, fOwnProgress) : kPathProblem;
  }
  const bool largeStored = result == 0;
  if (result == 0 && !small.isEmpty()) {
    step(QT_TRANSLATE_NOOP("HMAssetImportJob", "Saving Small:"), name);
    ImageHolder preview;
    result = QVImageFormatCreateThumbnailFromImage(image, kSmallSide, kSmallSide, &preview.image);
    CFDataRef data = nullptr;
    if (result == 0) result = QVImageFormatSaveImageToData(preview.image, type, &data);
    QVQtCF::Ref<CFDataRef> bytes(data);
    URL smallURL(QVQtPathUtils::createURL(QVQtPath(small)));
    if (result == 0) result = smallURL.get() ? QVImageFormatSaveData(smallURL.get(), bytes.get()) : kPathProblem;
  }
  if (result != 0) {
    if (largeStored) QFile::remove(large);
    fail(outcome, result, JobText("The file could not be stored (%1).").arg(result));
    return outcome;
  }
  for (const QString& written : {large, small})
    if (!written.isEmpty()) QFile::setPermissions(written, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  outcome.stored = large;
  outcome.small = small;
  post(large);
  return outcome;
}

HMAssetImportJob::Outcome HMAssetImportJob::processCopiedFile(const QString& file) {
  Outcome outcome;
  outcome.source = file;
  if (!RegularFile(file)) {
    fail(outcome, kMissingSource, JobText("The file is not a regular file."));
    return outcome;
  }
  const QString suffix = QFileInfo(file).suffix().toLower();
  if (fCategory.standardType == 20 && suffix != QLatin1String("cube") && suffix != QLatin1String("3dl")) {
    fail(outcome, kRefused, JobText("The file must be a .cube or .3dl colour table."));
    return outcome;
  }
  if (fCategory.standardType == 20 && QFileInfo(file).size() > kColorTableFileLimit) {
    fail(outcome, kRefused, JobText("The file is larger than 16 MB."));
    return outcome;
  }
  if (fKind == kBrushFile) {
    // A brush tip is a picture: the same reader as the pictures, within the same budget.
    URL url(QVQtPathUtils::createURL(QVQtPath(file)));
    if (const int measured = url.get() ? declaredSizeFits(url.get()) : kMissingSource; measured != 0) {
      refuseMeasured(outcome, measured);
      return outcome;
    }
    DocHolder doc;
    const int read = url.get() ? QVImageFormatCreateDocFromFile(url.get(), nullptr, nullptr, &doc.doc) : kMissingSource;
    if (read != 0 || !doc.doc) {
      fail(outcome, read ? read : kMissingSource, JobText("The file could not be read (%1).").arg(read ? read : kMissingSource));
      return outcome;
    }
  }
  const QString folder = fCategory.standardPath();
  if (!MakeFolder(folder)) {
    fail(outcome, kPathProblem, JobText("The category's folder could not be made."));
    return outcome;
  }
  const QString target = destinationPath(folder, file, QString());
  QFile in(file);
  if (target.isEmpty() || !in.open(QIODevice::ReadOnly)) {
    fail(outcome, 1026, JobText("The file's name cannot be used."));
    return outcome;
  }
  // A colour table is read once, at most a byte past its limit, and checked by the parser that
  // applies it: a table stored is one an effect can use, and what is stored is what was checked.
  const QByteArray content = fCategory.standardType == 20 ? in.read(kColorTableFileLimit + 1) : in.readAll();
  if (fCategory.standardType == 20) {
    QString why;
    if (content.size() > kColorTableFileLimit) {
      fail(outcome, kRefused, JobText("The file is larger than 16 MB."));
      return outcome;
    }
    if (const int parsed = QVCoreFilterColorTable::checkText(content, suffix == QLatin1String("3dl"), &why); parsed != 0) {
      fail(outcome, parsed, JobText("The colour table cannot be used: %1.").arg(why));
      return outcome;
    }
  }
  // Written by the save writer, so nothing half-written stays and whatever else lies at the name
  // when it fails (a FIFO, a device) is left as it is.
  URL targetURL(QVQtPathUtils::createURL(QVQtPath(target)));
  QVQtCF::Ref<CFDataRef> bytes(QVQtCF::createData(content));
  const int result = targetURL.get() ? QVImageFormatSaveData(targetURL.get(), bytes.get()) : kPathProblem;
  if (result != 0) {
    fail(outcome, result, JobText("The file could not be stored (%1).").arg(result));
    return outcome;
  }
  QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  outcome.stored = target;
  post(target);
  return outcome;
}

QString HMAssetImportJob::brushName(const QString& given) {
  QString name = given;
  if (name.startsWith(QLatin1String("$$$"))) {
    name = name.mid(name.lastIndexOf(u'/') + 1);
    name = name.mid(name.lastIndexOf(u'=') + 1);
  }
  const QStringList parts = name.split(u'.');
  if (parts.size() >= 2) {
    name = parts.first();
    for (const QString& part : parts)
      if (part.size() > name.size()) name = part;
  }
  return name.trimmed();
}

QList<HMAssetImportJob::Outcome> HMAssetImportJob::processBrushFile(const QString& file) {
  Outcome refusal;
  refusal.source = file;
  QFile in(file);
  if (!RegularFile(file) || !in.open(QIODevice::ReadOnly)) {
    fail(refusal, kMissingSource, JobText("The file is not a regular file."));
    return {refusal};
  }
  if (in.size() > qint64(KTZBrushFile::kMaxFileBytes)) {
    fail(refusal, kRefused, JobText("The brush file is too large."));
    return {refusal};
  }
  const QByteArray bytes = in.readAll();
  std::vector<KTZBrush> brushes;
  if (KTZBrushFile::read(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()), brushes) != 0) {
    fail(refusal, kRefused, JobText("The file is not a brush file that can be read."));
    return {refusal};
  }
  QVQtTemporaryDir staging;
  QList<Outcome> outcomes;
  const QString base = QFileInfo(file).completeBaseName();
  int number = 0;
  for (KTZBrush& brush : brushes) {
    ++number;
    // Only 8-bit brushes become tips; a brush without a name takes the file's with its number.
    if (brush.depth != 8 || !staging.isValid()) continue;
    QString name = brushName(QString::fromStdU16String(brush.name));
    if (name.isEmpty()) name = QStringLiteral("%1 %2").arg(base).arg(number);
    name.replace(u'/', u' ');
    step(QT_TRANSLATE_NOOP("HMAssetImportJob", "Saving Large:"), name);
    // The file's samples are paint; a tip is dark where it paints.
    for (uint8_t& sample : brush.samples) sample = uint8_t(255 - sample);
    // A grey document of one layer "Background" holding the samples, saved as PNG: the extras'
    // lists and the brush tips read their pictures with readers that know no TIFF here.
    const _QVRect bounds{0, 0, brush.width, brush.height};
    ImageHolder image;
    int result = QVImageCreateMemory(bounds, 8, 1, kQVColorSpaceGray, 0, brush.samples.data(), &image.image);
    DocHolder doc;
    if (result == 0) {
      doc.doc = QVDocCreateWithParams(bounds, kQVColorSpaceGray, 8, 1, 1, 72.0, 72.0);
      Text background(QVQtCF::createString(QStringLiteral("Background")));
      QVLayerRef layer = doc.doc ? QVDocAddLayerParams(doc.doc, background.get(), bounds, true, 0, 0, -1) : nullptr;
      if (layer)
        QVLayerSetImage(layer, image.image);
      else
        result = kPathProblem;
    }
    const QString folder = staging.getTemporaryPath().path();
    const QString tip = result == 0 ? destinationPath(folder, folder + u'/' + name + QStringLiteral(".png"), QStringLiteral("png"))
                                    : QString();
    URL tipURL(tip.isEmpty() ? nullptr : QVQtPathUtils::createURL(QVQtPath(tip)));
    if (result == 0) result = tipURL.get() ? QVImageFormatSaveDoc(tipURL.get(), kQVImageFormatPNG, nullptr, doc.doc, nullptr) : kPathProblem;
    if (result != 0) {
      QFile::remove(tip);
      continue;
    }
    Outcome stored = processCopiedFile(tip);
    QFile::remove(tip);
    if (stored.code != 0) continue;
    stored.source = file;
    outcomes.append(stored);
  }
  if (outcomes.isEmpty()) {
    fail(refusal, kRefused, JobText("The brush file holds no 8-bit brush that can be imported."));
    return {refusal};
  }
  return outcomes;
}

QString HMAssetImportJob::progressTitle(int k, int count, const QString& name) {
  return JobText("(%2 of %3) %1").arg(name).arg(k).arg(count);
}

void HMAssetImportJob::Run() {
  const int count = int(fFiles.size());
  if (fProgress) {
    Text blank(QVQtCF::createString(QStringLiteral(" ")));
    QVProgressDoProgressBeginStage(fProgress, 0, blank.get(), count);
  }
  int k = 0;
  for (const QString& file : fFiles) {
    if (GetStop() || QVProgressGetCancel(fProgress)) {
      fCancelled.store(true);
      break;
    }
    fCurrentFile = ++k;
    if (fOnProgress) fOnProgress(progressTitle(k, count, QFileInfo(file).completeBaseName()));
    QList<Outcome> outcomes;
    if (fKind == kBrushFile && QFileInfo(file).suffix().compare(QLatin1String("abr"), Qt::CaseInsensitive) == 0)
      outcomes = processBrushFile(file);
    else
      outcomes << (fKind == kCopiedFile || fKind == kBrushFile ? processCopiedFile(file) : processImageFile(file));
    for (const Outcome& outcome : outcomes) {
      if (outcome.code == 0 && !outcome.stored.isEmpty()) fImported.fetch_add(1);
      fOutcomes.append(outcome);
    }
    // The window's answer: a cancellation ends the run before the next file.
    if (fProgress && QVProgressDoProgressUpdateStage(fProgress, k - 1) != 0) {
      fCancelled.store(k < count || fCancelled.load());
      break;
    }
  }
  if (fProgress) QVProgressDoProgressEndStage(fProgress);
}

void HMAssetImportJob::TaskComplete() {
  if (fOnComplete) fOnComplete();
}
