// The progress window of the progress manager: title, stage text, a bar (or a busy indicator)
// and an optional Cancel button that reports the click once.
#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

class ZarvoProgressDialog : public QDialog {
  Q_OBJECT

 public:
  explicit ZarvoProgressDialog(QWidget* parent);

  void setTitle(const QString& title);
  void setStage(const QString& text, int value, int count);
  void setIndeterminate(bool indeterminate);
  void setCancelShown(bool shown);

 signals:
  void canceled();

 protected:
  // Escape and the window's close button do not end a run: only Cancel asks the job to stop.
  void reject() override {}

 private:
  QLabel* fTitle;
  QLabel* fStage;
  QProgressBar* fBar;
  QPushButton* fCancel;
  bool fIndeterminate = false;
};
