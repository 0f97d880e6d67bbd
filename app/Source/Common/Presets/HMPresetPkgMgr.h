// The preset package installer: walks a package (a zip archive of presets and extras) once,
// puts each file it recognises into the user's extras or the preset store, and reports what was
// installed and what was not. Packages are outside input: every entry is checked first.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include "QVQtPath.h"

class HMPresetPkgMgr : public QObject {
  Q_OBJECT

 public:
  // Packages larger than this are refused whole, as are those of more entries.
  static constexpr qint64 kMaxPackageBytes = qint64(1) << 30;
  static constexpr int kMaxEntries = 100000;
  // An entry inflating beyond either limit is refused.
  static constexpr quint64 kMaxEntryBytes = quint64(512) << 20;
  static constexpr quint64 kMaxInflation = 100;

  // What one package brought: the files installed, those that were not ("ENTRY: why"), and 0 or
  // the code that ended the walk (the archive could not be read, or the store failed).
  struct Report {
    QString package;
    int installed = 0;
    QStringList notInstalled;
    int code = 0;
  };

  static HMPresetPkgMgr* sharedInstance();

  // Installs the packages in order, each after a question when interactive and with its report.
  // A call arriving while a run goes on (the run processes events) is queued behind it.
  // User-interface thread.
  void install(const QList<QVQtPath>& packages, bool interactive);
  // Replaces the packages waiting and installs them, interactively, a quarter of a second later:
  // 0.
  int scheduleInstall(const QList<QVQtPath>& packages);
  // One package: the walk and, when interactive, the question before and the report after.
  Report installPkg(const QVQtPath& package, bool interactive);

  // The packages waiting for the timer.
  const QList<QVQtPath>& scheduled() const { return fScheduled; }
  // The reports of the packages installed so far in this process, oldest first (tests).
  const QList<Report>& reportsForTesting() const { return fReports; }
  void clearForTesting();

 public slots:
  void installTimerSlot();

 private:
  HMPresetPkgMgr() = default;
  void showReport(const Report& report);

  QList<QVQtPath> fScheduled;
  QList<QPair<QList<QVQtPath>, bool>> fQueued;
  QList<Report> fReports;
  bool fRunning = false;
};
