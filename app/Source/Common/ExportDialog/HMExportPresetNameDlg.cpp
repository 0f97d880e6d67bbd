// The export preset name dialog: the field, its characters, and the checks of length and names
// in use (in any letter case) before the name is set.
#include "HMExportPresetNameDlg.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "HMExportMgr.h"
#include "HMExportParams2.h"
#include "ZarvoButton.h"
#include "ZarvoLabel.h"
#include "ZarvoLineEdit.h"
#include "ZarvoMainWindow.h"
#include "ZarvoMessageBox.h"

// Save is the default button and Cancel gives up auto-default, so Enter in the field saves. The
// names in use are collected once here, and refusal() checks against that list for as long as the
// dialog is open.
HMExportPresetNameDlg::HMExportPresetNameDlg(QWidget* parent, HMExportParams2* preset)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), fPreset(preset),
      fValidator(QRegularExpression(QStringLiteral("[^/\\?\\\\:\\*\\|<>\"]*"))),
      fName(new ZarvoLineEdit(this)), fSave(new ZarvoButton(this)), fCancel(new ZarvoButton(this)) {
  setModal(true);
  setWindowTitle(tr("Save Preset"));
  resize(396, 94);
  auto* label = new ZarvoLabel(this);
  label->setText(tr("Preset Name"));
  // Far above kMaxNameLength on purpose of the check: an overlong name reaches refusal() and gets
  // a message instead of being cut while typed.
  fName->setMaxLength(1024);
  fName->setValidator(&fValidator);
  fSave->setText(tr("Save"));
  fCancel->setText(tr("Cancel"));
  fSave->setFixedWidth(70);
  fCancel->setFixedWidth(70);
  fCancel->setAutoDefault(false);
  fSave->setDefault(true);
  auto* layout = new QVBoxLayout(this);
  auto* row = new QHBoxLayout();
  row->addWidget(label);
  row->addWidget(fName, 1);
  layout->addLayout(row);
  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  buttons->addWidget(fCancel);
  buttons->addWidget(fSave);
  layout->addLayout(buttons);
  connect(fSave, &QPushButton::clicked, this, &HMExportPresetNameDlg::createButtonClickedSlot);
  connect(fCancel, &QPushButton::clicked, this, &HMExportPresetNameDlg::cancelButtonClickedSlot);
  if (fPreset) {
    fPresetName = fPreset->name();
    fName->setText(fPresetName);
  }
  std::vector<HMExportParams2*> stored;
  HMExportMgr::sharedInstance()->getPresets(stored);
  for (HMExportParams2* other : stored) {
    // The preset's own stored name is no other preset's.
    if (!fPreset || fPreset->presetUuid().empty() || other->presetUuid() != fPreset->presetUuid())
      fUsedNames << other->name();
    // The list hands over a reference with each preset, given back once the name is copied.
    other->Release();
  }
}

HMExportPresetNameDlg::~HMExportPresetNameDlg() = default;

bool HMExportPresetNameDlg::run(QWidget* parent, HMExportParams2* preset) {
  if (!preset) return false;
  HMExportPresetNameDlg dialog(parent, preset);
  return dialog.exec() == kSaved;
}

// Surrounding blanks don't count, so a name of spaces is empty. With kMaxNameLength at 64, 64
// UTF-16 units pass and 65 are refused; "web" is refused when "Web" is in use.
QString HMExportPresetNameDlg::refusal(const QString& typed) const {
  const QString name = typed.trimmed();
  if (name.isEmpty()) return tr("Please enter a preset name.");
  // Every name, the one the preset had included, gets every check.
  if (name.size() > kMaxNameLength) return tr("The preset name must be less than 65 characters.");
  for (const QString& used : fUsedNames)
    if (used.compare(name, Qt::CaseInsensitive) == 0) return tr("This preset name is already in use.");
  return QString();
}

void HMExportPresetNameDlg::createButtonClickedSlot(bool) {
  const QString name = fName->displayText().trimmed();
  const QString refused = refusal(name);
  if (!refused.isEmpty()) {
    ZarvoMessageBox::critical(ZarvoMainWindow::activeWindow(), tr("Save Preset"), refused);
    // Without done() the dialog stays open and the typed text can be corrected.
    return;
  }
  // An unchanged name leaves the preset untouched, yet the dialog still finishes with kSaved.
  if (fPreset && name != fPresetName) fPreset->setName(name);
  done(kSaved);
}

void HMExportPresetNameDlg::cancelButtonClickedSlot(bool) { done(kCancelled); }

// QDialog's own reject() finishes with 0, which is kSaved here, so run() would take a closed
// window for a saved name.
void HMExportPresetNameDlg::reject() { done(kCancelled); }

void HMExportPresetNameDlg::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    done(kCancelled);
    return;
  }
  QDialog::keyPressEvent(event);
}

// Hands the focus back to the window that opened the dialog.
void HMExportPresetNameDlg::hideEvent(QHideEvent* event) {
  if (QWidget* owner = parentWidget()) owner->window()->activateWindow();
  QDialog::hideEvent(event);
}
