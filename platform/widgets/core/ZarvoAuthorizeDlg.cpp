// The code-entry sign-in box.
#include "ZarvoAuthorizeDlg.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

// Builds the box once; run() then fills it for one service and blocks until the user accepts or
// cancels. The trimmed text of the code field steers it: it enables Sign In, is tested again on
// the click and once more when exec() returns, so blanks alone never count as a code. run() also
// stores the page address, which the open button reads at the moment of the click.
ZarvoAuthorizeDlg::ZarvoAuthorizeDlg(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("ZarvoAuthorizeDlg"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setMinimumWidth(380);
  auto* layout = new QVBoxLayout(this);
  mText = new QLabel(this);
  mText->setWordWrap(true);
  layout->addWidget(mText);
  mOpenPageButton = new QPushButton(tr("Open Sign-In Page"), this);
  mOpenPageButton->setObjectName(QStringLiteral("mOpenPageButton"));
  // A dialog's push buttons are auto-default, so one holding the focus would take Enter away from
  // Sign In; it is switched off here and on Cancel.
  mOpenPageButton->setAutoDefault(false);
  layout->addWidget(mOpenPageButton, 0, Qt::AlignLeft);
  mCodeField = new QLineEdit(this);
  mCodeField->setObjectName(QStringLiteral("mCodeField"));
  mCodeField->setPlaceholderText(tr("Code"));
  mCodeField->setMaxLength(256);
  layout->addWidget(mCodeField);
  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  mCancelButton = new QPushButton(tr("Cancel"), this);
  mCancelButton->setAutoDefault(false);
  mSignInButton = new QPushButton(tr("Sign In"), this);
  mSignInButton->setObjectName(QStringLiteral("mSignInButton"));
  mSignInButton->setDefault(true);
  mSignInButton->setEnabled(false);
  buttons->addWidget(mCancelButton);
  buttons->addWidget(mSignInButton);
  layout->addLayout(buttons);
  connect(mCancelButton, &QPushButton::clicked, this, &QDialog::reject);
  connect(mSignInButton, &QPushButton::clicked, this, [this] {
    if (!code().isEmpty()) accept();
  });
  connect(mCodeField, &QLineEdit::textChanged, this, [this] { mSignInButton->setEnabled(!code().isEmpty()); });
  connect(mOpenPageButton, &QPushButton::clicked, this, [this] {
    if (mOpenPageButton->isEnabled()) QDesktopServices::openUrl(fPage);
  });
}

bool ZarvoAuthorizeDlg::run(const QUrl& page, const QString& serviceName) {
  fPage = page;
  const QString scheme = page.scheme().toLower();
  const QString host = page.host().toLower();
  // QUrl gives an IPv6 host without its brackets, hence the bare ::1.
  const bool local = host == QLatin1String("127.0.0.1") || host == QLatin1String("::1") || host == QLatin1String("localhost");
  // Plain http passes for localhost but not for another host; https passes for either.
  mOpenPageButton->setEnabled(page.isValid() && (scheme == QLatin1String("https") || (scheme == QLatin1String("http") && local)));
  setWindowTitle(tr("Sign-In"));
  mText->setText(tr("Sign in to %1 in your browser, then type the code the page shows.").arg(serviceName));
  // A second run must not start with the last code; clearing also disables Sign In again through
  // textChanged.
  mCodeField->clear();
  return exec() == QDialog::Accepted && !code().isEmpty();
}

QString ZarvoAuthorizeDlg::code() const { return mCodeField->text().trimmed(); }

void ZarvoAuthorizeDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // After the window system has placed it.
  QTimer::singleShot(0, this, &ZarvoAuthorizeDlg::shown);
}
