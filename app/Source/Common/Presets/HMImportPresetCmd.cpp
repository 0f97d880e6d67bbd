// The preset import: the files sorted by kind, the categories asked, the store's intake on the
// command's thread, and the summary.
#include "HMImportPresetCmd.h"

#include <QApplication>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QPushButton>
#include <QSet>

#include "HMConstants.h"
#include "HMPresetCategoryPicker.h"
#include "HMUtils.h"
#include "QVPresetConverter.h"
#include "QVAssetModelCategory.h"
#include "QVLog.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"
#include "ZarvoMessageBox.h"

namespace {

// Imports preset files in one pass over two threads. redo gathers the files, sorts them by suffix
// and asks for the categories on the user-interface thread; run then does the store work on the
// command's own thread while redo waits in a local event loop, and the summary comes last. Both
// sides use the same lists and counters without a lock, which works because redo touches them only
// before the start and after the join. The test choosers and the resize check sit in
// function-local statics, so they apply to every command, not to one object.
HMImportPresetCmd::Choosers& TestChoosers() {
  static HMImportPresetCmd::Choosers sChoosers;
  return sChoosers;
}

// Read on the command's thread without a lock, so the check has to be set before an import starts.
std::function<bool(const QByteArray&)>& ResizeSettingsCheck() {
  static std::function<bool(const QByteArray&)> sCheck;
  return sCheck;
}

// The set must hold the resize id and nothing else: {resize} gives true, while {resize, other} and
// an empty set give false, which puts such a category among those offered for ordinary presets.
bool OnlyResize(const QVNDPresetCategory* category) {
  const QSet<QString> ids = QVAssetModelCategory::pluginIdsForCategory(category);
  return ids.size() == 1 && ids.contains(HMConstants::kQVKTZPluginIDResize);
}

}  // namespace

HMImportPresetCmd::HMImportPresetCmd(const QList<QVQtPath>& paths) : fPaths(paths) {}

// Joins the thread before the members that run reads and writes are destroyed; for a command that
// was never started the wait returns at once.
HMImportPresetCmd::~HMImportPresetCmd() { wait(); }

QList<QPair<QList<QVQtPath>, int>>& HMImportPresetCmd::journal() {
  static QList<QPair<QList<QVQtPath>, int>> sJournal;
  return sJournal;
}

// The command can live on the stack because redo returns only after its thread has ended.
void HMImportPresetCmd::runForMode(QWidget* parent, int mode) {
  (void)parent;  // the windows open over the active window, the asking dialog
  HMImportPresetCmd command;
  command.setImportMode(mode);
  command.redo();
}

void HMImportPresetCmd::setChoosersForTesting(const Choosers& choosers) { TestChoosers() = choosers; }

void HMImportPresetCmd::setResizeSettingsCheck(std::function<bool(const QByteArray&)> check) {
  ResizeSettingsCheck() = std::move(check);
}

// The cheap tests on usage and plug-in list come first, so the check sees only data of a record
// that claims to be a resize preset. The list must equal the one id exactly; a preset that names a
// second plug-in is refused.
QString HMImportPresetCmd::whyNotResizePreset(const QVNDPresetWrapper& preset) {
  // The resize module saves its presets as single-filter presets of its own plug-in id.
  const bool resizeRecord = preset.usage() == QVNDPresetWrapper::kUsageFilterPreset &&
                            preset.pluginIDs() == QStringList{HMConstants::kQVKTZPluginIDResize};
  const auto& check = ResizeSettingsCheck();
  if (!resizeRecord || !check || !check(preset.data())) {
    QVLogUTF8("Import of preset %s failed because it is not a resize preset.\n", preset.name().toUtf8().constData());
    return QStringLiteral("not a resize preset");
  }
  return QString();
}

// The extension constants carry their own dot, as the comparisons in redo rely on, so each pattern
// is a bare "*" followed by the constant. An unknown mode gives an empty filter.
QString HMImportPresetCmd::fileFilter(int mode) {
  const QString raw = QVNDService::kRawPresetExtension, resize = QVNDService::kRawResizePresetExtension;
  switch (mode) {
    case 0:
      return QCoreApplication::translate("QObject", "Zelk Lumora Preset (*%1);;Legacy Effects (*.QVEffects)").arg(raw);
    case 1:
      return QCoreApplication::translate("QObject", "Zelk Photo Resize Preset (*%1)").arg(resize);
    case 2:
      return QCoreApplication::translate("QObject", "Zelk RAW Presets (*%1 *%2);;Legacy Effects (*.QVEffects)").arg(raw, resize);
    default:
      return QString();
  }
}

void HMImportPresetCmd::redo() {
  // Recorded before any question is asked, so a run cancelled in the file dialog is in the journal
  // too, with an empty path list.
  journal().append({fPaths, fMode});
  fResult = 0;
  fImported = 0;
  fNotImported.clear();
  QWidget* parent = QApplication::activeWindow();
  QStringList files;
  for (const QVQtPath& path : fPaths) files << path.path();
  // Files given to the constructor skip the dialog. An empty answer from it ends the run with
  // result 0 and no summary.
  if (files.isEmpty()) {
    const QString filter = fileFilter(fMode);
    files = TestChoosers().files
                ? TestChoosers().files(filter)
                : QFileDialog::getOpenFileNames(parent, QCoreApplication::translate("QObject", "Import Presets"), QString(), filter);
    if (files.isEmpty()) return;
  }
  fPresets.clear();
  fResizePresets.clear();
  fLegacy.clear();
  for (const QString& file : files) {
    // suffix() returns what follows the last dot, without the dot, so "Old.Film.QVEffects" becomes
    // "qveffects" here and a dot is put back for the two constants. A file that matches none of
    // the three kinds is left out of the import and its counts.
    const QString suffix = QFileInfo(file).suffix().toLower();
    if (QLatin1Char('.') + suffix == QVNDService::kRawPresetExtension)
      fPresets << file;
    else if (QLatin1Char('.') + suffix == QVNDService::kRawResizePresetExtension)
      fResizePresets << file;
    else if (suffix == QLatin1String("qveffects"))
      fLegacy << file;
  }
  // One answer serves both lists: run files the new presets by the category's uuid and the legacy
  // ones by its name. Cancelling drops these two lists only, and the resize presets still get
  // their own question.
  if ((!fPresets.isEmpty() || !fLegacy.isEmpty()) && !chooseCategory(false, fPresetCategory, fPresetCategoryName)) {
    fPresets.clear();
    fLegacy.clear();
  }
  QString resizeName;
  if (!fResizePresets.isEmpty() && !chooseCategory(true, fResizeCategory, resizeName)) fResizePresets.clear();
  // The store's work on the command's thread; the window stays painted meanwhile.
  QEventLoop wait;
  // The quit is queued because the thread may finish between the isFinished test and exec. A
  // direct call would then reach a loop that is not yet running and be lost, whereas the queued
  // one is delivered once exec runs.
  connect(this, &QThread::finished, &wait, &QEventLoop::quit, Qt::QueuedConnection);
  start();
  // User input is held back while the loop runs, so no click can start a second import in the
  // middle of this one.
  if (!isFinished()) wait.exec(QEventLoop::ExcludeUserInputEvents);
  // finished is emitted while the thread is still winding down, so this join is what lets
  // showSummary read run's results. The call is qualified because the local loop named wait hides
  // the member.
  QThread::wait();
  showSummary();
}

// When the picker is cancelled, uuid and name keep the values they came with.
bool HMImportPresetCmd::chooseCategory(bool resize, QString& uuid, QString& name) {
  if (TestChoosers().category) return TestChoosers().category(resize, uuid, name);
  QVAssetModelCategory model;
  if (resize) model.setPluginIDFilter({HMConstants::kQVKTZPluginIDResize});
  // Null categories always pass. Of the others, a resize question lists just the resize-only ones
  // and a preset question lists all the rest.
  model.preloadCategoriesWithFilterFunction(
      [resize](const QVNDPresetCategory* category) { return !category || OnlyResize(category) == resize; });
  HMPresetCategoryPicker picker(&model, QApplication::activeWindow());
  if (resize) picker.setWindowTitle(QCoreApplication::translate("QThread", "Select Category For Imported Resize Presets"));
  if (!picker.choose()) return false;
  uuid = picker.categoryUUID();
  name = picker.categoryName();
  return true;
}

void HMImportPresetCmd::run() {
  QVRef<QVNDService> service(QVNDService::sharedInstanceAddRef());
  if (!service) {
    fResult = 1063;
    QVLogEvent(fResult, __FILE__, __LINE__);
    return;
  }
  // An empty list never reaches the store. An error from the store marks the whole batch as not
  // imported, and fResult keeps the first such code. Files refused one by one add lines but no
  // code: with 3 stored and 2 refused, fImported grows by 3, two lines are added and fResult stays
  // 0.
  const auto intake = [&](const QStringList& files, const QString& category, const QVNDService::IngestRules& rules) {
    if (files.isEmpty()) return;
    QVNDService::IngestReport report;
    if (const int err = service->ingestPresetFilesInto(files, category, report, rules)) {
      QVLogEvent(err, __FILE__, __LINE__);
      if (fResult == 0) fResult = err;
      for (const QString& file : files) fNotImported << QFileInfo(file).fileName() + QStringLiteral(": no such category");
      return;
    }
    fImported += report.stored;
    fNotImported << report.refused;
  };
  intake(fPresets, fPresetCategory, {});
  // Legacy files are converted one at a time under their base name, so "Old.Film.QVEffects"
  // becomes "Old.Film". A failure adds its line, with the converter's reason or else the code, and
  // the loop goes on to the next file.
  for (const QString& file : fLegacy) {
    QVPresetConverter converter;
    const int err = converter.convertAPreset(fPresetCategoryName, QFileInfo(file).completeBaseName(), file);
    if (err == 0) {
      ++fImported;
      continue;
    }
    const QString why = converter.lastFile().reason;
    fNotImported << QFileInfo(file).fileName() + QStringLiteral(": ") +
                        (why.isEmpty() ? QStringLiteral("not converted (%1)").arg(err) : why);
  }
  // Only the resize batch gets a size limit, 1 << 20 = 1048576 bytes, and a test of each preset's
  // content; the ordinary presets go in under the default rules.
  QVNDService::IngestRules resize;
  resize.maxFileBytes = kMaxResizePresetFileBytes;
  resize.refuse = &HMImportPresetCmd::whyNotResizePreset;
  intake(fResizePresets, fResizeCategory, resize);
  for (const QString& line : fNotImported) QVLogUTF8("Error importing preset in file %s\n", line.toUtf8().constData());
}

void HMImportPresetCmd::showSummary() {
  const QString title = QCoreApplication::translate("QObject", "Preset Import");
  const int errors = int(fNotImported.size());
  QString text = errors == 0
                     ? QCoreApplication::translate("QObject", "Imported %1 presets.").arg(fImported)
                     : QCoreApplication::translate("QObject", "Imported %1 presets with %2 errors.").arg(fImported).arg(errors);
  // At most 12 lines are shown, to keep the box readable: with 15 failures the text counts 15 and
  // names 12. run has already written all of them to the log.
  if (errors > 0) text += QLatin1String("\n\n") + fNotImported.mid(0, 12).join(QLatin1Char('\n'));
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("presets: imported %1 not imported %2").arg(fImported).arg(errors));
  if (TestChoosers().summary) return TestChoosers().summary(title, text);
  QWidget* parent = QApplication::activeWindow();
  if (errors == 0) {
    ZarvoMessageBox::information(parent, title, text);
    return;
  }
  ZarvoMessageBox box(title, text, parent);
  box.setIcon(QMessageBox::Warning);
  box.addButton(QCoreApplication::translate("QThread", "Close"), QMessageBox::AcceptRole);
  QAbstractButton* showLog = box.addButton(QCoreApplication::translate("QThread", "Show Log"), QMessageBox::RejectRole);
  box.exec();
  if (box.clickedButton() == showLog) HMUtils::openLog();
}
