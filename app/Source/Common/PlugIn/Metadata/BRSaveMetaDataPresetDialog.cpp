// The save-metadata-preset dialog: its form and its validation.
#include "BRSaveMetaDataPresetDialog.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "ZarvoMessageBox.h"
#include "ZarvoMetaDataBlockSelectionPane.h"

// Builds a fixed-size form of a name field, a pane of block check boxes and OK and Cancel, and
// lets it end accepted only with usable input. OK leads through accept() to isValidResult(), which
// shows a message through refuse() and keeps the dialog open when something is missing. A caller
// installs nameCheck and, for an existing preset, calls setPresetConfig() before run(), then reads
// the outcome with getPresetConfig(). Until then every block is chosen.
BRSaveMetaDataPresetDialog::BRSaveMetaDataPresetDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("BRSaveMetaDataPresetDialog"));
  setModal(true);
  resize(390, 350);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  setMinimumSize(0, 200);
  setSizeGripEnabled(false);
  setWindowTitle(tr("Save Metadata Preset"));
  auto* layout = new QVBoxLayout(this);
  layout->setObjectName(QStringLiteral("verticalLayout_2"));
  layout->setSpacing(2);
  layout->setContentsMargins(20, 10, 20, 10);
  // The layout holds the dialog at its size hint, so its final size follows from the minimum sizes
  // of the widgets below.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  fName = new QLineEdit(this);
  fName->setObjectName(QStringLiteral("mPresetName"));
  fName->setMinimumWidth(350);
  fName->setMaxLength(256);
  // What a file name may not hold, and the "*" that marks a changed preset in the lists.
  fName->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^*/\\\\:\"<>|?\\x00-\\x1f]*")), fName));
  fName->setPlaceholderText(tr("Preset Name"));
  layout->addWidget(fName);
  auto* label = new QLabel(tr("Save What?"), this);
  label->setObjectName(QStringLiteral("label_2"));
  label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  label->setMinimumHeight(22);
  layout->addWidget(label);
  auto* group = new QGroupBox(this);
  group->setObjectName(QStringLiteral("groupBox_2"));
  group->setMinimumSize(300, 240);
  auto* groupLayout = new QVBoxLayout(group);
  groupLayout->setObjectName(QStringLiteral("verticalLayout_3"));
  fBlocks = new ZarvoMetaDataBlockSelectionPane(group);
  fBlocks->setObjectName(QStringLiteral("mSettingsPane"));
  fBlocks->setMinimumHeight(230);
  groupLayout->addWidget(fBlocks);
  layout->addWidget(group);
  fButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  fButtons->setObjectName(QStringLiteral("mButtonBox"));
  layout->addWidget(fButtons);
  connect(fButtons, &QDialogButtonBox::accepted, this, &BRSaveMetaDataPresetDialog::accept);
  connect(fButtons, &QDialogButtonBox::rejected, this, &BRSaveMetaDataPresetDialog::reject);
  // The starting choice for a new preset; setPresetConfig() replaces it.
  fBlocks->selectAll(true);
}

BRSaveMetaDataPresetDialog::~BRSaveMetaDataPresetDialog() = default;

bool BRSaveMetaDataPresetDialog::run() { return exec() == QDialog::Accepted; }

void BRSaveMetaDataPresetDialog::getPresetConfig(QString& name, QVExploreMetadataBlocks& blocks) const {
  // Trimmed just as in isValidResult(), so the name handed out is the one that was checked.
  name = fName->text().trimmed();
  fBlocks->getCheckboxValues(blocks);
}

void BRSaveMetaDataPresetDialog::setPresetConfig(const QString& name, const QVExploreMetadataBlocks& blocks) {
  fName->setText(name);
  fBlocks->setCheckboxValues(blocks);
}

int BRSaveMetaDataPresetDialog::getSelectedSettingsCount() const { return fBlocks->getSelectedSettingsCount(); }

void BRSaveMetaDataPresetDialog::accept() {
  // Without the base call the modal loop goes on, and the user can correct the input with
  // everything typed still there.
  if (isValidResult()) QDialog::accept();
}

void BRSaveMetaDataPresetDialog::reject() { QDialog::reject(); }

void BRSaveMetaDataPresetDialog::refuse(const QString& text) {
  ZarvoMessageBox::critical(this, tr("Save Metadata Preset"), text, ZarvoMessageBox::Ok);
}

// The checks run in order and stop at the first refusal, so one message is shown at a time. A name
// of blanks counts as empty and never reaches nameCheck.
bool BRSaveMetaDataPresetDialog::isValidResult() {
  const QString name = fName->text().trimmed();
  if (name.isEmpty()) {
    refuse(tr("Failed to save preset. Please enter a preset name."));
    return false;
  }
  // Calling an empty std::function would throw, so it is tested first. The check gets the name
  // alone: when a preset is edited under its present name, the installed function itself has to
  // allow that name.
  if (nameCheck && !nameCheck(name)) {
    refuse(tr("Failed to save preset. The preset name must be unique."));
    return false;
  }
  if (getSelectedSettingsCount() == 0) {
    refuse(tr("Failed to save preset.  At least one setting must be selected."));
    return false;
  }
  return true;
}
