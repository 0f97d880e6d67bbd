// The batch-save dialog's fields and folder choosers.
#include "QVBatchSaveDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// Builds the form of a batch run, with accessors that read and write the widgets directly, so no
// second copy of the values can drift from what the user sees. The rows of the type list are tied
// to this table by position alone: the names added in the constructor must keep its order and
// number, since setFileType and fileType translate through it. Run and Cancel only close the
// dialog with accept or reject; the folders are not checked here.
constexpr QVImageFormatType kTypes[] = {kQVImageFormatPSD, kQVImageFormatJPEG, kQVImageFormatTIFF, kQVImageFormatPNG};
}  // namespace

QVBatchSaveDlg::QVBatchSaveDlg(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("QVBatchSaveDlg"));
  setWindowTitle(tr("Portrait Batch"));
  auto* form = new QFormLayout();
  // field refers to the member itself, so each call fills in fSource or fDestination.
  auto folderRow = [this, form](const QString& label, const QString& name, QLineEdit*& field, const QString& title) {
    field = new QLineEdit(this);
    field->setObjectName(name);
    field->setMinimumWidth(320);
    auto* choose = new QPushButton(tr("Choose..."), this);
    // Push buttons in a QDialog are auto-default; without this, Enter could open the folder
    // chooser instead of pressing Run.
    choose->setAutoDefault(false);
    QLineEdit* target = field;
    connect(choose, &QPushButton::clicked, this, [this, target, title] { chooseFolder(target, title); });
    auto* row = new QHBoxLayout();
    row->addWidget(field, 1);
    row->addWidget(choose);
    form->addRow(label, row);
  };
  folderRow(tr("Photos in:"), QStringLiteral("whichPhotosPath"), fSource, tr("Choose Source Folder for Portrait photos"));
  fSubfolders = new QCheckBox(tr("Include Subfolders"), this);
  fSubfolders->setObjectName(QStringLiteral("includeSubfolders"));
  form->addRow(QString(), fSubfolders);
  folderRow(tr("Save in:"), QStringLiteral("saveLocationPath"), fDestination,
            tr("Choose Destination Folder for Portrait photos"));
  fType = new QComboBox(this);
  fType->setObjectName(QStringLiteral("fileType"));
  // Row 1, "*.jpg", stands for kTypes[1], the JPEG type.
  for (const char* name : {"*.psd", "*.jpg", "*.tif", "*.png"}) fType->addItem(QLatin1String(name));
  form->addRow(tr("Save As:"), fType);
  fQuality = new QSpinBox(this);
  fQuality->setObjectName(QStringLiteral("jpegQuality"));
  fQuality->setRange(1, 100);
  fQuality->setValue(80);
  form->addRow(tr("JPEG Quality:"), fQuality);
  // Connected only now: adding the first name moves the index from -1 to 0 and emits this signal,
  // when fQuality was still null. The direct call below therefore sets the first state: row 0 is
  // PSD, so the quality is disabled.
  connect(fType, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { updateQualityEnabled(); });
  updateQualityEnabled();

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText(tr("Run"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);
}

void QVBatchSaveDlg::chooseFolder(QLineEdit* field, const QString& title) {
  const QString chosen = QFileDialog::getExistingDirectory(
      this, title, field->text(), QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog | QFileDialog::DontResolveSymlinks);
  // A cancelled chooser returns an empty string, and the field keeps its text.
  if (!chosen.isEmpty()) field->setText(chosen);
}

void QVBatchSaveDlg::updateQualityEnabled() { fQuality->setEnabled(fileType() == kQVImageFormatJPEG); }

void QVBatchSaveDlg::setWhichPhotosPath(const QString& path) { fSource->setText(path); }
// Trimmed on reading only; the field goes on showing the blanks that were typed.
QString QVBatchSaveDlg::whichPhotosPath() const { return fSource->text().trimmed(); }
void QVBatchSaveDlg::setIncludeSubfolders(bool include) { fSubfolders->setChecked(include); }
bool QVBatchSaveDlg::includeSubfolders() const { return fSubfolders->isChecked(); }
void QVBatchSaveDlg::setSaveLocationPath(const QString& path) { fDestination->setText(path); }
QString QVBatchSaveDlg::saveLocationPath() const { return fDestination->text().trimmed(); }

void QVBatchSaveDlg::setFileType(QVImageFormatType type) {
  int index = 0;
  for (int i = 0; i < 4; ++i)
    if (kTypes[i] == type) index = i;
  // A changed row emits the signal that updates the quality field: row 1 enables it, the other
  // rows disable it.
  fType->setCurrentIndex(index);
}

QVImageFormatType QVBatchSaveDlg::fileType() const {
  const int index = fType->currentIndex();
  // The index is -1 when no row is selected; that reads as PSD.
  return index >= 0 && index < 4 ? kTypes[index] : kQVImageFormatPSD;
}

// The same limits as the spin box: 0 becomes 1 and 250 becomes 100.
void QVBatchSaveDlg::setJpegQuality(int quality) { fQuality->setValue(std::clamp(quality, 1, 100)); }
// Returns the number even while the field is disabled, so it matters only when fileType() is JPEG.
int QVBatchSaveDlg::jpegQuality() const { return fQuality->value(); }
