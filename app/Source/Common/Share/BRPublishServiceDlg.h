// The set-up form of the gallery service: its display name, base address, consumer key and
// secret. An address the transport would refuse is refused here, with the reason.
#pragma once

#include <QDialog>

class QLabel;
class ZarvoButton;
class ZarvoLineEdit;

class BRPublishServiceDlg : public QDialog {
  Q_OBJECT

 public:
  explicit BRPublishServiceDlg(QWidget* parent = nullptr);

  // Shows the form filled with the service as it is; true once a sound one was saved.
  bool run();

  ZarvoLineEdit* mNameEdit = nullptr;
  ZarvoLineEdit* mUrlEdit = nullptr;
  ZarvoLineEdit* mKeyEdit = nullptr;
  ZarvoLineEdit* mSecretEdit = nullptr;
  ZarvoButton* mSaveBtn = nullptr;
  ZarvoButton* mCancelBtn = nullptr;
  QLabel* mProblem = nullptr;

 signals:
  void shown();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void onSave();
};
