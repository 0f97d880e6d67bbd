// The sync control centre: the popup panel at the sync status button showing the engine's last
// report (status line, upload bar and activity, storage gauge, the turbo switch).
#pragma once

#include <QDialog>
#include <QString>

#include "QVDevivIzuvara.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QWidget;

class HMSyncControlCenterDlg : public QDialog {
  Q_OBJECT

 public:
  explicit HMSyncControlCenterDlg(QWidget* parent);
  // Shows a report with the engine's latest notice (which, when not empty, replaces the
  // computed status line). Main thread.
  void setStatus(const IQVDevivIzuvaraControlCenter::_Status& status, const QString& message);

  // What the panel shows (tests).
  QString statusText() const;
  QString activityText() const;
  QString storageText() const;
  QProgressBar* uploadBar() const { return mStatusBar; }
  QProgressBar* storageBar() const { return mStorageBar; }
  QPushButton* turboButton() const { return mTurbo; }
  QString debugText() const;
  bool debugTextShown() const;

 private:
  void onTurboToggled(bool on);

  QLabel* mDebugTopText = nullptr;
  QLabel* mLabel = nullptr;
  QLabel* mStatusMessage = nullptr;
  QProgressBar* mStatusBar = nullptr;
  QPushButton* mTurbo = nullptr;
  QLabel* mUploadingText = nullptr;
  QLabel* mStorageLabel = nullptr;
  QProgressBar* mStorageBar = nullptr;
  QLabel* mStorageText = nullptr;
  QLabel* mDebugText = nullptr;
};
