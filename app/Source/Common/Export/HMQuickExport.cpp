// Save As of one photo through the save dialog and the document saver.
#include "HMQuickExport.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <mutex>

#include "CBaseCore.h"
#include "HMFormatOptions.h"
#include "HMHostConfig.h"
#include "HMSettings.h"
#include "HMStackDocBuilder.h"
#include "HMUtils.h"
#include "PCStackDocCtrlr.h"
#include "QVColorProfile.h"
#include "QVCoreStackDocCtrlr.h"
#include "QVCoreStackDocSave.h"
#include "QVDoc.h"
#include "QVExploreKey.h"
#include "QVLog.h"
#include "QVQtPath.h"
#include "ZarvoMessageBox.h"

namespace {
struct QuickFormat {
  int type;
  const char* filter;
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

const QuickFormat& QuickFormatOf(int type) {
  for (const QuickFormat& format : kQuickFormats)
    if (format.type == type) return format;
  return kQuickFormats[0];
}

// The type of a suffix, 0 for one no writer here knows.
int QuickTypeOfSuffix(const QString& suffix) {
  for (const QuickFormat& format : kQuickFormats)
    for (const char* known : format.suffixes)
      if (known && suffix.compare(QLatin1String(known), Qt::CaseInsensitive) == 0) return format.type;
  return 0;
}

using QuickDialog = std::function<HMQuickExport::Answer(const QString&, const QString&)>;
std::mutex& QuickDialogLock() {
  static std::mutex lock;
  return lock;
}
QuickDialog& QuickTestDialog() {
  static QuickDialog dialog;
  return dialog;
}

HMQuickExport::Answer QuickAskName(QWidget* parent, const QString& proposed, const QString& selected) {
  QuickDialog dialog;
  {
    std::lock_guard<std::mutex> hold(QuickDialogLock());
    dialog = QuickTestDialog();
  }
  if (dialog) return dialog(proposed, selected);
  HMQuickExport::Answer answer;
  answer.filter = selected;
  answer.path = QFileDialog::getSaveFileName(parent, HMQuickExport::tr("Save Photo"), proposed,
                                             HMQuickExport::allFilters(), &answer.filter);
  return answer;
}

QString QuickProductName() {
  const HMHostConfig* config = HMHostConfig::sharedInstance();
  return config ? config->productName() : QString();
}

// The profile the file carries: the document's own RGB profile, else Adobe RGB (1998). A new reference.
QVColorProfileRef QuickSaveProfileOf(QVCoreStackDocCtrlr* controller) {
  QVDocRef doc = controller->doc();
  QVColorProfileRef own = doc ? QVDocGetColorProfile(doc) : nullptr;
  if (own && QVColorProfileGetStandard(own) != kQVColorProfileStandardNone) {
    QVColorProfileRetain(own);
    return own;
  }
  return QVColorProfileCreateStandard(kQVColorProfileStandardAdobeRGB1998);
}
}  // namespace

QString HMQuickExport::filterStr(int type) { return tr(QuickFormatOf(type).filter); }

QString HMQuickExport::allFilters() {
  QStringList filters;
  for (const QuickFormat& format : kQuickFormats) filters << tr(format.filter);
  return filters.join(QStringLiteral(";;"));
}

int HMQuickExport::saveImageFormatTypeFromFilename(const QString& fileName, const QString& selectedFilter) {
  if (const int known = QuickTypeOfSuffix(QFileInfo(fileName).suffix())) return known;
  for (const QuickFormat& format : kQuickFormats)
    if (selectedFilter == tr(format.filter)) return format.type;
  return 4;
}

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

void HMQuickExport::setDialogForTesting(QuickDialog dialog) {
  std::lock_guard<std::mutex> hold(QuickDialogLock());
  QuickTestDialog() = std::move(dialog);
}

int HMQuickExport::save(QWidget* parent, QVCoreStackDocCtrlr* controller) {
  if (!controller) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  HMSettings* settings = HMSettings::sharedInstance();
  const QFileInfo own(controller->path());
  QString folder = own.absolutePath();
  if (folder.isEmpty() || !QFileInfo(folder).isDir())
    folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  const int stored = settings->lastQuickExportFileType();
  const QString selected = filterStr(stored);
  const int preselected = saveImageFormatTypeFromFilename(QString(), selected);
  const QString proposed =
      folder + QLatin1Char('/') + addFileExtensionIfMissing(own.completeBaseName() + fSuffix, preselected);
  if (HMUtils::startupTraceEnabled()) HMUtils::extraLoggingForStartupCrash(QStringLiteral("quickexport: asks ") + proposed);

  const Answer answer = QuickAskName(parent, proposed, selected);
  auto cancelled = [] {
    if (HMUtils::startupTraceEnabled()) HMUtils::extraLoggingForStartupCrash(QStringLiteral("quickexport: cancelled"));
    return 1007;
  };
  if (answer.path.isEmpty()) return cancelled();
  const int type = saveImageFormatTypeFromFilename(answer.path, answer.filter);
  const QString path = QFileInfo(addFileExtensionIfMissing(answer.path, type)).absoluteFilePath();

  int quality = 90;
  if (type == 2) {
    HMFormatOptions options(parent);
    quality = options.run();
    if (quality < 0) return cancelled();
    settings->setLastQuickExportJpegQuality(quality);
  }
  settings->setLastQuickExportDir(QFileInfo(path).absolutePath());
  settings->setLastQuickExportFileType(type);

  QVCoreStackDocSave saver;
  saver.setFileFormat(type);
  saver.setSaveQuality(quality);
  saver.setResolution(controller->docResolutionX());
  saver.setResolutionUnit(controller->resolutionUnit());
  QVColorProfileRef profile = QuickSaveProfileOf(controller);
  saver.setSaveColorProfile(profile);
  if (profile) QVColorProfileRelease(profile);
  // The dialog has asked before a file of that name is replaced; a name given its suffix here was not asked about.
  const bool asked = path == QFileInfo(answer.path).absoluteFilePath();
  const int err = saver.exportFile(nullptr, QVQtPath(path), controller, asked, nullptr);
  if (err == 1007) return cancelled();
  if (err != 0) {
    QV_LOG_EVENT(err);
    showSaveError(parent, path, err);
    return err;
  }
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("quickexport: wrote ") + saver.writtenPath().path());
  return 0;
}

int HMQuickExport::save(QWidget* parent, const QVExploreKey& key) {
  HMStackDocBuilder builder;
  PCStackDocCtrlr* made = nullptr;
  int err = key.isValid() ? builder.loadDocLrMigration(key, nullptr, true) : 1005;
  if (err == 0) err = builder.createDocCtrlr(made);
  if (err != 0 || !made) {
    QV_LOG_EVENT(err ? err : 1005);
    return save(parent, static_cast<QVCoreStackDocCtrlr*>(nullptr));
  }
  QVRef<QVCoreStackDocCtrlr> doc(made);
  return save(parent, doc.get());
}
