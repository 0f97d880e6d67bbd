// The entry of the import: made once at start-up with the background task manager; it opens
// the import dialog, starts import jobs in the background ("Import <card>") or at once, and
// shows the first error that stopped one.
#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include "QVBackgroundTaskProgressError.h"
#include "QVExploreKey.h"

class BRController;
class BRImportJob;
class BRImportParams;
class IBRImportSourceManager;
class QVBackgroundTaskMgr;
class QWidget;

class BRImportMgr : public QObject {
  Q_OBJECT

 public:
  static BRImportMgr* sharedInstance();
  // Makes the shared manager over the task manager (a reference held). 0.
  static int initialize(QVBackgroundTaskMgr* taskMgr);
  // Takes the shared manager down (tests, the end of the program).
  static void shutdown();
  ~BRImportMgr() override;

  // Runs the import dialog modally for the browse controller: true when it was accepted (in
  // import mode the dialog has started the import itself; outParams stays null).
  bool openImportDialog(BRController* controller, int mode, BRImportParams*& outParams);
  // Starts one import: preflight on this thread, then the job queued on the task manager (the
  // id in outJobId) or, without background, run here. 0 or the task manager's code.
  int startImport(QWidget* parent, BRImportParams* params, IBRImportSourceManager* sources, int& outJobId,
                  bool background);
  // The end of a job: its first stopping error shown; without background, the keys it made.
  void importDone(BRImportJob* job, int status, const QList<QVBackgroundTaskProgressError>& errors, bool background);

 signals:
  void fatalError(const QString& message);
  void updateResultKeys(const QList<QVExploreKey>& keys);
  // A background import ended (on the main thread): its code and count.
  void importEnded(int stopCode, int imported);

 private slots:
  void onImportFatalError(const QString& message);

 private:
  explicit BRImportMgr(QVBackgroundTaskMgr* taskMgr);
  QVBackgroundTaskMgr* fTaskMgr = nullptr;  // one reference
  int fClientId = -1;
};
