// The sign-in box of a web service signed in to by code: a button that opens the service's
// sign-in page in the desktop browser (on that click only) and a field for the code it shows.
#pragma once

#include <QDialog>
#include <QString>
#include <QUrl>

class QLabel;
class QLineEdit;
class QPushButton;

class ZarvoAuthorizeDlg : public QDialog {
  Q_OBJECT

 public:
  explicit ZarvoAuthorizeDlg(QWidget* parent = nullptr);

  // Shows the box for the page of serviceName; true once a code was typed and Sign In pressed.
  // A page that is neither https nor on this machine is never opened (its button is off).
  bool run(const QUrl& page, const QString& serviceName);
  // The code as typed, trimmed.
  QString code() const;

  QLineEdit* codeField() const { return mCodeField; }
  QPushButton* signInButton() const { return mSignInButton; }
  QPushButton* openPageButton() const { return mOpenPageButton; }

 signals:
  // Once the box is on the screen.
  void shown();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QLabel* mText = nullptr;
  QLineEdit* mCodeField = nullptr;
  QPushButton* mSignInButton = nullptr;
  QPushButton* mOpenPageButton = nullptr;
  QPushButton* mCancelButton = nullptr;
  QUrl fPage;
};
