// The learning hub: the process-wide owner of its window, which opens once the page answers,
// is only raised while open, and is closed at shut-down.
#pragma once

#include <QObject>
#include <QPointer>
#include <QUrl>

#include "HMLearningHubDialog.h"

class IQVLearningHubToolbox;

class HMLearningHub : public QObject {
  Q_OBJECT

 public:
  static HMLearningHub* sharedInstance();

  // Opens the window for the toolbox's address, or raises the open one.
  void showLearningHub(IQVLearningHubToolbox* toolbox);
  // The window tells the hub it is closing.
  void dialogClosing();
  // Closes the open window, if any (the main window's close).
  static void shutdown();
  HMLearningHubDialog* dialog() const { return mLearningHubDialog; }

  // What the requests asked for: their number and the last address (diagnostics and tests).
  int showCount = 0;
  QUrl lastUrl;

 private:
  HMLearningHub() = default;

  QPointer<HMLearningHubDialog> mLearningHubDialog;
  IQVLearningHubToolbox* mLearningHubToolbox = nullptr;
};
