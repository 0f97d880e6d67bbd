// The question asked when a favourite standing for a cloud-drive folder cannot be found: open the
// service's information page, locate the folder by hand, hide the favourite, or cancel.
#pragma once

#include <QString>

#include "QVQtPath.h"
#include "ZarvoMessageBox.h"

class QAbstractButton;

// Only Hide, Cancel and a Locate that chose a folder end the box; the information button and a
// cancelled Locate leave it open.
class BRCloudSourceDialog : public ZarvoMessageBox {
  Q_OBJECT

 public:
  enum Choice { kNone = 1, kHide = 2, kLocate = 3, kCancel = 4 };

  // name: the service's name put in the texts; infoAddress: opened by its information button.
  BRCloudSourceDialog(const QString& name, const QString& infoAddress, QWidget* parent);

  // Shows the box modally; the choice.
  int run();
  int choice() const { return mChoice; }
  // Whether the button clicked last was Locate.
  bool userChoice() const { return mLastWasLocate; }
  const QVQtPath& locatedFolder() const { return mLocatedFolder; }

  QAbstractButton* infoButton() const { return mInfoButton; }
  QAbstractButton* locateButton() const { return mLocateButton; }
  QAbstractButton* hideButton() const { return mHideButton; }
  QAbstractButton* cancelButton() const { return mCancelButton; }

  // Tests: what the information button would open, instead of the system browser.
  using Opener = std::function<void(const QString&)>;
  static void setOpenerForTesting(Opener opener);

 public slots:
  void onInstallCloudClicked();
  void onLocateCloudClicked();
  void onHideCloudClicked();
  void onCancel();

 private:
  int mChoice = kNone;
  bool mLastWasLocate = false;
  QVQtPath mLocatedFolder;
  QString mSourceName;
  QString mInfoAddress;
  QAbstractButton* mInfoButton = nullptr;
  QAbstractButton* mLocateButton = nullptr;
  QAbstractButton* mHideButton = nullptr;
  QAbstractButton* mCancelButton = nullptr;
};
