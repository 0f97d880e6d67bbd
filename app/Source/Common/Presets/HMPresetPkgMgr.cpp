// The preset package installer: the run (queue, question, report) and its bookkeeping; the walk
// over one archive is HMPresetPkgWalk.
#include "HMPresetPkgMgr.h"

#include <QApplication>
#include <QFileInfo>
#include <QPushButton>
#include <QTimer>

#include "HMAssetMgr.h"
#include "HMPresetPkgWalk.h"
#include "HMUtils.h"
#include "QVLog.h"
#include "ZarvoMessageBox.h"

// Made on first use and never deleted, so the timer and queued work can rely on it until the
// process ends.
HMPresetPkgMgr* HMPresetPkgMgr::sharedInstance() {
  static HMPresetPkgMgr* instance = new HMPresetPkgMgr();
  return instance;
}

int HMPresetPkgMgr::scheduleInstall(const QList<QVQtPath>& packages) {
  // Each call starts its own timer, but they share one list. With A scheduled at 0 ms and B at 100
  // ms, the firing at 250 ms installs B and the one at 350 ms finds the list empty.
  fScheduled = packages;
  QTimer::singleShot(250, this, &HMPresetPkgMgr::installTimerSlot);
  return 0;
}

void HMPresetPkgMgr::installTimerSlot() {
  // The list is copied and cleared before install(), which can process events. A scheduleInstall()
  // arriving during the run then keeps its new list; clearing afterwards would lose it.
  const QList<QVQtPath> packages = fScheduled;
  fScheduled.clear();
  if (!packages.isEmpty()) install(packages, true);
}

void HMPresetPkgMgr::install(const QList<QVQtPath>& packages, bool interactive) {
  // The walk processes events, so an open or a drop may arrive meanwhile: it waits its turn.
  fQueued.append({packages, interactive});
  // A nested call returns before its packages are installed; the loop of the outer call picks them
  // up.
  if (fRunning) return;
  fRunning = true;
  bool changed = false;
  while (!fQueued.isEmpty()) {
    // The batch is taken out of the queue by value, because a nested install() may append to
    // fQueued while this one is being worked through.
    const auto [list, asked] = fQueued.takeFirst();
    for (const QVQtPath& package : list) {
      const Report report = installPkg(package, asked);
      changed = changed || report.installed > 0;
    }
  }
  // Cleared before the reload, so that an install() arriving from here on starts its own run
  // instead of queueing behind a loop that has ended.
  fRunning = false;
  if (changed) HMAssetMgr::sharedInstance()->reloadAssets();
}

// A declined question returns a report with just the package name: code 0, nothing installed, and
// no entry in fReports. Otherwise the walk runs first and its counts are read afterwards.
HMPresetPkgMgr::Report HMPresetPkgMgr::installPkg(const QVQtPath& package, bool interactive) {
  Report report;
  // Drops the last extension only: "Warm.Tones.zip" is shown as "Warm.Tones".
  report.package = QFileInfo(package.path()).completeBaseName();
  if (interactive && QApplication::instance()) {
    const auto answer = ZarvoMessageBox::question(
        QApplication::activeWindow(), tr("Install Preset Package"),
        tr("This will install the \"%1\" preset package.  Do you want to continue?").arg(report.package),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    if (answer != QMessageBox::Yes) return report;
  }
  HMPresetPkgWalk walk(package.path(), HMAssetMgr::sharedInstance()->userRoot());
  report.code = walk.run();
  report.installed = walk.installed();
  report.notInstalled = walk.notInstalled();
  for (const QString& line : report.notInstalled)
    QVLogUTF8("Install Failed - %s\n", line.toUtf8().constData());
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("presets: installed %1 not installed %2 %3")
                                             .arg(report.installed)
                                             .arg(report.notInstalled.size())
                                             .arg(report.package));
  fReports.append(report);
  if (interactive && QApplication::instance()) showReport(report);
  return report;
}

void HMPresetPkgMgr::showReport(const Report& report) {
  QString text = tr("The preset package \"%1\" has installed %2 new files.\n\n").arg(report.package).arg(report.installed);
  QWidget* parent = QApplication::activeWindow();
  if (report.notInstalled.isEmpty() && report.code == 0) {
    ZarvoMessageBox::question(parent, tr("Install Preset Package"), text + tr("There were no errors."),
                              QMessageBox::Close, QMessageBox::NoButton);
    return;
  }
  // A failure code without any line still counts as one error, so the text never speaks of 0
  // errors.
  const int errors = qMax<int>(int(report.notInstalled.size()), 1);
  text += tr("There were %1 errors. Press the Show Log button to see the errors.").arg(errors);
  ZarvoMessageBox box(tr("Install Preset Package"), text, parent);
  box.setIcon(QMessageBox::Warning);
  // What did not come in, by entry, so the user need not open the log to learn it.
  QStringList lines = report.notInstalled;
  if (lines.isEmpty()) lines << tr("The package could not be read (%1).").arg(report.code);
  // Keeps the box to a readable height: of 15 lines it shows 12 and then "and 3 more".
  box.setInformativeText(lines.mid(0, 12).join(QLatin1Char('\n')) +
                         (lines.size() > 12 ? tr("\n... and %1 more").arg(lines.size() - 12) : QString()));
  box.addButton(tr("Close"), QMessageBox::AcceptRole);
  QAbstractButton* showLog = box.addButton(tr("Show Log"), QMessageBox::RejectRole);
  box.exec();
  if (box.clickedButton() == showLog) HMUtils::openLog();
}

// Leaves the run queue and a running timer alone. A timer that fires after this finds no packages
// and does nothing.
void HMPresetPkgMgr::clearForTesting() {
  fScheduled.clear();
  fReports.clear();
}
