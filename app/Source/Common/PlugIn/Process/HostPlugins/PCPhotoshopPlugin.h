// One filter plug-in as its descriptor file lists it, and one run of it on the target layer of
// an edit document: always out of process, in the filter emulator we ship, over the local server.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

#include "PCPhotoshopPluginDlg.h"
#include "QVCoreTypes.h"
#include "QVQtPath.h"

struct __QVDoc;
class PCStackDocCtrlr;
class QProcess;
class QWidget;

class PCPhotoshopPlugin : public QObject {
  Q_OBJECT
 public:
  using Completion = std::function<int(PCPhotoshopPlugin*)>;

  PCPhotoshopPlugin();
  ~PCPhotoshopPlugin() override;
  PCPhotoshopPlugin(const PCPhotoshopPlugin&) = delete;
  PCPhotoshopPlugin& operator=(const PCPhotoshopPlugin&) = delete;

  // Reads a descriptor ({"name", "category", "runs_in_process", "action"}): 0; 1059 when it
  // cannot be read; 1005 when it is not a JSON object with a non-empty "name" string.
  int readDescriptor(const QVQtPath& path);

  const QString& displayName() const { return fDisplayName; }
  void setDisplayName(const QString& name) { fDisplayName = name; }
  const QString& category() const { return fCategory; }
  const QVQtPath& pluginPath() const { return fPluginPath; }
  void setPluginPath(const QVQtPath& path) { fPluginPath = path; }
  // What the descriptor asks for; every run still goes out of process (no filter code is ever
  // loaded into this one).
  bool runsInProcess() const { return fRunsInProcess; }
  bool runExternal() const { return true; }
  int runResult() const { return fRunResult; }
  const QString& monitorProfileName() const { return fMonitorProfileName; }
  const QString& runDocName() const { return fRunDocName; }
  struct __QVDoc* runDoc() const { return fRunDoc; }
  // The corner of the rendered target layer in the edit document.
  _QVPointF runCorner() const { return fRunCorner; }
  // The run's own secret (128 bits as 32 hex digits), handed to the emulator alone; empty
  // between runs.
  const QString& runToken() const { return fRunToken; }
  // Whether a run waits for the emulator (its document is served).
  bool inProgress() const { return fRunDoc != nullptr && fCompletion != nullptr; }

  // Renders the target layer, builds the run document and launches the emulator; the run
  // dialog opens over parent and the call returns: 0; 1026 without a target layer; 1007 when the
  // preparation was cancelled; the render's or the launch's code.
  int startPluginRun(PCStackDocCtrlr* doc, const QString& monitorProfileName, QWidget* parent, Completion completion);
  // The emulator reported the end of its run: the dialog closes, and for result 0 the
  // completion is called. Its answer, or 0.
  int runCompleted(int result);
  // Ends what a run holds: completion, dialog, run document, token; a still running emulator is
  // asked to end (killed 3 s later). Twice is harmless.
  void cleanupRun();
  PCPhotoshopPluginDlg* runDialog() const { return fRunDialog; }

  // The emulator program: $ZELK_FILTER_EMULATOR, else "fake_emulator" beside the program, else
  // the one of the build tree.
  static QString emulatorProgram();
  // Tests: every signal sent to an emulator, "TERM PID" or "KILL PID", in order.
  static QStringList& signalJournal();

 signals:
  void runProcessTerminatedSignal();
  // The run is over (completed, cancelled or ended by the emulator's end).
  void runEnded();

 private slots:
  void onRunDialogFinished(int result);
  void onRunProcessTerminated();
  void onApplicationStateChanged(Qt::ApplicationState state);

 private:
  int launchServer();
  int buildRunDoc(PCStackDocCtrlr* doc, QWidget* parent);

  QString fDisplayName;
  QString fCategory;
  QString fAction;
  QVQtPath fPluginPath;
  bool fRunsInProcess = false;
  QPointer<PCPhotoshopPluginDlg> fRunDialog;  // gone with its parent window too
  Completion fCompletion;
  QPointer<QProcess> fProcess;  // ours while it runs; deletes itself once it ended
  int fRunResult = 0;
  QString fMonitorProfileName;
  QString fRunDocName;
  QString fRunToken;
  struct __QVDoc* fRunDoc = nullptr;
  _QVPointF fRunCorner{0, 0};  // where the filtered layer goes in the edit document
  QMetaObject::Connection fStateConnection;
  QMetaObject::Connection fTerminatedConnection;
};
