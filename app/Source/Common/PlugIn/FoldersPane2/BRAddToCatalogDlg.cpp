// The copy-to-catalogue dialog: its form, the move controls that follow the chosen folder's
// volume, the confirmation's checks, the subfolder and the copy or move, the destination opened.
#include "BRAddToCatalogDlg.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTreeView>
#include <QVBoxLayout>

#include "BRCatalogFolderTreeModel.h"
#include "BRSourcesPaneCtrlr.h"
#include "HMConstants.h"
#include "HMPlaceTrace.h"
#include "HMSettings.h"
#include "HMUtils.h"
#include "IBRController.h"
#include "KTZHost.h"
#include "HMFileOpService.h"
#include "QVExploreBaseItem.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "QVQtPathFilter.h"
#include "QVTheme.h"
#include "ZarvoButton.h"
#include "ZarvoCheckBox.h"
#include "ZarvoFont.h"
#include "ZarvoLabel.h"
#include "ZarvoMessageBox.h"

namespace {

// Code 1007 counts as a pass throughout this dialog: it is not logged here, startCopyJob still has
// the catalogue explore the target after it, and run shows no warning for it. The caller hands in
// its own file and line so that the log entry points at the failing step and not at this helper.
void CopyDialogLog(int rc, const char* file, int line) {
  if (rc != 0 && rc != 1007) QVLogEvent(rc, file, line);
}

}  // namespace

BRAddToCatalogDlg::BRAddToCatalogDlg(IBRController* controller, QWidget* parent)
    : QDialog(parent, Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      mController(controller),
      mModel(new BRCatalogFolderTreeModel(this)) {
  setObjectName(QStringLiteral("BRAddToCatalogDlg"));
  setStyleSheet(QStringLiteral("QWidget { background-color: %1; }").arg(QVTheme::color(QVTheme::HEADER_BACKGROUND_COLOR).name()));
  setFont(ZarvoFont::mainFont());
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(15, 15, 15, 6);
  mLabel = new ZarvoLabel(this);
  mLabel->setObjectName(QStringLiteral("mLabel"));
  mLabel->setWordWrap(true);
  mLabel->setMinimumHeight(22);
  layout->addWidget(mLabel);
  auto* line = new QFrame(this);
  line->setObjectName(QStringLiteral("line"));
  line->setFrameShape(QFrame::HLine);
  layout->addWidget(line);
  auto* header = new ZarvoLabel(this);
  header->setObjectName(QStringLiteral("mCatalogFoldersHdr"));
  header->setText(tr("Cataloged Folders"));
  QFont large = ZarvoFont::mainFont();
  large.setPointSize(large.pointSize() + 2);
  header->setFont(large);
  layout->addWidget(header);
  mTree = new QTreeView(this);
  mTree->setObjectName(QStringLiteral("catalogTreeView"));
  mTree->setHeaderHidden(true);
  mTree->setUniformRowHeights(true);
  // The model has the dialog as its parent, so Qt deletes it along with the dialog. Setting it
  // also gives the view the selection model that setPath and getPath work on.
  mTree->setModel(mModel);
  layout->addWidget(mTree, 1);
  auto* subfolderRow = new QHBoxLayout();
  mSubfolderBox = new ZarvoCheckBox(this);
  mSubfolderBox->setObjectName(QStringLiteral("addSubFolderCheckBox"));
  mSubfolderBox->setText(tr("New Subfolder"));
  mSubfolderEdit = new QLineEdit(this);
  mSubfolderEdit->setObjectName(QStringLiteral("subfolderNameEdit"));
  mSubfolderEdit->setPlaceholderText(tr("untitled"));
  mSubfolderEdit->setFixedWidth(200);
  mSubfolderEdit->setMaxLength(255);
  // One path component: no separator, no control character.
  mSubfolderEdit->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^/\\x00-\\x1f\\x7f]*")), mSubfolderEdit));
  mSubfolderEdit->setEnabled(false);
  subfolderRow->addWidget(mSubfolderBox);
  subfolderRow->addWidget(mSubfolderEdit);
  subfolderRow->addStretch(1);
  layout->addLayout(subfolderRow);
  auto* moveRow = new QHBoxLayout();
  mMoveBox = new ZarvoCheckBox(this);
  mMoveBox->setObjectName(QStringLiteral("moveFilesCheckBox"));
  mMoveBox->setText(tr("Move Files  "));
  mMoveWarning = new ZarvoLabel(this);
  mMoveWarning->setObjectName(QStringLiteral("moveWarningLabel"));
  mMoveWarning->setText(tr("(not available across drives)"));
  QFont italic = mMoveWarning->font();
  italic.setItalic(true);
  mMoveWarning->setFont(italic);
  moveRow->addWidget(mMoveBox);
  moveRow->addWidget(mMoveWarning);
  moveRow->addStretch(1);
  layout->addLayout(moveRow);
  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  mCancel = new ZarvoButton(this);
  mCancel->setObjectName(QStringLiteral("cancelBtn"));
  mCancel->setText(tr("Cancel"));
  mCancel->setMinimumHeight(20);
  // Without auto-default, Return is not taken as a click by a focused button. It reaches
  // keyPressEvent, which treats it as the confirmation.
  mCancel->setAutoDefault(false);
  mOk = new ZarvoButton(this);
  mOk->setObjectName(QStringLiteral("okBtn"));
  mOk->setText(tr("Copy"));
  mOk->setMinimumHeight(20);
  mOk->setAutoDefault(false);
  buttons->addWidget(mCancel);
  buttons->addWidget(mOk);
  layout->addLayout(buttons);
  setWindowTitle(QStringLiteral("Copy to My Catalogs"));
  setMaximumSize(1080, 980);

  mTree->setFocus();
  // Test tooling: the dialog's place once painted.
  HMPlaceTrace::watch(mOk, QStringLiteral("sources: copy dialog okBtn"), [this] { return mOk->text(); });
  connect(mOk, &QPushButton::clicked, this, &BRAddToCatalogDlg::onOK);
  connect(mCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(mTree, &QTreeView::clicked, this, &BRAddToCatalogDlg::onTreeClicked);
  // The signal also fires when code unticks the box, so the button goes back to "Copy" by itself
  // when a folder on another volume is chosen.
  connect(mMoveBox, &QCheckBox::toggled, this, [this](bool move) { updateActionButtion(!move); });
  connect(mSubfolderBox, &QCheckBox::toggled, mSubfolderEdit, &QWidget::setEnabled);

  // Saved state is applied after the connections are made, so a restored tick runs the same
  // handlers as a click. The later calls to setMoveEnabled and setPath may still untick the box.
  HMSettings* settings = HMSettings::sharedInstance();
  if (settings) {
    const QByteArray geometry = settings->addToCatalogDlgGeometry();
    if (!geometry.isEmpty()) restoreGeometry(geometry);
    const bool copy = settings->getLastAddToCatalogCopy();
    mMoveBox->setChecked(!copy);
    // toggled fires only on a change. With a saved "copy" the box is already unticked and sends
    // nothing, so the button's text is set here as well.
    updateActionButtion(copy);
  }
}

// The size and place are saved however the dialog ended, cancelling included. In run the dialog is
// a local object, so this happens as run returns, after the copy or move.
BRAddToCatalogDlg::~BRAddToCatalogDlg() {
  if (HMSettings* settings = HMSettings::sharedInstance()) settings->setAddToCatalogDlgGeometry(saveGeometry());
}

void BRAddToCatalogDlg::setItemCount(int count) {
  mLabel->setText(tr("The selected %1 %2 in the Browse tab will be copied to your selected Catalog Folder below.")
                      .arg(count)
                      .arg(count == 1 ? tr("item") : tr("items")));
}

void BRAddToCatalogDlg::setMoveEnabled(bool enabled) {
  // Remembered because updateMoveControlsForPath runs again at each folder click and would
  // otherwise enable the box again. Passing true enables nothing by itself; the chosen folder's
  // volume decides that.
  mMoveAllowed = enabled;
  if (!enabled) {
    mMoveBox->setChecked(false);
    mMoveBox->setEnabled(false);
    mMoveWarning->setEnabled(false);
  }
}

// The refresh replaces every row, so a selection must be made after this call. Painting is held
// back meanwhile and switched on again whether or not the refresh succeeded.
int BRAddToCatalogDlg::buildTree() {
  mTree->setUpdatesEnabled(false);
  const int rc = mModel->refreshModel();
  CopyDialogLog(rc, __FILE__, __LINE__);
  mTree->setUpdatesEnabled(true);
  return rc;
}

void BRAddToCatalogDlg::setPath(const QVQtPath& path) {
  if (path.isEmpty()) return;
  const QModelIndex index = mModel->findIndex(path);
  if (index.isValid()) {
    // getPath reads the selection, while the current index is where the keyboard continues from.
    // scrollTo also expands the collapsed parents, so a deeply nested folder becomes visible.
    mTree->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
    mTree->setCurrentIndex(index);
    mTree->scrollTo(index);
  }
  updateMoveControlsForPath(path);
}

QVQtPath BRAddToCatalogDlg::getPath() const {
  const QModelIndexList rows = mTree->selectionModel() ? mTree->selectionModel()->selectedRows() : QModelIndexList();
  return rows.isEmpty() ? QVQtPath() : mModel->path(rows.first());
}

bool BRAddToCatalogDlg::checkSubfolderCollision(const QString& given) const {
  // This is the same default name as in createParams, so the name tested is the one that would be
  // made. The test reads the disk, not the tree: with "trips" in the chosen folder, "Trips"
  // collides even if the catalogue does not know that entry.
  const QString name = given.isEmpty() ? tr("untitled") : given;
  const QVQtPath chosen = getPath();
  if (chosen.isEmpty()) return false;
  // The folder's entries on disk: a file of that name blocks the new folder as much as a folder.
  const QStringList entries =
      QDir(chosen.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  for (const QString& entry : entries)
    if (entry.compare(name, Qt::CaseInsensitive) == 0) return true;
  return false;
}

// Fills in the choices made in the widgets. The keys are the caller's to set, and targetFolder is
// left for startCopyJob.
void BRAddToCatalogDlg::createParams(_Params& params) const {
  params.destination = getPath();
  params.subfolderName.clear();
  // A name typed before the box was unticked again is ignored; the empty string tells startCopyJob
  // to use the chosen folder itself.
  if (mSubfolderBox->isChecked()) {
    params.subfolderName = mSubfolderEdit->text();
    if (params.subfolderName.isEmpty()) params.subfolderName = tr("untitled");
  }
  // A disabled move box means copy, whatever its tick. An enabled one gives copy = false when
  // ticked and true when not.
  params.copy = mMoveBox->isEnabled() ? !mMoveBox->isChecked() : true;
}

// The steps depend on each other: the subfolder has to exist and be known to the catalogue before
// photos go into it, and the catalogue can list the photos only once they are there. A failure in
// the subfolder steps returns before any photo is touched and leaves targetFolder unset.
int BRAddToCatalogDlg::startCopyJob(_Params& params) {
  mFailure.clear();
  QVExploreService* service = QVExploreService::sharedInstance();
  if (!service) return 1063;
  HMFileOpService* fileOps = HMFileOpService::sharedInstance();
  QString target = params.destination.path();
  if (!params.subfolderName.isEmpty()) {
    // One new folder, never an existing one: a taken name (in any letter case on a folding file
    // system) is refused by the folder's making.
    QString made;
    int rc = fileOps->createDir(target, params.subfolderName, &made, &mFailure);
    if (rc != 0) {
      CopyDialogLog(rc, __FILE__, __LINE__);
      return rc;
    }
    target = made;
    QVExploreBaseItem* folder = nullptr;
    rc = service->discoverFolder(QVQtPath(target, true), &folder);
    // The call is made for its effect on the catalogue, so the item is given back at once. This
    // comes before the code is checked so that an item returned along with an error is released
    // too.
    if (folder) folder->Release();
    if (rc != 0) {
      CopyDialogLog(rc, __FILE__, __LINE__);
      return rc;
    }
  }
  QStringList paths;
  int rc = 0;
  for (const QVExploreKey& key : params.keys) {
    QVQtPath photo;
    const int found = service->makePhotoPath(key, 0x40, &photo);
    if (found != 0) {
      CopyDialogLog(found, __FILE__, __LINE__);
      rc = found;
      continue;
    }
    // Several keys may lead to one file: keys giving a.jpg, a.jpg and b.jpg leave two paths. A
    // repeated path would meet its own first copy in the destination and stop the job on a taken
    // name.
    if (!photo.isEmpty() && !paths.contains(photo.path())) paths << photo.path();
  }
  if (!paths.isEmpty()) {
    rc = params.copy ? fileOps->copySelection(paths, target, &mFailure)
                     : fileOps->moveSelection(paths, target, &mFailure);
    CopyDialogLog(rc, __FILE__, __LINE__);
    if (rc == 0 || rc == 1007) {
      // The catalogue learns the new photos now: the folder opened next lists them.
      QVExploreKey folder;
      // A failure here is logged but does not change the result, because the photos have already
      // reached the folder.
      CopyDialogLog(service->explore(QVQtPath(target, true), QVQtPathFilter(), QVExploreService::ExploreParams(),
                                          nullptr, &folder),
                         __FILE__, __LINE__);
    }
  }
  params.targetFolder = QVQtPath(target, true);
  return rc;
}

// Checks only; the work starts in run once accept() has ended exec(). A failed check leaves the
// dialog open with the user's entries. The folder is checked first because checkSubfolderCollision
// answers false when none is chosen.
void BRAddToCatalogDlg::onOK() {
  QWidget* over = mController ? mController->hostWindow() : nullptr;
  if (!over) over = this;
  if (getPath().isEmpty()) {
    ZarvoMessageBox::warning(over, tr("Copy to My Catalogs"), tr("Please select a catalog location"),
                             ZarvoMessageBox::Ok);
    return;
  }
  // createDir refuses a taken name as well, but by then the dialog has closed. Asking here lets
  // the user type another name.
  if (mSubfolderBox->isChecked() && checkSubfolderCollision(mSubfolderEdit->text())) {
    ZarvoMessageBox::warning(over, tr("Copy to My Catalogs"),
                             tr("The new subfolder name will collide with an existing folder"), ZarvoMessageBox::Ok);
    return;
  }
  accept();
}

void BRAddToCatalogDlg::onTreeClicked(const QModelIndex& index) {
  const QVQtPath path = mModel->path(index);
  if (!path.isEmpty()) updateMoveControlsForPath(path);
}

void BRAddToCatalogDlg::updateActionButtion(bool copy) { mOk->setText(copy ? tr("Copy") : tr("Move")); }

void BRAddToCatalogDlg::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    // Return is not passed on, so QDialog does not act on it a second time. Other keys go on to
    // QDialog, which is how Escape cancels.
    onOK();
    return;
  }
  QDialog::keyPressEvent(event);
}

void BRAddToCatalogDlg::updateMoveControlsForPath(const QVQtPath& path) {
  // An unknown source or a folder that is not on disk counts as another volume, so copying is then
  // the one choice. The volumes are compared only when both paths can be used.
  const bool sameVolume = !mSourcePath.isEmpty() && QFileInfo::exists(path.path()) &&
                          !BRSourcesPaneCtrlr::onDifferentVolumes(mSourcePath, path.path());
  if (mMoveAllowed && sameVolume) {
    mMoveBox->setEnabled(true);
    mMoveWarning->setEnabled(true);
  } else {
    // Unticking also turns the button back to "Copy". Choosing a folder on the source's volume
    // later enables the box but does not tick it again.
    mMoveBox->setChecked(false);
    mMoveBox->setEnabled(false);
    mMoveWarning->setEnabled(false);
  }
}

// The order matters: setPath needs the rows made by buildTree to find the folder, and updates the
// move controls from what setMoveEnabled and setSourcePath stored.
int BRAddToCatalogDlg::run(IBRController* controller, QWidget* parent, bool moveAllowed,
                           const QList<QVExploreKey>& keys) {
  BRAddToCatalogDlg dialog(controller, parent);
  dialog.setItemCount(int(keys.size()));
  dialog.setMoveEnabled(moveAllowed);
  QVExploreService* service = QVExploreService::sharedInstance();
  if (service && !keys.isEmpty()) {
    QVQtPath first;
    const int rc = service->makePhotoPath(keys.first(), 0x40, &first);
    CopyDialogLog(rc, __FILE__, __LINE__);
    // The first photo stands for the whole selection. If its path can't be had, the source stays
    // empty and updateMoveControlsForPath turns moving off.
    if (rc == 0) dialog.setSourcePath(first.path());
  }
  const int built = dialog.buildTree();
  HMSettings* settings = HMSettings::sharedInstance();
  if (settings) dialog.setPath(settings->lastAddToCatalogLocation());
  // A failed tree build does not keep the dialog from showing; its code is returned when the user
  // cancels, 0 if the tree was built.
  if (dialog.exec() != QDialog::Accepted) return built;
  _Params params;
  params.keys = keys;
  dialog.createParams(params);
  // Saved before the job, so the choice is kept even if the job fails. The location is the folder
  // picked in the tree, not the new subfolder.
  if (settings) {
    settings->setLastAddToCatalogLocation(params.destination);
    settings->setLastAddToCatalogCopy(params.copy);
  }
  const int rc = dialog.startCopyJob(params);
  HMUtils::extraLoggingForStartupCrash(
      QStringLiteral("sources: copied to catalogue %1 %2 %3").arg(params.copy ? "copy" : "move").arg(rc).arg(params.targetFolder.path()));
  if (rc != 0 && rc != 1007) {
    if (!dialog.failureReason().isEmpty())
      ZarvoMessageBox::warning(controller ? controller->hostWindow() : parent, tr("Copy to My Catalogs"),
                               dialog.failureReason(), ZarvoMessageBox::Ok);
    return rc;
  }
  QVExploreKey key;
  // From here rc is 0 or 1007, and it is returned when there is no folder to open or nothing to
  // open it with. Otherwise the result of opening replaces it: a job ending in 1007 whose folder
  // opens with 0 returns 0.
  if (!service || service->keyFromPath(params.targetFolder, &key) != 0 || !key.isValid() || !controller) return rc;
  const int opened = controller->openFolder(key, true, {}, QVExploreKey());
  CopyDialogLog(opened, __FILE__, __LINE__);
  if (KTZHost* host = controller->host()) host->selectLeftTabWidgetUsingPolicy(HMConstants::kCatalogTabName);
  return opened;
}
