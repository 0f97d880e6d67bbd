// The publish dialog: its form, sign-in, the gallery tree's load and menu, and Share's checks.
#include "BRPublishDlg.h"

#include <QAbstractItemView>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QEvent>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include "BRPublishController.h"
#include "BRShareDialogButtons.h"
#include "BRPublishParams.h"
#include "BRPublishServiceDlg.h"
#include "HMPlaceTrace.h"
#include "HMThreadedProgressCmd.h"
#include "HMUtils.h"
#include "QVExploreBaseItem.h"
#include "QVExploreService.h"
#include "QVHttp.h"
#include "QVQtCF.h"
#include "QVLog.h"
#include "QVProgress.h"
#include "QVRemotePublish.h"
#include "QVTheme.h"
#include "ZarvoAuthorizeDlg.h"
#include "ZarvoButton.h"
#include "ZarvoCheckBox.h"
#include "ZarvoComboBox.h"
#include "ZarvoLabel.h"
#include "ZarvoLineEdit.h"
#include "ZarvoMessageBox.h"

namespace {

// Writes the rows of a combo box's popup once it is on the screen.
class PublishPopupWatch : public QObject {
 public:
  PublishPopupWatch(QObject* parent, std::function<void()> shown) : QObject(parent), fShown(std::move(shown)) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) QTimer::singleShot(0, this, fShown);
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> fShown;
};

bool PublishLocalHost(const QUrl& url) {
  const QString host = url.host().toLower();
  return host == QLatin1String("127.0.0.1") || host == QLatin1String("::1") || host == QLatin1String("localhost");
}

}  // namespace

BRPublishDlg::BRPublishDlg(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("BRPublishDlg"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setWindowTitle(tr("Publish"));
  // Wide enough for the metadata switch's sentence with a service name of usual length.
  setMinimumSize(460, 328);
  setMaximumWidth(560);
  const QString service = BRPublishController::serviceName();
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* main = new QWidget(this);
  main->setObjectName(QStringLiteral("mainWidget"));
  main->setStyleSheet(QStringLiteral("QWidget { background-color: %1; }").arg(QVTheme::toString(QVTheme::HEADER_BACKGROUND_COLOR)));
  outer->addWidget(main);
  auto* layout = new QVBoxLayout(main);
  auto* title = new ZarvoLabel(main);
  title->setObjectName(QStringLiteral("mServiceLabel"));
  title->setText(service);
  title->setLabelStyle(ZarvoLabel::kSectionHeading);
  layout->addWidget(title);
  mInfoLabel = new ZarvoLabel(main);
  mInfoLabel->setObjectName(QStringLiteral("mInfoLabel"));
  mInfoLabel->setMinimumHeight(22);
  mInfoLabel->setWordWrap(true);
  layout->addWidget(mInfoLabel);
  auto* setUpRow = new QHBoxLayout();
  mSetUpLabel = new ZarvoLabel(main);
  mSetUpLabel->setObjectName(QStringLiteral("mSetUpLabel"));
  mSetUpLabel->setText(tr("Publishing is not set up: no gallery service is configured."));
  mSetUpLabel->setWordWrap(true);
  mSetUpBtn = new ZarvoButton(main);
  mSetUpBtn->setObjectName(QStringLiteral("mSetUpBtn"));
  mSetUpBtn->setText(tr("Set Up..."));
  setUpRow->addWidget(mSetUpLabel, 1);
  setUpRow->addWidget(mSetUpBtn);
  layout->addLayout(setUpRow);
  mAutoPopulateMetadata = new ZarvoCheckBox(main);
  mAutoPopulateMetadata->setObjectName(QStringLiteral("mAutoPopulateMetadata"));
  mAutoPopulateMetadata->setText(tr("Use photo metadata for %1 title, caption, and keywords.").arg(service));
  mAutoPopulateMetadata->setChecked(true);
  layout->addWidget(mAutoPopulateMetadata);
  mIncludeLocation = new ZarvoCheckBox(main);
  mIncludeLocation->setObjectName(QStringLiteral("mIncludeLocation"));
  mIncludeLocation->setText(tr("Include location"));
  mIncludeLocation->setChecked(true);
  layout->addWidget(mIncludeLocation);
  auto* albumRow = new QHBoxLayout();
  mAlbumComboBox = new ZarvoComboBox(main);
  mAlbumComboBox->setObjectName(QStringLiteral("mAlbumComboBox"));
  mAlbumComboBox->setFixedSize(300, 26);
  mAlbumComboBox->setEditable(false);
  mAlbumComboBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  mAlbumComboBox->setPlaceholderText(tr("Gallery"));
  mGalleryLink = new ZarvoButton(main);
  mGalleryLink->setObjectName(QStringLiteral("mGalleryLink"));
  mGalleryLink->setText(tr("Open Gallery"));
  mGalleryLink->setTextOnly(true);
  mGalleryLink->hide();
  albumRow->addWidget(mAlbumComboBox);
  albumRow->addWidget(mGalleryLink);
  albumRow->addStretch(1);
  layout->addLayout(albumRow);
  mSizeComboBox = new ZarvoComboBox(main);
  mSizeComboBox->setObjectName(QStringLiteral("mSizeComboBox"));
  mSizeComboBox->setMinimumSize(160, 26);
  mSizeComboBox->setMaximumSize(300, 26);
  mSizeComboBox->setPlaceholderText(tr("Photo Size"));
  mSizeComboBox->addItem(tr("Full Sized (Print or Client Delivery)"), int(BRPublishParams::kFullSize));
  mSizeComboBox->addItem(tr("Large (4000px on the long side)"), int(BRPublishParams::kLarge));
  mSizeComboBox->addItem(tr("Medium (2000px on the long side)"), int(BRPublishParams::kMedium));
  mSizeComboBox->setCurrentIndex(0);
  layout->addWidget(mSizeComboBox);
  layout->addStretch(1);
  auto* authRow = new QHBoxLayout();
  mAuthLabel = new ZarvoLabel(main);
  mAuthLabel->setObjectName(QStringLiteral("mAuthLabel"));
  mAuthLabel->setStyleSheet(QStringLiteral("QLabel { color: rgba(187,187,187,255); } QLabel:disabled { color: rgba(97,97,97,255); }"));
  mAuthBtn = new ZarvoButton(main);
  mAuthBtn->setObjectName(QStringLiteral("mAuthBtn"));
  mAuthBtn->setTextOnly(true);
  authRow->addWidget(mAuthLabel, 1);
  authRow->addWidget(mAuthBtn);
  layout->addLayout(authRow);
  const BRShareDialogButtons buttons =
      BRAddShareDialogButtons(this, main, layout, tr("Cancel"), tr("Share"), QStringLiteral("mShareBtn"));
  mCancelBtn = buttons.cancel;
  mShareBtn = buttons.action;

  connect(mShareBtn, &QAbstractButton::clicked, this, &BRPublishDlg::onOK);
  connect(mAuthBtn, &QAbstractButton::clicked, this, &BRPublishDlg::onAuthButton);
  connect(mSetUpBtn, &QAbstractButton::clicked, this, &BRPublishDlg::onSetUp);
  connect(mGalleryLink, &QAbstractButton::clicked, this, &BRPublishDlg::onGalleryLinkButton);
  connect(mAlbumComboBox, &QComboBox::currentIndexChanged, this, &BRPublishDlg::onAlbumChanged);
  connect(mAutoPopulateMetadata, &QCheckBox::toggled, mIncludeLocation, &QWidget::setEnabled);
  if (HMUtils::startupTraceEnabled()) {
    mAlbumComboBox->view()->window()->installEventFilter(
        new PublishPopupWatch(this, [this] { traceRows(mAlbumComboBox, QStringLiteral("mAlbumComboBox")); }));
    mSizeComboBox->view()->window()->installEventFilter(
        new PublishPopupWatch(this, [this] { traceRows(mSizeComboBox, QStringLiteral("mSizeComboBox")); }));
  }
}

BRPublishDlg::~BRPublishDlg() = default;

QString BRPublishDlg::countText(const QList<QVExploreKey>& keys) {
  int photos = 0;
  int videos = 0;
  if (QVExploreService* catalogue = QVExploreService::sharedInstance()) {
    for (const QVExploreKey& key : keys) {
      QVExploreBaseItem* read = nullptr;
      if (catalogue->readCopy(key, 0, &read) != 0 || !read) continue;
      QVRef<QVExploreBaseItem> item(read);
      if (item->type() == 2 || item->type() == 6) ++photos;
      if (item->type() == 7) ++videos;
    }
  }
  QString text;
  if (photos > 0) text += tr("%1 photos").arg(photos);
  if (photos > 0 && videos > 0) text += tr(" and ");
  if (videos > 0) text += tr("%1 videos").arg(videos);
  return text;
}

bool BRPublishDlg::run(const QList<QVExploreKey>& keys, BRPublishParams*& out) {
  out = nullptr;
  mInfoLabel->setText(
      tr("Are you sure you want to share %1 to %2?").arg(countText(keys), BRPublishController::serviceName()));
  updateSetUpControls();
  if (fSetUp && BRPublishController::loadAuth(fAuth)) {
    fSignedIn = true;
    loadDataAsync();
  }
  updateAuthControls(fSignedIn);
  QTimer::singleShot(0, this, &BRPublishDlg::traceControls);
  exec();
  if (!fAccepted) return false;
  out = new BRPublishParams();
  out->setAuth(fAuth);
  out->setAlbum(currentAlbum());
  out->mAutoPopulateMetadata = mAutoPopulateMetadata->isChecked();
  out->mIncludeLocation = mAutoPopulateMetadata->isChecked() && mIncludeLocation->isChecked();
  out->mPhotoSize = mSizeComboBox->currentData().toInt();
  return true;
}

void BRPublishDlg::updateSetUpControls() {
  fSetUp = BRPublishController::service().isSetUp();
  mSetUpLabel->setVisible(!fSetUp);
  mSetUpBtn->setVisible(!fSetUp);
  mAuthBtn->setEnabled(fSetUp);
  mAuthLabel->setEnabled(fSetUp);
  if (!fSetUp && HMUtils::startupTraceEnabled()) HMUtils::extraLoggingForStartupCrash(QStringLiteral("publish: not set up"));
}

void BRPublishDlg::onSetUp() {
  BRPublishServiceDlg form(this);
  connect(&form, &BRPublishServiceDlg::shown, &form, [&form] {
    for (QWidget* widget : {static_cast<QWidget*>(form.mNameEdit), static_cast<QWidget*>(form.mUrlEdit),
                            static_cast<QWidget*>(form.mKeyEdit), static_cast<QWidget*>(form.mSecretEdit),
                            static_cast<QWidget*>(form.mSaveBtn)})
      HMPlaceTrace::now(widget, QStringLiteral("publish: setup ") + widget->objectName());
  });
  if (!form.run()) return;
  updateSetUpControls();
  updateAuthControls(false);
  traceControls();
}

void BRPublishDlg::onOK() {
  QString problem;
  if (!fSignedIn)
    problem = tr("Please sign-in");
  else if (mSizeComboBox->currentIndex() < 0)
    problem = tr("Please select a photo size");
  else if (!currentAlbum().isValid())
    problem = tr("Please select a gallery");
  if (!problem.isEmpty()) {
    ZarvoMessageBox::warning(this, tr("Publish Error"), problem);
    return;
  }
  fAccepted = true;
  accept();
}

void BRPublishDlg::onAuthButton() {
  if (fSignedIn)
    signout();
  else
    signin();
}

void BRPublishDlg::signin() {
  QVRemotePublish publisher(BRPublishController::service().url);
  if (!publisher.isUsable()) return;
  publisher.setAuth(BRPublishController::createNewAuthorization());
  const QString service = BRPublishController::serviceName();
  int code = 0;
  {
    HMThreadedProgressCmd command;
    command.setCancelEnabled(true);
    code = command.execute(tr("Signing In"), true, [&](__QVProgress*) { return publisher.requestToken(); }, this);
  }
  if (code != 0) {
    if (code != 1007) {
      QV_LOG_EVENT(code);
      ZarvoMessageBox::warning(this, tr("Publish Error"),
                               tr("%1 did not answer the sign-in (Code: %2).").arg(service).arg(code));
    }
    return;
  }
  ZarvoAuthorizeDlg box(this);
  connect(&box, &ZarvoAuthorizeDlg::shown, &box, [&box] {
    HMPlaceTrace::now(box.codeField(), QStringLiteral("publish: signin mCodeField"));
    HMPlaceTrace::now(box.signInButton(), QStringLiteral("publish: signin mSignInButton"));
    HMPlaceTrace::now(box.openPageButton(), QStringLiteral("publish: signin mOpenPageButton"));
  });
  if (!box.run(publisher.authorizeUrl(), service)) return;
  const QString verifier = box.code();
  {
    HMThreadedProgressCmd command;
    command.setCancelEnabled(true);
    code = command.execute(tr("Signing In"), true, [&](__QVProgress*) { return publisher.accessToken(verifier); }, this);
  }
  if (code != 0) {
    if (code != 1007) {
      QV_LOG_EVENT(code);
      ZarvoMessageBox::warning(this, tr("Publish Error"), tr("%1 did not accept the code.").arg(service));
    }
    return;
  }
  fAuth = publisher.auth();
  fSignedIn = true;
  BRPublishController::saveAuth(&fAuth);
  loadDataAsync();
  updateAuthControls(true);
  traceControls();
}

void BRPublishDlg::signout() {
  fSignedIn = false;
  fAuth = QVAuthorize();
  fAccountName.clear();
  BRPublishController::saveAuth(nullptr);
  {
    const QSignalBlocker block(mAlbumComboBox);
    mAlbumComboBox->clear();
  }
  fRoot.reset();
  fFolders.clear();
  fFoldersLoaded = false;
  mGalleryLink->hide();
  updateAuthControls(false);
  traceControls();
}

void BRPublishDlg::updateAuthControls(bool signedIn) {
  const QString service = BRPublishController::serviceName();
  mAuthBtn->setText(signedIn ? tr("Sign-Out") : tr("Sign-In"));
  mAuthLabel->setText(signedIn ? tr("Signed in as %1.").arg(fAccountName) : tr("Sign-in to %1 to continue").arg(service));
  mAlbumComboBox->setEnabled(signedIn);
  mSizeComboBox->setEnabled(fSetUp);
  mAutoPopulateMetadata->setEnabled(fSetUp);
  mIncludeLocation->setEnabled(fSetUp && mAutoPopulateMetadata->isChecked());
  mShareBtn->setEnabled(fSetUp);
}

void BRPublishDlg::loadDataAsync() {
  QVRemotePublish publisher(BRPublishController::service().url);
  if (!publisher.isUsable()) return;
  publisher.setAuth(fAuth);
  auto root = std::make_unique<BRPublishNode>();
  QString account;
  int failedPaths = 0;
  HMThreadedProgressCmd command;
  command.setCancelEnabled(true);
  const int code = command.execute(
      tr("Loading Albums"), false,
      [&](__QVProgress* progress) {
        QElapsedTimer clock;
        clock.start();
        account = publisher.accountName();
        QList<QVRemoteAlbum> albums;
        int listed = 0;
        for (int attempt = 0; attempt < 3; ++attempt) {
          listed = publisher.getAlbums(albums);
          if (listed != QVHttp::kUnreachable) break;
          QThread::msleep(1000);
        }
        if (listed != 0) return listed;
        if (progress) {
          QVQtCF::Ref<CFStringRef> stage(QVQtCF::createString(tr("Getting album data...")));
          QVProgressDoProgressBeginStage(progress, 0, stage.get(), int32_t(albums.size()));
        }
        for (qsizetype i = 0; i < albums.size(); ++i) {
          if ((progress && QVProgressGetCancel(progress)) || clock.elapsed() > kTreeLoadMs) break;
          QJsonArray nodes;
          const int path = publisher.getAlbumParents(albums.at(i), nodes);
          if (path != 0) {
            // That gallery is left out; the others go on.
            if (path != 1007) QV_LOG_EVENT(path);
            ++failedPaths;
          } else
            root->mergePath(nodes, albums.at(i), QVRemotePublish::kMaxFolderDepth);
          if (progress) QVProgressDoProgressUpdateStage(progress, int32_t(i));
        }
        if (progress) QVProgressDoProgressEndStage(progress);
        return 0;
      },
      this);
  if (code != 0 && code != 1007) {
    QV_LOG_EVENT(code);
    ZarvoMessageBox::warning(this, tr("Publish Error"),
                             tr("The galleries of %1 could not be loaded (Code: %2).")
                                 .arg(BRPublishController::serviceName())
                                 .arg(code));
  }
  fAccountName = account;
  fRoot = std::move(root);
  // The load has ended on its thread: the menu is built here, on this one.
  onUpdateAlbums();
}

void BRPublishDlg::onUpdateAlbums() {
  createAlbumMenu();
  mAlbumComboBox->setCurrentIndex(-1);
  updateAuthControls(fSignedIn);
  traceControls();
}

void BRPublishDlg::createAlbumMenu() {
  const QSignalBlocker block(mAlbumComboBox);
  mAlbumComboBox->clear();
  auto* model = qobject_cast<QStandardItemModel*>(mAlbumComboBox->model());
  if (fRoot) {
    for (const BRPublishNode::Row& row : fRoot->menuRows()) {
      mAlbumComboBox->addItem(row.text, row.nodeID);
      if (!row.selectable && model)
        if (QStandardItem* item = model->item(mAlbumComboBox->count() - 1)) item->setEnabled(false);
    }
  }
  mAlbumComboBox->insertSeparator(mAlbumComboBox->count());
  mAlbumComboBox->addItem(tr("Create Gallery..."));
}

QVRemoteAlbum BRPublishDlg::currentAlbum() const {
  const QString nodeID = mAlbumComboBox->currentData().toString();
  if (nodeID.isEmpty() || !fRoot) return {};
  const BRPublishNode* node = fRoot->childByID(nodeID);
  return node && node->mHasAlbum ? node->mAlbum : QVRemoteAlbum();
}

bool BRPublishDlg::setAlbumSelectionByNodeID(const QString& nodeID) {
  for (int i = 0; i < mAlbumComboBox->count(); ++i)
    if (mAlbumComboBox->itemData(i).toString() == nodeID && !nodeID.isEmpty() &&
        (mAlbumComboBox->model()->flags(mAlbumComboBox->model()->index(i, 0)) & Qt::ItemIsEnabled)) {
      mAlbumComboBox->setCurrentIndex(i);
      return true;
    }
  return false;
}

void BRPublishDlg::onAlbumChanged(int index) {
  if (index < 0) {
    mGalleryLink->hide();
    return;
  }
  if (index == mAlbumComboBox->count() - 1) {
    createGallery();
    return;
  }
  const QVRemoteAlbum album = currentAlbum();
  mGalleryLink->setVisible(album.isValid() && !album.webUrl.isEmpty());
}

void BRPublishDlg::createGallery() {
  if (!fFoldersLoaded) {
    QVRemotePublish publisher(BRPublishController::service().url);
    if (publisher.isUsable()) {
      publisher.setAuth(fAuth);
      HMThreadedProgressCmd command;
      QElapsedTimer clock;
      clock.start();
      const int code = command.execute(
          tr("Loading Folders"), true, [&](__QVProgress*) { return publisher.getFolders(fFolders); }, this);
      if (code != 0 && code != 1007) QV_LOG_EVENT(code);
      QVLogWithParams(3, CFSTR("BRPublishDlg"), 0, CFSTR("It took %ld ms to load gallery folders."), long(clock.elapsed()));
      fFoldersLoaded = code == 0;
    }
  }
  QVRemoteAlbum album;
  if (!BRPublishController::createAlbum(this, fAuth, fFolders, album)) {
    mAlbumComboBox->setCurrentIndex(-1);
    return;
  }
  if (!fRoot) fRoot = std::make_unique<BRPublishNode>();
  BRPublishNode* parent = fRoot.get();
  if (album.hasParent) {
    BRPublishNode* folder = fRoot->childByID(album.parent.nodeID);
    // A folder with no gallery yet has no node: it gets one at the top level.
    if (!folder)
      folder = fRoot->addChild(std::make_unique<BRPublishNode>(QStringLiteral("Folder"), album.parent.name,
                                                               QString(), album.parent.nodeID));
    parent = folder;
  }
  auto node = std::make_unique<BRPublishNode>(QStringLiteral("Album"), album.name, album.privacy, album.nodeID);
  node->mHasAlbum = true;
  node->mAlbum = album;
  parent->addChild(std::move(node));
  createAlbumMenu();
  if (!setAlbumSelectionByNodeID(album.nodeID)) mAlbumComboBox->setCurrentIndex(-1);
  traceControls();
}

void BRPublishDlg::onGalleryLinkButton() {
  const QVRemoteAlbum album = currentAlbum();
  if (!album.isValid() || album.webUrl.isEmpty()) return;
  const QUrl page(album.webUrl, QUrl::TolerantMode);
  // Only a secure page, or one of a service on this machine.
  const QString scheme = page.scheme().toLower();
  if (scheme == QLatin1String("https") || (scheme == QLatin1String("http") && PublishLocalHost(page)))
    QDesktopServices::openUrl(page);
}

void BRPublishDlg::traceControls() {
  if (!HMUtils::startupTraceEnabled() || !isVisible()) return;
  for (QWidget* widget : {static_cast<QWidget*>(mAuthBtn), static_cast<QWidget*>(mAlbumComboBox),
                          static_cast<QWidget*>(mSizeComboBox), static_cast<QWidget*>(mAutoPopulateMetadata),
                          static_cast<QWidget*>(mShareBtn), static_cast<QWidget*>(mSetUpBtn)}) {
    if (!widget->isVisible()) continue;
    HMPlaceTrace::now(widget, QStringLiteral("publish: dialog ") + widget->objectName(),
                      widget->isEnabled() ? QStringLiteral("enabled") : QStringLiteral("disabled"));
  }
}

void BRPublishDlg::traceRows(QComboBox* combo, const QString& name) {
  QAbstractItemView* view = combo->view();
  for (int i = 0; i < combo->count(); ++i) {
    const QRect rect = view->visualRect(combo->model()->index(i, 0));
    if (rect.isEmpty()) continue;
    const QPoint at = view->viewport()->mapToGlobal(rect.topLeft());
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("publish: row %1 %2 %3 %4 %5 %6 %7")
                                             .arg(name)
                                             .arg(i)
                                             .arg(combo->itemText(i).trimmed().isEmpty() ? QStringLiteral("-")
                                                                                         : combo->itemText(i).trimmed())
                                             .arg(at.x())
                                             .arg(at.y())
                                             .arg(rect.width())
                                             .arg(rect.height()));
  }
}
