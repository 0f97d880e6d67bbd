// The print controller's life, its printer and page, the settings kept per printer, and the
// print command.
#include "QVPrintController.h"

#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>

#include "HMHostConfig.h"
#include "HMSettings.h"
#include "HMUtils.h"
#include "QVLog.h"
#include "QVPlatformPrintSettings.h"
#include "QVPreviewSvc.h"
#include "QVPrinterInfoMgr.h"
#include "QVPrintViewItem.h"
#include "QVQtPathUtils.h"
#include "ZarvoMainWindow.h"
#include "ZarvoMessageBox.h"

namespace {

// Does nothing unless the startup trace is switched on.
void PrintControllerTrace(const QString& line) {
  if (HMUtils::startupTraceEnabled()) HMUtils::extraLoggingForStartupCrash(line);
}

}  // namespace

// Sets the intervals of both timers and connects them, but starts neither. The worker limit is
// half the processors, kept between 1 and 4: eight processors give 4, two give 1, and a single one
// gives 0, which is raised to 1.
QVPrintController::QVPrintController(IBRController* browse, QObject* parent)
    : QObject(parent),
      fBrowse(browse),
      fPlatform(std::make_unique<QVPlatformPrintSettings>()),
      fDispatchTimer(std::make_unique<QTimer>()),
      fUpdateTimer(std::make_unique<QTimer>()),
      fClock([] { return QDateTime::currentMSecsSinceEpoch(); }),
      fWorkers(std::make_unique<QThreadPool>()) {
  fDispatchTimer->setInterval(10);
  connect(fDispatchTimer.get(), &QTimer::timeout, this, &QVPrintController::dispatchCommands);
  fUpdateTimer->setInterval(200);
  connect(fUpdateTimer.get(), &QTimer::timeout, this, &QVPrintController::onUpdateTimeout);
  // Previews render beside the window, leaving processors to the rest of the program.
  fWorkers->setMaxThreadCount(std::max(1, std::min(4, QThread::idealThreadCount() / 2)));
}

QVPrintController::~QVPrintController() {
  // Raised before anything is waited for, so that work still running can see the controller is
  // going.
  fStopping = true;
  {
    // No preview-service answer reaches the controller from now on; its jobs are not wanted.
    std::lock_guard<std::mutex> gone(fCompletionGuard->lock);
    // The flag changes under the guard's lock, so an answer being handled under that lock finishes
    // first.
    fCompletionGuard->alive = false;
  }
  if (QVPreviewSvc* service = QVPreviewSvc::sharedInstance()) {
    // The job table is shared, so it is locked while its jobs are cancelled.
    std::lock_guard<std::mutex> hold(fEmbeddedJpegJobsLock);
    for (const auto& [key, job] : fEmbeddedJpegJobs) service->cancelJob(job);
  }
  // Queued renders that have not started are dropped first, which leaves waitForDone only those
  // already running.
  fWorkers->clear();
  // This must finish before the members are destroyed, since a running render may still use them.
  fWorkers->waitForDone();
  fRendersOutstanding = 0;
}

// Takes ownership and destroys the printer held before. Null is allowed, as the other methods test
// for it. No stored settings are applied here; that takes a call to restoreSettings.
void QVPrintController::setPrinter(std::unique_ptr<QPrinter> printer) { fPrinter = std::move(printer); }

// An output file name already set on the printer comes first and is returned as it is. Otherwise a
// single photo lends its name, and several photos or none give the general one.
QString QVPrintController::proposedPrintFileName() const {
  QString base = tr("Photos", "Print To File Default Name");
  std::lock_guard<std::recursive_mutex> hold(fLock);
  QList<QVPrintViewItem*> items;
  fViewItems.itemsForPrint(items);
  const QVPrintViewItem* selected = fViewItems.mostSelectedItem();
  // Only the last suffix is removed: "a.b.jpg" gives "a.b" and so proposes "a.b.pdf".
  if (items.size() == 1 && selected) base = QFileInfo(selected->path.filename()).completeBaseName();
  if (fPrinter && !fPrinter->outputFileName().isEmpty()) return QFileInfo(fPrinter->outputFileName()).fileName();
  return tr("%1.pdf").arg(base);
}

// Returns whether printing to a file is on afterwards. Each path that returns false also clears
// fPrintToFilePath, so the result and the stored path agree.
bool QVPrintController::setPrintToFile(bool on, QWidget* parent) {
  if (!on) {
    fPrintToFilePath.clear();
    return false;
  }
  // The desktop of the home in use; the home itself when it has none.
  QString desktop = qEnvironmentVariableIsEmpty("ZELK_HOME")
                        ? QStandardPaths::writableLocation(QStandardPaths::DesktopLocation)
                        : QVQtPathUtils::homeFolder() + QStringLiteral("/Desktop");
  if (!QFileInfo(desktop).isDir()) desktop = QVQtPathUtils::homeFolder();
  const QString proposed = QStringLiteral("%1%2%3").arg(desktop, QStringLiteral("/"), proposedPrintFileName());
  QString chosen;
  // A set hook answers in place of the dialog, and its answer goes through the same checks below.
  if (sSaveQuestionForTesting) {
    chosen = sSaveQuestionForTesting(proposed);
  } else {
    QFileDialog question(parent, tr("Print To File"), proposed, tr("PDF Files (*.pdf)"));
    question.setAcceptMode(QFileDialog::AcceptSave);
    question.setFileMode(QFileDialog::AnyFile);
    question.setDefaultSuffix(QStringLiteral("pdf"));
    question.setOption(QFileDialog::DontUseNativeDialog);
    question.selectFile(proposed);
    question.setObjectName(QStringLiteral("printToFileQuestion"));
    // A zero timer runs once exec() has its event loop going, when the dialog has a real frame to
    // report. The dialog is the timer's context, so the call is dropped if the dialog goes first.
    QTimer::singleShot(0, &question, [&question] {
      const QRect at = question.frameGeometry();
      PrintControllerTrace(QStringLiteral("print: save question %1 %2 %3 %4")
                               .arg(at.x())
                               .arg(at.y())
                               .arg(at.width())
                               .arg(at.height()));
    });
    if (question.exec() == QDialog::Accepted && !question.selectedFiles().isEmpty())
      chosen = question.selectedFiles().constFirst();
  }
  // A cancelled question prints nothing anywhere.
  if (chosen.isEmpty()) {
    fPrintToFilePath.clear();
    return false;
  }
  // Only a name with no suffix at all is extended: "trip" becomes "trip.pdf", while "trip.v2"
  // stays.
  if (QFileInfo(chosen).suffix().isEmpty()) chosen += QStringLiteral(".pdf");
  fPrintToFilePath = chosen;
  return true;
}


namespace {

// The store's page-size units, one to one with the toolkit's.
const QPageSize::Unit kPrintPageUnits[] = {QPageSize::Millimeter, QPageSize::Point, QPageSize::Inch,
                                           QPageSize::Pica,       QPageSize::Didot, QPageSize::Cicero};

QPageSize::Unit PrintPageUnitOf(QVPrintPageSizeUnit unit) {
  // The unit can come from the store as any integer, so it is checked before it indexes the table;
  // 9 gives millimetres.
  return unit >= 0 && unit < 6 ? kPrintPageUnits[unit] : QPageSize::Millimeter;
}

// The inverse of PrintPageUnitOf: the position in the table is the stored number, so reordering
// the table would change the meaning of saved settings.
QVPrintPageSizeUnit PrintStoredUnitOf(QPageSize::Unit unit) {
  for (int i = 0; i < 6; ++i)
    if (kPrintPageUnits[i] == unit) return QVPrintPageSizeUnit(i);
  return kQVPrintPageSizeUnitMillimeter;
}

// Printers whose driver takes no resolution from the application keep their own.
bool PrintTakesResolution(const QString& printerName) {
  return !printerName.toLower().contains(QLatin1String("canon"));
}

}  // namespace

bool QVPrintController::isPageSizeBorderless(const QPageSize& size) {
  // The print system lists borderless papers under such keys and names.
  const QString key = size.key().toLower();
  // The key is compared in lower case, so "A4.FullBleed" matches as well.
  if (key.endsWith(QLatin1String(".fullbleed")) || key.endsWith(QLatin1String(".nmgn"))) return true;
  return size.name().toLower().contains(tr("borderless").toLower());
}

// The name must match exactly. An unknown printer lists no sizes, and the invalid size returned
// tells restoreSettings to rebuild the paper from its stored measurements.
QPageSize QVPrintController::findPageSize(const QString& printerName, const QString& pageSizeName) const {
  const QList<QPageSize> sizes = QPrinterInfo::printerInfo(printerName).supportedPageSizes();
  for (const QPageSize& size : sizes)
    if (size.name() == pageSizeName) return size;
  return {};
}

void QVPrintController::setResolution(int dpi) {
  // Kept even when the printer is not given it, because saveSettings stores this value and not the
  // printer's.
  fResolution = dpi;
  if (fPrinter && PrintTakesResolution(printerName())) fPrinter->setResolution(dpi);
}

QString QVPrintController::printerName() const {
  if (!fPrinter) return QPrinterInfo::defaultPrinterName();
  // A PDF writer keeps no queue name of its own: the controller holds the one it was given.
  return fPrinterName.isEmpty() ? fPrinter->printerName() : fPrinterName;
}

// A new name loads that printer's stored settings in place of the current ones. The same name only
// saves, and without a printer that save does nothing.
void QVPrintController::setPrinterName(const QString& name) {
  if (fPrinter && printerName() != name) {
    fPrinterName = name;
    fPrinter->setPrinterName(name);
    // Must come before restoreSettings, which takes its group from the store and would otherwise
    // load the former printer's settings and switch back to it.
    HMSettings::sharedInstance()->setPrintGroupName(name);
    restoreSettings();
    // Writes the restored state back, so a printer used for the first time gets a full record of
    // its own. The signal follows, when listeners can read the final settings.
    saveSettings();
    emit printerChanged(name);
    return;
  }
  saveSettings();
}

void QVPrintController::setPageSize(const QPageSize& size) {
  if (!fPrinter) {
    saveSettings();
    return;
  }
  // Compared before the change; afterwards the two sizes would match and the signal would never be
  // sent.
  const bool same = size.isEquivalentTo(pageSize());
  fPrinter->setPageSize(size);
  // A borderless paper needs the full page, or the origin would stay inside the printer's margins.
  fPrinter->setFullPage(isPageSizeBorderless(size));
  saveSettings();
  if (!same) emit pageSizeChanged();
}

QPageSize QVPrintController::pageSize() const {
  if (!fPrinter) return QPrinterInfo::defaultPrinter().defaultPageSize();
  return fPrinter->pageLayout().pageSize();
}

void QVPrintController::setPortaitOrientation(bool portrait) {
  if (fPrinter) fPrinter->setPageOrientation(portrait ? QPageLayout::Portrait : QPageLayout::Landscape);
  saveSettings();
}

bool QVPrintController::portraitOrientation() const {
  // False means landscape or no printer at all.
  return fPrinter && fPrinter->pageLayout().orientation() == QPageLayout::Portrait;
}

// Chooses a settings group, loads its record and applies it to the printer and the members.
// Returns 1005 without a printer, otherwise the result of the platform archive.
int QVPrintController::restoreSettings() {
  if (!fPrinter) return 1005;
  HMSettings* store = HMSettings::sharedInstance();
  // Without a printer the choices made for PDF files are kept under a name of their own, until
  // a printer is there.
  const QString fileSetup = QStringLiteral("PDF");
  QString group = store->printGroupName();
  if (group.isEmpty()) group = fPrinterName;  // the printer this controller was given
  // The "PDF" group gives way once a default printer exists: with "PDF" stored and a default named
  // "Office", the group becomes "Office" and is stored as such. With no default it stays "PDF".
  if (group.isEmpty() || (group == fileSetup && !QPrinterInfo::defaultPrinterName().isEmpty())) {
    group = QPrinterInfo::defaultPrinterName();
    if (group.isEmpty()) group = fileSetup;
    store->setPrintGroupName(group);
  }
  QVPrintSettings settings;
  store->readPrintSettings(group, settings);
  if (!group.isEmpty()) {
    fPrinterName = group;
    if (fPrinter->printerName() != group) fPrinter->setPrinterName(group);
  }
  // A stored count of 0 or less becomes one copy.
  fPrinter->setCopyCount(std::max(1, settings.copyCount));
  QPageSize size = findPageSize(group, settings.pageSizeName);
  if (!size.isValid()) {
    const QPageSize::Unit unit = PrintPageUnitOf(settings.pageSizeUnit);
    // The stored size is in points and rounded, so it is first matched loosely to a standard paper
    // and then expressed in its own unit: 595 x 842 points match A4 and give 210 x 297 mm, which
    // the exact match below can recognise.
    const QSizeF inUnit = QPageSize(settings.pageSize, QPageSize::Point, QString(), QPageSize::FuzzyMatch).size(unit);
    size = QPageSize(inUnit, unit, settings.pageSizeName, QPageSize::ExactMatch);
  }
  // If neither way gives a valid paper, the printer keeps the page it has.
  if (size.isValid()) {
    fPrinter->setPageSize(size);
    fPrinter->setFullPage(isPageSizeBorderless(size));
  }
  setResolution(settings.resolution);
  fPrinter->setPageOrientation(settings.portraitOrientation ? QPageLayout::Portrait : QPageLayout::Landscape);
  fPrintColorProfileName = settings.colorProfile;
  fPrintIntent = settings.intent;
  fPlatformData = settings.platformData;
  fSharpeningEnabled = settings.sharpeningEnabled;
  fSharpeningPresetName = settings.sharpeningPreset;
  setWatermarkPreset(settings.watermarkEnabled, settings.watermarkPreset);
  // The area settings of a printer whose archive cannot be applied stay those in force.
  const int err = restorePlatformPrintSettings(fPlatformData);
  if (err == 0) store->readPrintAreaSettings(group, fAreaSettings);
  else if (err != 1007) QV_LOG_EVENT(err);
  return err;
}

// restoreSettings calls this after setting paper and orientation, so the archive's margins are
// applied to the page that will be used.
int QVPrintController::restorePlatformPrintSettings(const QByteArray& data) {
  return fPlatform->restore(fPrinter.get(), data);
}

int QVPrintController::savePlatformPrintSettings(QByteArray& data) { return fPlatform->save(fPrinter.get(), data); }

int QVPrintController::updateNativeSettings(QPrinter* printer) {
  // A file has no driver to set up, so this counts as success and the printer is left alone.
  if (printToFile()) return 0;
  const int err = fPlatform->updatePageSetup(printer, !printerManagedColor());
  if (err != 0 && err != 1007) QV_LOG_EVENT(err);
  return err;
}

// Reads the stored record, replaces what the controller holds and writes it back, followed by the
// area settings.
void QVPrintController::saveSettings() {
  const QString name = fPrinter ? printerName() : QString();
  // Also covers a missing printer, so fPrinter can be used below without another test.
  if (name.isEmpty()) return;
  HMSettings* store = HMSettings::sharedInstance();
  if (store->printGroupName() != name) store->setPrintGroupName(name);
  QVPrintSettings settings;
  store->readPrintSettings(name, settings);  // what this controller does not hold stays as stored
  settings.printSetupName = name;
  // The description is written back, so the printer's setup shows under the name people know.
  const QString description = QPrinterInfo::printerInfo(name).description();
  // A name unknown to the print system, such as the "PDF" group, may have no description; the
  // stored name then remains.
  if (!description.isEmpty()) settings.printerName = description;
  settings.copyCount = fPrinter->copyCount();
  const QPageLayout layout = fPrinter->pageLayout();
  settings.pageSizeName = layout.pageSize().name();
  // Points, as restoreSettings expects when it rebuilds a paper it cannot find by name.
  settings.pageSize = layout.pageSize().size(QPageSize::Point);
  settings.pageSizeUnit = PrintStoredUnitOf(layout.pageSize().definitionUnits());
  settings.portraitOrientation = layout.orientation() == QPageLayout::Portrait;
  settings.resolution = fResolution;
  settings.colorProfile = fPrintColorProfileName;
  settings.intent = fPrintIntent;
  // Starts from the last known archive and replaces it only on success, so a failed save writes
  // the earlier choices again.
  QByteArray archive = fPlatformData;
  if (savePlatformPrintSettings(archive) == 0) fPlatformData = archive;
  settings.platformData = fPlatformData;
  settings.sharpeningEnabled = fSharpeningEnabled;
  settings.sharpeningPreset = fSharpeningPresetName;
  settings.watermarkEnabled = fWatermarkEnabled;
  settings.watermarkPreset = fWatermarkPreset;
  store->writePrintSettings(name, settings);
  store->writePrintAreaSettings(name, fAreaSettings);
}
