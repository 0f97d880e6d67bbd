// The missing cloud-drive folder's box: its texts with the service's name, its four buttons and
// the slots that alone decide when it ends.
#include "BRCloudSourceDialog.h"

#include <QAbstractButton>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QUrl>

#include "BRLocateFolder.h"

namespace {

// Builds the modal box for a missing cloud folder and maps its four buttons to a choice. Each
// click first records whether it was Locate, then runs the button's own slot, and only a slot that
// calls done() ends the box. run() then returns the stored choice rather than the dialog's result
// code. The opener kept here is shared by the whole process; while it is set, it takes the
// information address in place of the system browser.
BRCloudSourceDialog::Opener& TestOpener() {
  static BRCloudSourceDialog::Opener opener;
  return opener;
}

// Translates first and substitutes afterwards, so a translation has to keep CLOUD_SOURCE_NAME
// spelled exactly so. Every occurrence is replaced: with the name "Drive", "CLOUD_SOURCE_NAME
// Info" becomes "Drive Info".
QString CloudNamed(const char* text, const QString& name) {
  return BRCloudSourceDialog::tr(text).replace(QLatin1String("CLOUD_SOURCE_NAME"), name, Qt::CaseSensitive);
}

}  // namespace

BRCloudSourceDialog::BRCloudSourceDialog(const QString& name, const QString& infoAddress, QWidget* parent)
    : ZarvoMessageBox(name, QString(), parent), mSourceName(name), mInfoAddress(infoAddress) {
  setObjectName(QStringLiteral("BRCloudSourceDialog"));
  setText(CloudNamed("CLOUD_SOURCE_NAME cannot be found. Would you like to locate your CLOUD_SOURCE_NAME folder?", name));
  setInformativeText(CloudNamed("CLOUD_SOURCE_NAME does not appear to be installed or is not using the default "
                           "configuration. Press Locate to choose your CLOUD_SOURCE_NAME location.",
                           name));
  mInfoButton = addButton(CloudNamed("CLOUD_SOURCE_NAME Info", name), QMessageBox::AcceptRole);
  mLocateButton = addButton(tr("Locate"), QMessageBox::AcceptRole);
  mHideButton = addButton(tr("Hide"), QMessageBox::AcceptRole);
  mCancelButton = addButton(tr("Cancel"), QMessageBox::RejectRole);
  // A button ends the box only through its slot: the box's own reaction to a click goes.
  if (auto* box = findChild<QDialogButtonBox*>())
    QObject::disconnect(box, SIGNAL(clicked(QAbstractButton*)), nullptr, nullptr);
  const auto track = [this](QAbstractButton* button) {
    connect(button, &QAbstractButton::clicked, this, [this, button] { mLastWasLocate = button == mLocateButton; });
  };
  // Connected before the slots below because Qt calls directly connected receivers in connection
  // order: mLastWasLocate is already up to date when a slot ends the box. After a cancelled picker
  // it is true although mChoice has not changed.
  for (QAbstractButton* button : {mInfoButton, mLocateButton, mHideButton, mCancelButton}) track(button);
  connect(mInfoButton, &QAbstractButton::clicked, this, &BRCloudSourceDialog::onInstallCloudClicked);
  connect(mLocateButton, &QAbstractButton::clicked, this, &BRCloudSourceDialog::onLocateCloudClicked);
  connect(mHideButton, &QAbstractButton::clicked, this, &BRCloudSourceDialog::onHideCloudClicked);
  connect(mCancelButton, &QAbstractButton::clicked, this, &BRCloudSourceDialog::onCancel);
}

// exec()'s result cannot tell Hide from Cancel, since both end with done(0), so the answer is read
// from mChoice.
int BRCloudSourceDialog::run() {
  exec();
  return mChoice;
}

void BRCloudSourceDialog::setOpenerForTesting(Opener opener) { TestOpener() = std::move(opener); }

// A test opener receives the address even when it is empty; the system browser is asked only for a
// non-empty one.
void BRCloudSourceDialog::onInstallCloudClicked() {
  if (TestOpener()) TestOpener()(mInfoAddress);
  else if (!mInfoAddress.isEmpty()) QDesktopServices::openUrl(QUrl(mInfoAddress));
}

void BRCloudSourceDialog::onLocateCloudClicked() {
  // There is no earlier folder to start beside, so an empty path is passed and the picker opens in
  // Pictures.
  const QString answer = BRLocateFolder::ask(this, tr("Locate cloud source"), QVQtPath());
  if (answer.isEmpty()) return;
  // The folder and the choice are stored before done(), so both are in place when exec() returns
  // to run().
  mLocatedFolder = QVQtPath(answer, true);
  mChoice = kLocate;
  done(1);
}

void BRCloudSourceDialog::onHideCloudClicked() {
  mChoice = kHide;
  done(0);
}

void BRCloudSourceDialog::onCancel() {
  mChoice = kCancel;
  done(0);
}
