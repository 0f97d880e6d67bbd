// The find-similar start dialog's form, its source list and the parameters it writes.
#include "BRFindSimilarWizardDlg.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "BRFindSimilarOptionsPane.h"
#include "HMUtils.h"
#include "QVExploreBaseItem.h"
#include "QVExploreService.h"
#include "QVLog.h"

// Builds the start dialog and turns its choices into search parameters. The source combo's item
// data and the checked mode button are the state, together with mFolderKey, which holds the folder
// or root behind the source. Changes to either choice pass through updateFind(), which decides
// whether Find can be pressed. execute() runs the dialog and calls getParams() only after Find, so
// a cancelled dialog leaves the caller's parameters untouched.
BRFindSimilarWizardDlg::BRFindSimilarWizardDlg(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("BRFindSimilarWizardDlg"));
  setWindowTitle(tr("Vized Uzodeziv"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(tr("\u2460 Search Which Photos"), this));
  mSource = new QComboBox(this);
  mSource->setObjectName(QStringLiteral("mSource"));
  BRFindSimilarOptionsPane::populateSourceCombo(mSource);
  layout->addWidget(mSource);
  layout->addWidget(new QLabel(tr("\u2461 Search Mode"), this));
  auto* modes = new QGridLayout();
  mModes = new QButtonGroup(this);
  mModes->setExclusive(true);
  // Takes the member pointer by reference, because the button is created here and must end up in
  // the member.
  const auto mode = [this, modes](QPushButton*& button, const char* name, const QString& text, int row, int column) {
    button = new QPushButton(text, this);
    button->setObjectName(QLatin1String(name));
    button->setCheckable(true);
    button->setMinimumSize(140, 60);
    mModes->addButton(button);
    modes->addWidget(button, row, column);
  };
  mode(mDuplicate, "mDuplicate", tr("Duplicate Photos"), 0, 0);
  mode(mSimilar, "mSimilar", tr("Similar Appearance"), 0, 1);
  mode(mSameTime, "mSameTime", tr("Same Time"), 1, 0);
  mode(mSamePlace, "mSamePlace", tr("Same Place"), 1, 1);
  layout->addLayout(modes);
  auto* buttons = new QHBoxLayout();
  buttons->addStretch();
  mCancel = new QPushButton(tr("Cancel"), this);
  mCancel->setObjectName(QStringLiteral("mCancel"));
  mOK = new QPushButton(tr("Find"), this);
  mOK->setObjectName(QStringLiteral("mOK"));
  mOK->setDefault(true);
  buttons->addWidget(mCancel);
  buttons->addWidget(mOK);
  layout->addLayout(buttons);
  connect(mCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(mOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(mModes, &QButtonGroup::buttonClicked, this, [this] { updateFind(); });
  // activated comes from the user's choice alone, even when the same entry is picked again, so the
  // folder chooser can be reopened. setCurrentIndex() in setChosenFolder() does not raise it; a
  // change signal would call onSourceChanged() there and clear the key just set.
  connect(mSource, qOverload<int>(&QComboBox::activated), this, &BRFindSimilarWizardDlg::onSourceChanged);
  // No mode is checked yet, so Find starts disabled.
  updateFind();
}

// The key is stored first, and the combo follows only when the catalogue can give its path.
void BRFindSimilarWizardDlg::setChosenFolder(const QVExploreKey& key) {
  mFolderKey = key;
  QVQtPath path;
  if (key.isValid() && QVExploreService::sharedInstance()->pathFromKey(key, &path) == 0) {
    mSource->setCurrentIndex(mSource->findData(int(kChosenFolder)));
    // The folder entry is addressed by its position here and in onSourceChanged(), so
    // populateSourceCombo() must keep it third.
    mSource->setItemText(2, tr("Folder: %1").arg(path.path()));
  }
  updateFind();
}

void BRFindSimilarWizardDlg::onSourceChanged(int index) {
  // Dropped before anything is asked, so a root's key cannot pass for a chosen folder, and a
  // cancelled chooser leaves the folder source without a folder and Find disabled.
  mFolderKey = QVExploreKey();
  const int data = mSource->itemData(index).toInt();
  if (data == kChosenFolder) {
    const QString folder = QFileDialog::getExistingDirectory(this, tr("Select a folder"), QString(), QFileDialog::ShowDirsOnly);
    if (!folder.isEmpty()) {
      QVExploreBaseItem* item = nullptr;
      const int rc = QVExploreService::sharedInstance()->discoverFolder(QVQtPath(folder, true), &item);
      QV_LOG_EVENT(rc);
      if (item) {
        // The key is read before the reference to the item is given back.
        setChosenFolder(item->key());
        item->Release();
      }
    }
  } else {
    if (data == kRoot) mFolderKey = QVExploreKey::fromVariant(mSource->itemData(index, BRFindSimilarOptionsPane::kRootKeyRole));
    mSource->setItemText(2, tr("Folder..."));
  }
  updateFind();
}

void BRFindSimilarWizardDlg::updateFind() {
  // A folder source needs its folder before a search can start.
  const bool folderMissing = mSource->currentData().toInt() == kChosenFolder && !mFolderKey.isValid();
  // Both halves are needed: Similar Appearance with the folder entry but no valid folder stays
  // disabled, and so does a source without a mode.
  mOK->setEnabled(mModes->checkedButton() != nullptr && !folderMissing);
}

void BRFindSimilarWizardDlg::getParams(BRFindSimilarParams& params) const {
  if (mDuplicate->isChecked()) {
    // The name mode of an earlier duplicates search stays; another method's level is no name mode
    // (0 would find nothing): the options pane's "Similar Names" then.
    const bool kept = params.algorithm == BRFindSimilarParams::kDuplicates && params.match_level >= 1 && params.match_level <= 3;
    // Must follow the reading of kept. Set earlier, it would let the level 2 of a Similar
    // Appearance search pass for a name mode.
    params.algorithm = BRFindSimilarParams::kDuplicates;
    // A duplicates search with level 1 keeps 1; one with level 0, or a search that was of another
    // method, gets 3.
    if (!kept) params.match_level = 3;
  } else if (mSimilar->isChecked()) {
    params.algorithm = BRFindSimilarParams::kSimilar;
    params.match_level = 2;
    params.time_gap = 60;
  } else if (mSameTime->isChecked()) {
    params.algorithm = BRFindSimilarParams::kSameTime;
    // match_level is left as it came in, and Same Place below leaves time_gap alone as well.
    params.time_gap = 60;
  } else if (mSamePlace->isChecked()) {
    params.algorithm = BRFindSimilarParams::kSamePlace;
  }
  // parent_key is written only for a folder or a root, so with the other sources it can still hold
  // an earlier folder; source_type tells whether it counts.
  switch (mSource->currentData().toInt()) {
    case kCurrentPhotos:
      params.source_type = BRFindSimilarParams::kSourcePhotos;
      break;
    case kAllFolders:
      params.source_type = BRFindSimilarParams::kSourceCatalog;
      break;
    case kChosenFolder:
      params.source_type = BRFindSimilarParams::kSourceFolder;
      params.parent_key = mFolderKey;
      break;
    case kRoot:
      // Without a valid root key the source stays as the caller passed it.
      if (mFolderKey.isValid()) {
        params.source_type = BRFindSimilarParams::kSourceFolder;
        params.parent_key = mFolderKey;
      }
      break;
    default:
      break;
  }
}

bool BRFindSimilarWizardDlg::execute(BRFindSimilarParams& params, QWidget* parent) {
  BRFindSimilarWizardDlg dialog(parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  dialog.getParams(params);
  return true;
}

void BRFindSimilarWizardDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  HMUtils::extraLoggingForStartupCrash(QStringLiteral("dialog: shown BRFindSimilarWizardDlg"));
  // Waits for the event loop, so that the traced positions are those after the show event has been
  // handled. With the dialog as context, the call is dropped if the dialog is destroyed first.
  QTimer::singleShot(0, this, [this] { trace(); });
}

void BRFindSimilarWizardDlg::trace() const {
  if (!HMUtils::startupTraceEnabled()) return;
  for (QWidget* widget : std::initializer_list<QWidget*>{mSource, mDuplicate, mSimilar, mSameTime, mSamePlace, mCancel, mOK}) {
    // Positions are traced in screen coordinates, sizes in the widget's own.
    const QPoint at = widget->mapToGlobal(QPoint(0, 0));
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("findsimilar: wizard %1 %2 %3 %4 %5 %6")
                                             .arg(widget->objectName())
                                             .arg(at.x())
                                             .arg(at.y())
                                             .arg(widget->width())
                                             .arg(widget->height())
                                             .arg(widget->isEnabled() ? "enabled" : "disabled"));
  }
}
