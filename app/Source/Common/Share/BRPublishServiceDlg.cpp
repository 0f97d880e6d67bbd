// The gallery service's set-up form.
#include "BRPublishServiceDlg.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include "BRPublishController.h"
#include "QVRemoteAddress.h"
#include "ZarvoButton.h"
#include "ZarvoLineEdit.h"

// Edits one service record in a modal form, loading it from BRPublishController and storing it
// through the same class. run() copies the stored record into the fields and blocks in exec().
// Save leads to onSave(), which rebuilds a record from the fields, tests it, and either shows a
// problem under the form or closes with Accepted. A refused save leaves the dialog open with the
// typed text intact. The widgets are children of the dialog, so Qt deletes them with it.
BRPublishServiceDlg::BRPublishServiceDlg(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("BRPublishServiceDlg"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setWindowTitle(tr("Gallery Service"));
  setMinimumWidth(420);
  auto* layout = new QVBoxLayout(this);
  auto* intro = new QLabel(tr("The web gallery your photos are published to. Nothing is sent to it until you sign "
                              "in or share."),
                           this);
  intro->setWordWrap(true);
  layout->addWidget(intro);
  auto* form = new QFormLayout();
  // Takes the member pointer by reference, so one call both creates the edit and stores it where
  // run() and onSave() read it.
  const auto field = [&](ZarvoLineEdit*& edit, const char* name, const QString& label) {
    edit = new ZarvoLineEdit(this);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaxLength(1024);
    form->addRow(label, edit);
  };
  field(mNameEdit, "mNameEdit", tr("Name:"));
  field(mUrlEdit, "mUrlEdit", tr("Address:"));
  field(mKeyEdit, "mKeyEdit", tr("Consumer key:"));
  field(mSecretEdit, "mSecretEdit", tr("Consumer secret:"));
  mUrlEdit->setPlaceholderText(QStringLiteral("https://"));
  mSecretEdit->setEchoMode(QLineEdit::Password);
  layout->addLayout(form);
  mProblem = new QLabel(this);
  mProblem->setObjectName(QStringLiteral("mProblem"));
  mProblem->setWordWrap(true);
  mProblem->setStyleSheet(QStringLiteral("color: rgb(230,90,80);"));
  mProblem->hide();
  layout->addWidget(mProblem);
  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  mCancelBtn = new ZarvoButton(this);
  mCancelBtn->setObjectName(QStringLiteral("mCancelBtn"));
  mCancelBtn->setText(tr("Cancel"));
  mSaveBtn = new ZarvoButton(this);
  mSaveBtn->setObjectName(QStringLiteral("mSaveBtn"));
  mSaveBtn->setText(tr("Save"));
  buttons->addWidget(mCancelBtn);
  buttons->addWidget(mSaveBtn);
  layout->addLayout(buttons);
  connect(mCancelBtn, &QAbstractButton::clicked, this, &QDialog::reject);
  connect(mSaveBtn, &QAbstractButton::clicked, this, &BRPublishServiceDlg::onSave);
}

bool BRPublishServiceDlg::run() {
  const BRPublishController::Service service = BRPublishController::service();
  mNameEdit->setText(service.name);
  mUrlEdit->setText(service.url.toString());
  mKeyEdit->setText(service.consumerKey);
  // The secret is never shown again: an empty field keeps the one stored.
  mSecretEdit->clear();
  mSecretEdit->setPlaceholderText(service.consumerSecret.isEmpty() ? QString() : tr("(kept)"));
  // Cancel and the window's close button end in Rejected, hence false; nothing has been stored
  // then, since only onSave() writes.
  return exec() == QDialog::Accepted;
}

void BRPublishServiceDlg::onSave() {
  BRPublishController::Service service;
  service.name = mNameEdit->text().trimmed();
  if (service.name.isEmpty()) service.name = QString::fromLatin1(BRPublishController::kDefaultServiceName);
  // Strict parsing refuses a malformed address instead of repairing it, as the default tolerant
  // mode would.
  service.url = QUrl(mUrlEdit->text().trimmed(), QUrl::StrictMode);
  // Done before the check, so the address tested is the one stored: a path of /gallery becomes
  // /gallery/ and an empty path becomes /.
  if (!service.url.path().endsWith(QLatin1Char('/'))) service.url.setPath(service.url.path() + QLatin1Char('/'));
  service.consumerKey = mKeyEdit->text().trimmed();
  service.consumerSecret = mSecretEdit->text();
  // Still empty after this only when no secret was stored either, which the second test below
  // refuses.
  if (service.consumerSecret.isEmpty()) service.consumerSecret = BRPublishController::service().consumerSecret;
  QString problem;
  // The first failing test supplies the message. setService() stands last because it has the side
  // effect: it runs only for a record that passed both tests before it.
  if (!QVRemoteAddress::acceptableBase(service.url))
    problem = tr("The address must begin with https://, or http:// to this computer (127.0.0.1 or localhost), "
                 "without a user name, query or fragment.");
  else if (service.consumerKey.isEmpty() || service.consumerSecret.isEmpty())
    problem = tr("Type the consumer key and secret the gallery service gave you.");
  else if (BRPublishController::setService(service) != 0)
    problem = tr("The service could not be saved.");
  if (!problem.isEmpty()) {
    mProblem->setText(problem);
    mProblem->show();
    return;
  }
  accept();
}

void BRPublishServiceDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The zero timer holds shown() back until control returns to the event loop, after this handler
  // has finished. With the dialog as context, the call is dropped if the dialog is destroyed
  // first.
  QTimer::singleShot(0, this, &BRPublishServiceDlg::shown);
}
