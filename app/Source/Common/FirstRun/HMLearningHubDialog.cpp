// The learning hub's window.
#include "HMLearningHubDialog.h"

#include <QCloseEvent>
#include <QShowEvent>
#include <QVBoxLayout>

#include "HMLearningHub.h"
#include "HMLearningHubPageRequest.h"
#include "HMSettings.h"
#include "QVLog.h"
#include "QVTheme.h"
#include "ZarvoBrowserView.h"
#include "ZarvoFont.h"
#include "ui_HMLearningHubDialog.h"

// Puts a browser view into the form and shows it without blocking once the page has answered.
// run() requests the page first, then loads the same address into the view and shows the window.
// Showing restores geometry and window state from the settings; closing saves them and then tells
// the hub. The hub pointer is used but not owned.
HMLearningHubDialog::HMLearningHubDialog(HMLearningHub* hub, QWidget* parent)
    : QDialog(parent), mUi(new Ui_HMLearningHubDialog), mHub(hub) {
  setWindowFlags(windowFlags() | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
  mUi->setupUi(this);
  mBrowserView = ZarvoBrowserView::createBrowserView(0, mUi->webViewPlaceholder);
  mBrowserView->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  // 16777215 is Qt's largest widget size, so the view has no upper limit of its own.
  mBrowserView->setMaximumSize(16777215, 16777215);
  mBrowserView->setProperty("Height", 602);
  mBrowserView->setProperty("Width", 800);
  mUi->verticalLayout_2->addWidget(mBrowserView);
  setStyleSheet(QStringLiteral("%1 { background-color: %2; }")
                    .arg(QString::fromLatin1(metaObject()->className()), QVTheme::toString(QVTheme::BACKGROUND_COLOR)));
  // Set before the signal is connected, so filling in the box does not write the setting back.
  mUi->mShowAtLaunchCheckbox->setChecked(HMSettings::sharedInstance()->showWelcome());
  connect(mUi->mShowAtLaunchCheckbox, &QCheckBox::toggled, this,
          &HMLearningHubDialog::onShowAtLaunchStateCheckboxStateChanged);
  setAttribute(Qt::WA_DeleteOnClose);
  setFont(ZarvoFont::mainFont());
}

HMLearningHubDialog::~HMLearningHubDialog() { delete mUi; }

bool HMLearningHubDialog::run(const QUrl& url) {
  int status = 0;
  int error = 0;
  HMLearningHubPageRequest::fetch(url, status, error);
  // Status 200 goes on; 404 stops on the status, and a refused redirect (302 with error 1) stops
  // on the error. No window has been shown at that point.
  if (status >= 400 || error != 0) {
    QVLogWithParams(3, CFSTR("HMLearningHub"), error, CFSTR("Error accessing Learning Hub: %d %d"), status, error);
    return false;
  }
  navigate(url.toString());
  setModal(false);
  show();
  return true;
}

void HMLearningHubDialog::navigate(const QString& address) {
  if (mBrowserView)
    mBrowserView->load(QUrl(address));
}

void HMLearningHubDialog::onShowAtLaunchStateCheckboxStateChanged(bool checked) {
  HMSettings::sharedInstance()->setShowWelcome(checked);
}

void HMLearningHubDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  restoreWindowState();
}

void HMLearningHubDialog::closeEvent(QCloseEvent* event) {
  // Saved before the base class handles the close, which hides the window.
  saveWindowState();
  QDialog::closeEvent(event);
  if (mHub)
    mHub->dialogClosing();
}

void HMLearningHubDialog::restoreWindowState() {
  HMSettings* settings = HMSettings::sharedInstance();
  const QByteArray geometry = settings->learningHubWindowGeometry();
  // A damaged value restores nothing: the form's size holds.
  if (!geometry.isEmpty())
    restoreGeometry(geometry);
  // Applied after the geometry, because restoreGeometry() can set a maximized or full-screen state
  // too and the stored state must win.
  setWindowState(settings->learningHubWindowState());
}

void HMLearningHubDialog::saveWindowState() {
  HMSettings* settings = HMSettings::sharedInstance();
  settings->setLearningHubWindowGeometry(saveGeometry());
  settings->setLearningHubWindowState(windowState());
}
