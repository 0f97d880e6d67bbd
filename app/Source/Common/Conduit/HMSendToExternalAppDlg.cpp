// The edit-in options dialog: its form, what it proposes and what it writes.
#include "HMSendToExternalAppDlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "HMDocEditOptions.h"
#include "HMHostConfig.h"
#include "HMSettings.h"
#include "HMUtils.h"
#include "QVPhotoLocation.h"

namespace {

// Holds the test responder in a function-local static, built on first use. The reference lets
// setResponder replace it and runDialog call it. While it is empty, runDialog shows the real
// dialog.
std::function<int(HMSendToExternalAppDlg&)>& ExternalAppResponder() {
  static std::function<int(HMSendToExternalAppDlg&)> responder;
  return responder;
}

// The format combo's values and the image formats of the options.
int EditInFormatOf(int value) { return value == 1 ? 3 : value == 2 ? 2 : 4; }
// Inverse of EditInFormatOf: formats 4, 3 and 2 are the combo's values 0, 1 and 2. Any other
// format falls to 0, the Photoshop entry, and is then written back as 4 on saving.
int EditInValueOf(int format) { return format == 3 ? 1 : format == 2 ? 2 : 0; }

// Selects by the item's data, not by its row. A value the combo lacks leaves the selection alone:
// a bit depth of 32 keeps the entry that was current.
void EditInSelect(QComboBox* combo, int value) {
  const int index = combo->findData(value);
  if (index >= 0) combo->setCurrentIndex(index);
}

}  // namespace

// The parent goes to both bases. build() runs here so that the widgets exist before load,
// showEvent or a responder touches them.
HMSendToExternalAppDlg::HMSendToExternalAppDlg(QWidget* parent) : QDialog(parent), HMSendTo(parent) { build(); }

HMSendToExternalAppDlg::~HMSendToExternalAppDlg() = default;

void HMSendToExternalAppDlg::setResponder(std::function<int(HMSendToExternalAppDlg&)> responder) {
  ExternalAppResponder() = std::move(responder);
}

void HMSendToExternalAppDlg::build() {
  setObjectName(QStringLiteral("HMSendToExternalAppDlg"));
  resize(464, 324);
  auto* layout = new QVBoxLayout(this);
  layout->setObjectName(QStringLiteral("docOptionsLayout"));
  // Ties the dialog's size to the layout's size hint, so it grows and shrinks as the copy options
  // are shown or hidden, and the user can't resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  layout->setContentsMargins(layout->contentsMargins().left(), layout->contentsMargins().top(),
                             layout->contentsMargins().right(), 8);

  auto* what = new QGroupBox(tr("What to Edit"), this);
  what->setObjectName(QStringLiteral("groupBox"));
  what->setMinimumSize(400, 100);
  auto* whatLayout = new QVBoxLayout(what);
  whatLayout->setObjectName(QStringLiteral("verticalLayoutWhatToEdit"));
  fEditCopy = new QRadioButton(tr("Edit a Copy with Settings Applied"), what);
  fEditCopy->setObjectName(QStringLiteral("radioEditACopy"));
  fEditCopyLabel = new QLabel(tr("Applies any settings and edits to a copy of the photo."), what);
  fEditCopyLabel->setObjectName(QStringLiteral("labelEditACopy"));
  fEditCopyLabel->setWordWrap(true);
  fEditCopyLabel->setContentsMargins(20, 0, 0, 0);
  fEditOriginal = new QRadioButton(tr("Edit Original"), what);
  fEditOriginal->setObjectName(QStringLiteral("radioEditOriginal"));
  fEditOriginalLabel = new QLabel(tr("Edit the original photo.  All setting and edits will be reset."), what);
  fEditOriginalLabel->setObjectName(QStringLiteral("labelEditOriginal"));
  fEditOriginalLabel->setWordWrap(true);
  fEditOriginalLabel->setContentsMargins(20, 0, 0, 0);
  whatLayout->addWidget(fEditCopy);
  whatLayout->addWidget(fEditCopyLabel);
  whatLayout->addWidget(fEditOriginal);
  whatLayout->addWidget(fEditOriginalLabel);
  // Left empty here: load adds the radio buttons with the ids used as the action, 0 for the copy
  // and 1 for the original, since the original may have to stay out.
  fEditGroup = new QButtonGroup(this);
  fEditGroup->setObjectName(QStringLiteral("btnGroupEdit"));
  fEditGroup->setExclusive(true);
  layout->addWidget(what);

  auto* disclosure = new QWidget(this);
  disclosure->setObjectName(QStringLiteral("widget_4"));
  auto* disclosureLayout = new QHBoxLayout(disclosure);
  disclosureLayout->setContentsMargins(2, 10, 0, 0);
  fCopyOptionsButton = new QToolButton(disclosure);
  fCopyOptionsButton->setObjectName(QStringLiteral("copyOptionsButton"));
  fCopyOptionsButton->setCheckable(true);
  fCopyOptionsButton->setFixedSize(16, 16);
  fCopyOptionsButton->setIconSize(QSize(14, 14));
  fCopyOptionsButton->setArrowType(Qt::RightArrow);
  auto* copyLabel = new QLabel(tr("Copy Options"), disclosure);
  copyLabel->setObjectName(QStringLiteral("copyOptionsLabel"));
  disclosureLayout->addWidget(fCopyOptionsButton);
  disclosureLayout->addWidget(copyLabel);
  disclosureLayout->addStretch(1);
  layout->addWidget(disclosure);

  fCopyOptions = new QGroupBox(this);
  fCopyOptions->setObjectName(QStringLiteral("groupBoxCopyOptions"));
  auto* form = new QFormLayout(fCopyOptions);
  form->setHorizontalSpacing(5);
  form->setVerticalSpacing(2);
  fFileFormat = new QComboBox(fCopyOptions);
  fFileFormat->setObjectName(QStringLiteral("popupFileFormat"));
  // The data are the form's own values, not the options' format numbers; EditInValueOf and
  // EditInFormatOf translate between them.
  fFileFormat->addItem(tr("Photoshop (Supports Layers)"), 0);
  fFileFormat->addItem(tr("TIFF (No Layers)"), 1);
  fFileFormat->addItem(tr("JPEG (No Layers)"), 2);
  fColorSpace = new QComboBox(fCopyOptions);
  fColorSpace->setObjectName(QStringLiteral("popupColorspace"));
  auto* depthRow = new QWidget(fCopyOptions);
  auto* depthLayout = new QHBoxLayout(depthRow);
  depthLayout->setContentsMargins(0, 0, 0, 0);
  fBitDepth = new QComboBox(depthRow);
  fBitDepth->setObjectName(QStringLiteral("popupBitDepth"));
  fBitDepth->setFixedWidth(75);
  fBitDepth->addItem(tr("8-bit"), 8);
  fBitDepth->addItem(tr("16-bit"), 16);
  auto* resolutionLabel = new QLabel(tr("Resolution"), depthRow);
  resolutionLabel->setObjectName(QStringLiteral("labelResolution"));
  fResolution = new QSpinBox(depthRow);
  fResolution->setObjectName(QStringLiteral("editTextResolution"));
  // load's setValue is clamped to this range, so a stored resolution of 0 shows as 1.
  fResolution->setRange(1, 10000);
  fResolution->setFixedWidth(60);
  fResolutionUnit = new QComboBox(depthRow);
  fResolutionUnit->setObjectName(QStringLiteral("popupResolution"));
  fResolutionUnit->addItem(tr("pixels/inch"), 1);
  fResolutionUnit->addItem(tr("pixels/cm"), 2);
  depthLayout->addWidget(fBitDepth, 50);
  depthLayout->addWidget(resolutionLabel);
  depthLayout->addWidget(fResolution);
  depthLayout->addWidget(fResolutionUnit, 50);
  for (QWidget* field : {static_cast<QWidget*>(fFileFormat), static_cast<QWidget*>(fColorSpace), depthRow})
    field->setMinimumWidth(300);
  auto label = [this](const QString& text, const char* name) {
    auto* made = new QLabel(text, fCopyOptions);
    made->setObjectName(QString::fromLatin1(name));
    made->setMinimumHeight(26);
    return made;
  };
  form->addRow(label(tr("File Format"), "labelFileFormat"), fFileFormat);
  form->addRow(label(tr("Color Space"), "labelColorSpace"), fColorSpace);
  form->addRow(label(tr("Bit Depth"), "labelBitDepth"), depthRow);
  layout->addWidget(fCopyOptions);

  auto* bottom = new QWidget(this);
  bottom->setObjectName(QStringLiteral("widget"));
  auto* bottomLayout = new QHBoxLayout(bottom);
  bottomLayout->setContentsMargins(2, 2, 2, 2);
  fDontAsk = new QCheckBox(tr("Don't ask me again"), bottom);
  fDontAsk->setObjectName(QStringLiteral("dontAskAgainCheckBox"));
  fButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, bottom);
  fButtons->setObjectName(QStringLiteral("buttonBox"));
  fButtons->button(QDialogButtonBox::Ok)->setText(tr("Edit"));
  bottomLayout->addWidget(fDontAsk);
  bottomLayout->addStretch(1);
  bottomLayout->addWidget(fButtons);
  layout->addWidget(bottom);

  // With both explanations hidden the box needs less room, so its minimum height drops from 100 to
  // 50.
  if (HMHostConfig::sharedInstance()->effectsStandalone()) {
    fEditCopy->setText(tr("Edit a Copy"));
    fEditCopyLabel->hide();
    fEditOriginalLabel->hide();
    what->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    what->setMinimumHeight(50);
  }
  // The signals are connected only after the widgets are filled. Adding the first format item
  // already changes the current index, and formatChosen would then use fBitDepth while it was
  // still null. Edit goes through accepted(), which can keep the dialog open; Cancel rejects at
  // once.
  connect(fButtons, &QDialogButtonBox::accepted, this, &HMSendToExternalAppDlg::accepted);
  connect(fButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // idClicked reports clicks, not setChecked, which is why load calls editChosen itself.
  connect(fEditGroup, &QButtonGroup::idClicked, this, &HMSendToExternalAppDlg::editChosen);
  connect(fFileFormat, &QComboBox::currentIndexChanged, this, [this] { formatChosen(); });
  // toggled also fires for setChecked, but only when the state changes; showEvent therefore sets
  // the arrow and the visibility again by itself.
  connect(fCopyOptionsButton, &QToolButton::toggled, this, [this](bool open) {
    fCopyOptionsButton->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
    fCopyOptions->setVisible(open);
    QTimer::singleShot(100, this, [this] { traceControls(); });
  });
  // textActivated fires for the user's choice only, so filling the list in load does not start an
  // import. The profile is read back from the combo rather than taken from text, because the
  // helper is handed the combo and can change its selection.
  connect(fColorSpace, &QComboBox::textActivated, this, [this](const QString& text) {
    HMUtils::checkForColorProfileImport(this, fColorSpace, text, fPreviousProfile);
    fPreviousProfile = fColorSpace->currentText();
  });
}

// Writes one line for each visible control, with its global position, its size and its state, such
// as "sendto: dialog popupBitDepth 210 340 75 24 disabled". Does nothing unless the trace is on
// and the dialog is visible.
void HMSendToExternalAppDlg::traceControls() {
  if (!HMUtils::startupTraceEnabled() || !isVisible()) return;
  const QList<QWidget*> controls = {fCopyOptionsButton, fFileFormat, fBitDepth, fButtons->button(QDialogButtonBox::Ok)};
  for (QWidget* control : controls) {
    if (!control->isVisible()) continue;
    const QPoint at = control->mapToGlobal(QPoint(0, 0));
    // build names the other three controls but not the Edit button, which goes by "edit" when its
    // name is empty.
    const QString name = control->objectName().isEmpty() ? QStringLiteral("edit") : control->objectName();
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("sendto: dialog %1 %2 %3 %4 %5 %6")
                                             .arg(name)
                                             .arg(at.x())
                                             .arg(at.y())
                                             .arg(control->width())
                                             .arg(control->height())
                                             .arg(control->isEnabled() ? "enabled" : "disabled"));
  }
}

void HMSendToExternalAppDlg::moveEvent(QMoveEvent* event) {
  QDialog::moveEvent(event);
  // Placed by the window manager after it showed: told again where its controls are.
  if (HMUtils::startupTraceEnabled()) QTimer::singleShot(100, this, [this] { traceControls(); });
}

void HMSendToExternalAppDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The dialog is the timer's context, so a call still due when the dialog is destroyed is
  // dropped.
  QTimer::singleShot(100, this, [this] { traceControls(); });
  const HMSettings* settings = HMSettings::sharedInstance();
  const bool expanded = settings && settings->docEditColorOptionsExpaned();
  // On a button that is already unchecked, setChecked(false) emits nothing, so without the next
  // two lines the options box would stay open on a first show.
  fCopyOptionsButton->setChecked(expanded);
  fCopyOptionsButton->setArrowType(expanded ? Qt::DownArrow : Qt::RightArrow);
  fCopyOptions->setVisible(expanded);
}

// Fills the form from the proposal HMSendTo::load makes of the photos and options; resolution and
// unit come straight from the options. With no photos it returns early, the group stays empty and
// the action later reads as 0.
void HMSendToExternalAppDlg::load(const QList<_KTZRunInfoPhoto>& photos, const QString& name,
                                  const HMDocEditOptions& options) {
  if (photos.isEmpty()) return;
  SendToData proposal;
  HMSendTo::load(photos, name, options, proposal);
  const HMSettings* settings = HMSettings::sharedInstance();
  const bool showQuestion = settings ? settings->showDocEditOptions() : true;
  setWindowTitle(tr("Edit In ") + name);
  fEditGroup->addButton(fEditCopy, 0);
  // When the original is ruled out it never joins the group, so button(1) is null and checkedId
  // can't be 1.
  const bool originalLimited = options.limitEditOriginal && hasRAWOrPhotoshopFiles(photos);
  if (originalLimited) {
    fEditOriginal->setEnabled(false);
    fEditOriginalLabel->setEnabled(false);
  } else {
    fEditGroup->addButton(fEditOriginal, 1);
  }
  // Here the original stays in the group and is only disabled; the null test covers the case
  // above, where it was not added.
  if (proposal.hasNonWritable) {
    if (QAbstractButton* original = fEditGroup->button(1)) original->setEnabled(false);
    fEditOriginalLabel->setStyleSheet(QStringLiteral("QLabel { color: rgb(128,128,128); }"));
  }
  if (QAbstractButton* chosen = fEditGroup->button(proposal.action)) chosen->setChecked(true);
  editChosen(proposal.action);
  // The depth is set before the format so that the closing formatChosen has the last word: a
  // proposal of 16 bits with format 2 (JPEG) selects 16-bit first and ends at 8-bit, locked.
  EditInSelect(fBitDepth, proposal.bitDepth);
  fResolution->setValue(options.resolution);
  EditInSelect(fResolutionUnit, options.resolutionUnit);
  HMUtils::fillColorProfilePopup(fColorSpace, proposal.colorProfile, false);
  fColorSpace->insertSeparator(fColorSpace->count());
  fColorSpace->addItem(HMUtils::kImportColorProfileMenuItemText);
  // Taken once the list is filled, so the first activation hands the helper the profile selected
  // at the start.
  fPreviousProfile = fColorSpace->currentText();
  EditInSelect(fFileFormat, EditInValueOf(proposal.fileFormat));
  formatChosen();
  // Hidden, the box still holds the setting, so that Edit keeps it as it was.
  fDontAsk->setVisible(!(!showQuestion && options.offerDontAsk));
  // The box is the inverse of the setting: a question switched off shows as ticked, and saveInto
  // inverts it back.
  fDontAsk->setChecked(!showQuestion);
}

// Only a copy has a format, colour space and depth to choose, so any id but 0 disables the whole
// box. The values in it are kept and still saved.
void HMSendToExternalAppDlg::editChosen(int id) {
  fCopyOptions->setEnabled(id == 0);
  formatChosen();
}

void HMSendToExternalAppDlg::formatChosen() {
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("sendto: format %1").arg(fFileFormat->currentText()));
  // JPEG forces 8-bit and locks the depth. Going back to another format unlocks it but does not
  // restore an earlier 16-bit choice.
  if (fFileFormat->currentData().toInt() == 2) {
    EditInSelect(fBitDepth, 8);
    fBitDepth->setEnabled(false);
  } else {
    fBitDepth->setEnabled(true);
  }
}

// The dialog closes only when setImageSaveDir succeeds for the chosen action; otherwise it stays
// open with the choices intact. With nothing checked, checkedId is -1 and counts as 0, a copy, as
// in saveInto.
void HMSendToExternalAppDlg::accepted() {
  if (setImageSaveDir(fEditGroup->checkedId() < 0 ? 0 : fEditGroup->checkedId())) accept();
}

void HMSendToExternalAppDlg::saveInto(HMDocEditOptions& options) const {
  // The base saves first, so the form's values win in any field both write.
  HMSendTo::save(options);
  options.action = fEditGroup->checkedId() < 0 ? 0 : fEditGroup->checkedId();
  options.bitDepth = fBitDepth->currentData().toInt();
  options.resolutionUnit = fResolutionUnit->currentData().toInt();
  bool ok = false;
  // Read from the text, not value(): a text that is no number stores 0, which the spin box itself
  // could never hold.
  const int resolution = fResolution->text().toInt(&ok);
  options.resolution = ok ? resolution : 0;
  options.fileFormat = EditInFormatOf(fFileFormat->currentData().toInt());
  options.colorProfile = fColorSpace->currentText();
  // Reached only after acceptance, so a box ticked before Cancel does not change the settings.
  if (HMSettings* settings = HMSettings::sharedInstance()) {
    settings->setShowDocEditOptions(!fDontAsk->isChecked());
    settings->setDocEditColorOptionsExpaned(fCopyOptionsButton->isChecked());
  }
}

bool HMSendToExternalAppDlg::run(const QList<_KTZRunInfoPhoto>& photos, const QString& name,
                                 HMDocEditOptions& options) {
  HMSendToExternalAppDlg dialog(HMUtils::mainHostWindow());
  return dialog.runDialog(photos, name, options);
}

// Loads the form, lets the user or the responder answer, and saves only on Accepted. Any other
// result returns false with the options unchanged, since load takes them as const. A responder
// sees the form already filled.
bool HMSendToExternalAppDlg::runDialog(const QList<_KTZRunInfoPhoto>& photos, const QString& name,
                                       HMDocEditOptions& options) {
  load(photos, name, options);
  const int result = ExternalAppResponder() ? ExternalAppResponder()(*this) : exec();
  if (result != QDialog::Accepted) return false;
  saveInto(options);
  return true;
}
