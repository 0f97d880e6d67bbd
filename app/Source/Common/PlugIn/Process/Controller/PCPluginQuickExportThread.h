// The worker that flattens a copy of the edit into a core document for the module object, while
// the caller waits in the "Preparing Photo" progress window.
#pragma once

#include <QThread>

#include "QVCoreDocExporter.h"
#include "QVDoc.h"

class PCStackDocCtrlr;
class QWidget;

class PCPluginQuickExportThread : public QThread {
  Q_OBJECT

 public:
  explicit PCPluginQuickExportThread(QObject* parent = nullptr) : QThread(parent) {}
  ~PCPluginQuickExportThread() override;

  // How the document is made (flattened unless told otherwise; the profile is borrowed and must
  // outlive prepare).
  void setExportParams(const QVCoreDocExportParams& params) { fParams = params; }
  // Flattens the controller (a copy no one else touches; borrowed) on this thread under a
  // progress over window titled "Preparing Photo", waiting in its modal loop until the thread is
  // done. out: the document, one reference for the caller (the thread keeps its own until it is
  // deleted), null on failure. The run's code: 0; 1005 without a controller; 1007 cancelled; the
  // flattening's code.
  int prepare(QWidget* window, PCStackDocCtrlr* controller, QVDocRef& out);
  int result() const { return fResult; }

 protected:
  void run() override;

 private:
  int fResult = 0;
  PCStackDocCtrlr* fDocCtrlr = nullptr;  // borrowed
  QVDocRef fOutDoc = nullptr;            // one reference
  QVProgressRef fProgress = nullptr;     // one reference while a run lasts
  int fProgressHandle = 0;
  QVCoreDocExportParams fParams;
};
