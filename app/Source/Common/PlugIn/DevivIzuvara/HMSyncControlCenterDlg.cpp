// The control centre's texts, bars and colours from the engine's report.
#include "HMSyncControlCenterDlg.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

#include <cmath>

#include "HMUtils.h"

namespace {

// Builds the popup once in the constructor and then refills it from each report given to
// setStatus(), which turns the report's flags and numbers into a status line, an activity line,
// two bars and their texts. The turbo switch runs the other way: a toggle goes through
// onTurboToggled() to the shared QVDevivIzuvara object, and setStatus() reads the mode back with
// signals blocked. The helpers in this namespace translate texts under the dialog's context and
// make bars and rules of one look. The text getters read the widgets themselves, so they return
// what was last shown.
QString CentreText(const char* text) { return QCoreApplication::translate("HMSyncControlCenterDlg", text); }
QString CentreServiceName() { return QString::fromUtf8(QVDevivIzuvara::kMarketingName); }

// setStatus() swaps these two sheets at 90 percent of the quota. Each one repeats the radius
// because setStyleSheet() replaces the widget's previous sheet as a whole.
constexpr char kStorageGreen[] = "QProgressBar::chunk { border-radius:3px; background-color:#438D00; }";
constexpr char kStorageRed[] = "QProgressBar::chunk { border-radius:3px; background-color:#E33E54; }";

QFrame* CentreRule(QWidget* parent, const QString& name) {
  auto* line = new QFrame(parent);
  line->setObjectName(name);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  return line;
}

QProgressBar* CentreBar(QWidget* parent, const QString& name, const char* chunk) {
  auto* bar = new QProgressBar(parent);
  bar->setObjectName(name);
  bar->setFixedHeight(12);
  bar->setTextVisible(false);
  // An empty but definite range: Qt draws a bar whose minimum and maximum are both 0 as a busy
  // indicator. The bar stays disabled until setStatus() has numbers for it.
  bar->setRange(0, 1);
  bar->setValue(0);
  bar->setEnabled(false);
  bar->setStyleSheet(QString::fromLatin1(chunk));
  return bar;
}

}  // namespace

HMSyncControlCenterDlg::HMSyncControlCenterDlg(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("HMSyncControlCenterDlg"));
  // Qt::Popup makes the panel close by itself when the user clicks outside it.
  setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
  setAttribute(Qt::WA_AlwaysStackOnTop);
  setWindowTitle(CentreServiceName());
  setMinimumWidth(450);
  // A popup of its own over whatever lies below it: the theme's window colour and a thin edge.
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet(QStringLiteral("HMSyncControlCenterDlg { background-color: %1; border: 1px solid %2; }")
                    .arg(palette().color(QPalette::Window).lighter(115).name(), palette().color(QPalette::Mid).name()));

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(8, 8, 8, 8);
  // The dialog is held at its layout's size hint, so it grows and shrinks by itself when
  // setStatus() shows a debug label or sets a longer text.
  outer->setSizeConstraint(QLayout::SetFixedSize);
  auto* mainWidget = new QWidget(this);
  mainWidget->setObjectName(QStringLiteral("mainWidget"));
  // 434 plus the outer layout's margins of 8 on each side gives the dialog's minimum width of 450;
  // change them together.
  mainWidget->setMinimumWidth(434);
  outer->addWidget(mainWidget);
  auto* column = new QVBoxLayout(mainWidget);
  column->setSpacing(2);
  column->setContentsMargins(2, 6, 2, 0);

  mDebugTopText = new QLabel(mainWidget);
  mDebugTopText->setObjectName(QStringLiteral("mDebugTopText"));
  mDebugTopText->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  mDebugTopText->setMinimumHeight(22);
  column->addWidget(mDebugTopText);

  auto* statusWidget = new QWidget(mainWidget);
  statusWidget->setObjectName(QStringLiteral("statusWidget"));
  auto* statusRows = new QVBoxLayout(statusWidget);
  statusRows->setContentsMargins(10, 2, 20, 2);
  auto* statusLine = new QHBoxLayout();
  mLabel = new QLabel(CentreText("Status"), statusWidget);
  mLabel->setObjectName(QStringLiteral("mLabel"));
  // One enlarged bold font serves both the status and the storage heading: a 10 point label font
  // becomes 12 points.
  QFont big = mLabel->font();
  big.setBold(true);
  big.setPointSizeF(big.pointSizeF() * 1.2);
  mLabel->setFont(big);
  mLabel->setMinimumHeight(24);
  mStatusMessage = new QLabel(statusWidget);
  mStatusMessage->setObjectName(QStringLiteral("mStatusMessage"));
  mStatusMessage->setMinimumHeight(24);
  statusLine->addWidget(mLabel);
  statusLine->addSpacing(12);
  statusLine->addWidget(mStatusMessage, 1);
  statusRows->addLayout(statusLine);
  mStatusBar = CentreBar(statusWidget, QStringLiteral("mStatusBar"),
                         "QProgressBar::chunk { border-radius:3px; background-color:#46918c; }");
  statusRows->addWidget(mStatusBar);
  auto* detail = new QHBoxLayout();
  mTurbo = new QPushButton(CentreText("Turbo Off"), statusWidget);
  mTurbo->setObjectName(QStringLiteral("mTurbo"));
  mTurbo->setCheckable(true);
  mTurbo->setMinimumHeight(20);
  mTurbo->setToolTip(CentreText("Increases the CPU power used to publish photos to %1").arg(CentreServiceName()));
  mUploadingText = new QLabel(statusWidget);
  mUploadingText->setObjectName(QStringLiteral("mUploadingText"));
  detail->addWidget(mTurbo);
  detail->addSpacing(8);
  detail->addWidget(mUploadingText, 1);
  statusRows->addLayout(detail);
  column->addWidget(statusWidget);

  auto* storageWidget = new QWidget(mainWidget);
  storageWidget->setObjectName(QStringLiteral("storageWidget"));
  auto* storageRows = new QVBoxLayout(storageWidget);
  storageRows->setContentsMargins(10, 2, 20, 2);
  storageRows->addWidget(CentreRule(storageWidget, QStringLiteral("line_2")));
  mStorageLabel = new QLabel(CentreText("Storage"), storageWidget);
  mStorageLabel->setObjectName(QStringLiteral("mStorageLabel"));
  mStorageLabel->setFont(big);
  storageRows->addWidget(mStorageLabel);
  mStorageBar = CentreBar(storageWidget, QStringLiteral("mStorageBar"), kStorageGreen);
  storageRows->addWidget(mStorageBar);
  mStorageText = new QLabel(storageWidget);
  mStorageText->setObjectName(QStringLiteral("mStorageText"));
  storageRows->addWidget(mStorageText);
  storageRows->addWidget(CentreRule(storageWidget, QStringLiteral("line")));
  column->addWidget(storageWidget);

  mDebugText = new QLabel(mainWidget);
  mDebugText->setObjectName(QStringLiteral("mDebugText"));
  mDebugText->setMinimumHeight(22);
  column->addWidget(mDebugText);
  // Both debug labels start hidden, so they take no room in the layout until a report carries text
  // for them.
  mDebugTopText->hide();
  mDebugText->hide();
  // The mobile apps' and the account's pages: no address of the service is configured here, so
  // those links are not offered.

  // The switch only matters where there are processors to spare.
  if (QThread::idealThreadCount() > 2) {
    // Three or more processors are needed to get here. The switch starts from the stored mode, and
    // the caption is set by hand because the toggled signal is not connected yet.
    mTurbo->setChecked(QVDevivIzuvara::sharedInstance()->getTurboPublishMode());
    mTurbo->setText(mTurbo->isChecked() ? CentreText("Turbo On") : CentreText("Turbo Off"));
  } else {
    mTurbo->hide();
  }
  // Connected last, so that setting the initial state above does not write the mode straight back
  // to the engine.
  connect(mTurbo, &QPushButton::toggled, this, &HMSyncControlCenterDlg::onTurboToggled);
}

void HMSyncControlCenterDlg::onTurboToggled(bool on) {
  QVDevivIzuvara::sharedInstance()->setTurboPublishMode(on);
  mTurbo->setText(on ? CentreText("Turbo On") : CentreText("Turbo Off"));
}

// Recomputes the texts from the report alone, apart from the notice in message. Quota and usage
// are in megabytes, and usage is rounded up to the next 100 before any comparison, so 1234 counts
// as 1300.
void HMSyncControlCenterDlg::setStatus(const IQVDevivIzuvaraControlCenter::_Status& s, const QString& message) {
  const QString name = CentreServiceName();
  const double quota = static_cast<double>(s.storageQuota);
  const double roundedUsed = std::ceil(static_cast<double>(s.storageUsed) / 100.0) * 100.0;
  // A known count of uploads wins over mere pending work, and only when both are zero or less does
  // the text say that all is up to date.
  const auto uploads = [&]() -> QString {
    if (s.uploadsRemaining > 0) return CentreText("%1 Uploads Remaining").arg(s.uploadsRemaining);
    if (s.pendingCount > 0) return CentreText("Syncing...");
    return CentreText("Up to date");
  };
  // The first matching branch wins, so the order is a ranking: a version that is too old hides
  // every other state, and being offline hides a failed login. A branch that leaves one of the two
  // strings unset shows it empty.
  QString line, activity;
  if (s.versionTooOld)
    line = CentreText("This version is too old to connect to %1.").arg(name);
  else if (!s.online)
    line = CentreText("No Internet Connection");
  else if (!s.enabled)
    line = CentreText("Disabled");
  else if (s.loginFailed)
    line = CentreText("Login Failed");
  else if (!s.ready)
    line = CentreText("Not Ready");
  else if (!s.loggedIn) {
    // Being logged out does not hide the queue: the uploads still waiting are shown beside the
    // login text.
    line = CentreText("You are not logged into %1").arg(name);
    activity = uploads();
  } else if (s.paused)
    activity = CentreText("Paused");
  else if (roundedUsed >= quota)
    line = CentreText("Out of Storage Space");
  else if (roundedUsed >= 0.9 * quota) {
    // With a quota of 20000 this starts at 18000 after rounding, so a real usage of 17950 already
    // counts as low, while 17900 does not.
    line = CentreText("You are running low on storage space");
    activity = uploads();
  } else
    activity = uploads();

  if (!s.debugTopText.isEmpty()) {
    mDebugTopText->setText(s.debugTopText);
    mDebugTopText->show();
  }
  mDebugText->setText(s.debugText);
  // Follows the report both ways: an empty text hides the label again.
  mDebugText->setVisible(!s.debugText.isEmpty());
  if (s.uploadTotal > 0) {
    mStatusBar->setEnabled(true);
    mStatusBar->setRange(0, s.uploadTotal);
    // The bar shows what is done: 3 remaining of 10 gives 7. The clamp keeps a remaining count
    // outside 0 to the total from leaving the range, so 12 of 10 gives 0; the test above
    // guarantees the ordered bounds that std::clamp requires.
    mStatusBar->setValue(s.uploadTotal - std::clamp(s.uploadsRemaining, 0, s.uploadTotal));
  }
  mUploadingText->setText(activity);
  // A notice from the engine replaces only the status line; the activity text beside the turbo
  // button still comes from the report.
  mStatusMessage->setText(message.isEmpty() ? line : message);

  if (!s.online || !s.enabled || s.loginFailed) {
    mStorageText->clear();
  } else if (!s.storageKnown) {
    // The quota is capped before the cast because a progress bar counts in int.
    mStorageBar->setRange(0, static_cast<int>(std::min<int64_t>(s.storageQuota, INT32_MAX)));
    mStorageBar->setValue(1);
    mStorageText->setText(CentreText("Calculating..."));
  } else if (s.storageQuota > 0) {
    // The gauge counts in megabytes; quotas past what a bar holds are scaled to kilo-megabytes.
    const double shown = std::min(quota, roundedUsed);
    // The usual scale is 1, one bar unit per megabyte. A quota above INT32_MAX is scaled so that
    // it lands at about INT32_MAX, and the usage is divided by the same factor, which keeps the
    // proportion.
    const double scale = quota > INT32_MAX ? quota / INT32_MAX : 1.0;
    mStorageBar->setEnabled(true);
    mStorageBar->setRange(0, static_cast<int>(quota / scale));
    mStorageBar->setValue(static_cast<int>(shown / scale));
    // The usage shown is capped at the quota: 2050 used of 2000 rounds to 2100, is cut to 2000 and
    // reads "2.0 GB of 2 GB".
    mStorageText->setText(CentreText("%1 GB of %2 GB")
                              .arg(QString::number(shown / 1000.0, 'f', 1))
                              .arg(s.storageQuota / 1000));
    mStorageBar->setStyleSheet(QString::fromLatin1(shown >= 0.9 * quota ? kStorageRed : kStorageGreen));
  }
  {
    // Without the blocker, a changed mode would emit toggled and onTurboToggled() would write it
    // back to the engine that had just reported it.
    const QSignalBlocker quiet(mTurbo);
    mTurbo->setChecked(QVDevivIzuvara::sharedInstance()->getTurboPublishMode());
  }

  // Traces the widgets' final contents rather than the report, and only while the panel is on
  // screen.
  if (isVisible() && HMUtils::startupTraceEnabled()) {
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("sync: centre status ") + mStatusMessage->text());
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("sync: centre activity ") + mUploadingText->text());
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("sync: centre storage ") + mStorageText->text());
    HMUtils::extraLoggingForStartupCrash(
        QStringLiteral("sync: centre bar %1 %2").arg(mStatusBar->value()).arg(mStatusBar->maximum()));
  }
}

QString HMSyncControlCenterDlg::statusText() const { return mStatusMessage->text(); }
QString HMSyncControlCenterDlg::activityText() const { return mUploadingText->text(); }
QString HMSyncControlCenterDlg::storageText() const { return mStorageText->text(); }
QString HMSyncControlCenterDlg::debugText() const { return mDebugText->text(); }
// isHidden() tells whether the label itself was hidden. isVisible() would be false for it whenever
// the dialog is not on screen.
bool HMSyncControlCenterDlg::debugTextShown() const { return !mDebugText->isHidden(); }
