// The printer pane: Printer or File, the printer list of this run, the paper, the orientation and
// the copies.
#include "QVPrintPanePrinter.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSpinBox>

#include <algorithm>

#include "HMHostConfig.h"
#include "HMSoftProof.h"
#include "HMUtils.h"
#include "QVPrintController.h"
#include "ZarvoMessageBox.h"

namespace {

// The sizes a PDF is offered in: the common photo and office papers.
QList<QPageSize> PrinterPaneFilePapers() {
  // Handed out for a PDF, and also for a printer that lists no paper of its own. The last three
  // sizes are given in inches with a name of their own, and that name is what the paper list
  // shows.
  return {QPageSize(QPageSize::A4),
          QPageSize(QPageSize::Letter),
          QPageSize(QPageSize::Legal),
          QPageSize(QPageSize::A3),
          QPageSize(QPageSize::A5),
          QPageSize(QPageSize::Tabloid),
          QPageSize(QSizeF(4, 6), QPageSize::Inch, QStringLiteral("4 x 6 in")),
          QPageSize(QSizeF(5, 7), QPageSize::Inch, QStringLiteral("5 x 7 in")),
          QPageSize(QSizeF(8, 10), QPageSize::Inch, QStringLiteral("8 x 10 in"))};
}

// Checkable on its own: that one choice releases the other comes from the QButtonGroup the
// constructor puts the pair into.
QPushButton* PrinterPaneToggle(const QString& text, const char* name, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(QLatin1String(name));
  button->setCheckable(true);
  return button;
}

}  // namespace

// Builds the controls once, connects them, then lets updateUI() fill in the values. The profile
// list is built here alone; updateUI() just selects in it, while papers and resolutions are
// refilled each time. The printer list is the pane's own copy and does not change afterwards.
QVPrintPanePrinter::QVPrintPanePrinter(QVPrintController* controller, const QList<QVPrinterInfoEntry>& printers,
                                       QWidget* parent)
    : QWidget(parent), fController(controller), fPrinters(printers) {
  setObjectName(QStringLiteral("printerPane"));
  setWindowTitle(tr("Printer"));
  // A chosen button shows as chosen.
  setStyleSheet(QStringLiteral("QPushButton:checked { background-color: #3d6fb4; color: white; }"));
  auto* form = new QFormLayout(this);
  form->setContentsMargins(8, 6, 8, 8);

  auto* destination = new QHBoxLayout();
  fPrinterButton = PrinterPaneToggle(tr("Printer"), "printPrinterButton", this);
  fFileButton = PrinterPaneToggle(tr("File"), "printFileButton", this);
  auto* destinations = new QButtonGroup(this);
  destinations->setExclusive(true);
  destinations->addButton(fPrinterButton);
  destinations->addButton(fFileButton);
  destination->addWidget(fPrinterButton);
  destination->addWidget(fFileButton);
  destination->addStretch(1);
  form->addRow(tr("Print To:"), destination);

  fPrinterCombo = new QComboBox(this);
  fPrinterCombo->setObjectName(QStringLiteral("printerCombo"));
  // Rows follow the order of fPrinters, as onPrinter() uses the row as an index into that list.
  // The row's data holds the printer's name, which updateUI() looks for, since the text shown may
  // be the description instead.
  for (const QVPrinterInfoEntry& printer : fPrinters)
    fPrinterCombo->addItem(printer.description.isEmpty() ? printer.name : printer.description, printer.name);
  form->addRow(tr("Printer:"), fPrinterCombo);

  fPaperCombo = new QComboBox(this);
  fPaperCombo->setObjectName(QStringLiteral("paperCombo"));
  form->addRow(tr("Paper:"), fPaperCombo);

  auto* orientation = new QHBoxLayout();
  fPortraitButton = PrinterPaneToggle(tr("Portrait"), "portraitButton", this);
  fLandscapeButton = PrinterPaneToggle(tr("Landscape"), "landscapeButton", this);
  auto* orientations = new QButtonGroup(this);
  orientations->addButton(fPortraitButton);
  orientations->addButton(fLandscapeButton);
  orientation->addWidget(fPortraitButton);
  orientation->addWidget(fLandscapeButton);
  orientation->addStretch(1);
  form->addRow(tr("Orientation:"), orientation);

  fCopies = new QSpinBox(this);
  fCopies->setObjectName(QStringLiteral("copiesSpinBox"));
  fCopies->setRange(1, 999);
  form->addRow(tr("Copies:"), fCopies);

  fResolution = new QComboBox(this);
  fResolution->setObjectName(QStringLiteral("resolutionCombo"));
  form->addRow(tr("Resolution:"), fResolution);
  fColor = new QComboBox(this);
  fColor->setObjectName(QStringLiteral("colorProfileCombo"));
  // The entry without a profile has to stay at row 0, where updateUI() falls back when the
  // controller's profile is not in the list.
  fColor->addItem(tr("Printer Managed Color"), QString());
  for (const QString& name : sPrinterProfilesForTesting ? sPrinterProfilesForTesting() : HMSoftProof::printerProfileNames())
    fColor->addItem(name, name);
  // A profile from a file, as the other colour lists take one in.
  fColor->insertSeparator(fColor->count());
  // Must stay the last row, as onColor() knows it by its position and not by its data. With two
  // profiles the rows are 0 for the printer's own, 1 and 2 for the profiles, 3 for the separator
  // and 4 for the import.
  fColor->addItem(HMUtils::kImportColorProfileMenuItemText.isEmpty() ? tr("Import Color Profile...")
                                                                      : HMUtils::kImportColorProfileMenuItemText);
  form->addRow(tr("Color:"), fColor);
  fIntent = new QComboBox(this);
  fIntent->setObjectName(QStringLiteral("intentCombo"));
  fIntent->addItem(tr("Perceptual"), int(kQVPrintIntentPerceptual));
  fIntent->addItem(tr("Relative Colorimetric"), int(kQVPrintIntentRelativeColorimetric));
  form->addRow(tr("Intent:"), fIntent);
  // QComboBox::activated comes from a choice by the user and not from setCurrentIndex(), so
  // refilling the list does not write a resolution back.
  connect(fResolution, &QComboBox::activated, this, [this](int index) {
    if (fFilling) return;
    fController->setResolution(fResolution->itemData(index).toInt());
    emit changed();
  });
  connect(fColor, &QComboBox::activated, this, &QVPrintPanePrinter::onColor);
  // The intent goes to the controller without changed(), as it does not move anything on the page.
  connect(fIntent, &QComboBox::activated, this, [this](int index) {
    if (!fFilling) fController->setPrintIntent(QVPrintIntent(fIntent->itemData(index).toInt()));
  });

  connect(fPrinterButton, &QPushButton::clicked, this, [this] { onDestination(false); });
  connect(fFileButton, &QPushButton::clicked, this, [this] { onDestination(true); });
  connect(fPrinterCombo, &QComboBox::activated, this, &QVPrintPanePrinter::onPrinter);
  connect(fPaperCombo, &QComboBox::activated, this, &QVPrintPanePrinter::onPaper);
  // clicked() is not sent by setChecked(), so updateUI() can set both orientation buttons without
  // coming through here; no fFilling test is needed.
  connect(fPortraitButton, &QPushButton::clicked, this, [this] {
    fController->setPortaitOrientation(true);
    emit changed();
  });
  connect(fLandscapeButton, &QPushButton::clicked, this, [this] {
    fController->setPortaitOrientation(false);
    emit changed();
  });
  // valueChanged() is also sent when updateUI() sets the value, hence the fFilling test. The count
  // is stored in the controller's QPrinter itself, so without a printer it is not kept.
  connect(fCopies, &QSpinBox::valueChanged, this, [this](int copies) {
    if (!fFilling && fController->printer()) fController->printer()->setCopyCount(copies);
  });

  // Without a printer a PDF can still be made: File is chosen and the printer list stays empty.
  setPrintsToFile(fPrinters.isEmpty());
  // Has to follow the choice of destination, as papers() and resolutions() ask printsToFile()
  // which list to give.
  updateUI();
}

// The File button's checked state is the one record of the destination; there is no member beside
// it.
bool QVPrintPanePrinter::printsToFile() const { return fFileButton->isChecked(); }

// Sets the buttons and what they enable, nothing more: the paper and resolution lists are not
// refilled and changed() is not sent. onDestination() does both after calling it.
void QVPrintPanePrinter::setPrintsToFile(bool toFile) {
  fFileButton->setChecked(toFile);
  fPrinterButton->setChecked(!toFile);
  fPrinterCombo->setEnabled(!toFile && !fPrinters.isEmpty());
  fCopies->setEnabled(!toFile);
}

void QVPrintPanePrinter::onDestination(bool toFile) {
  if (!toFile && fPrinters.isEmpty()) {
    // The click has already checked the Printer button, so File is checked again before the
    // message appears. Nothing else changed, so the lists stay and no signal is sent.
    setPrintsToFile(true);
    ZarvoMessageBox::warning(window(), tr("Print"), tr("No printers found."));
    return;
  }
  setPrintsToFile(toFile);
  fillPapers();
  // fillPapers() clears fFilling when it ends, so the flag is set anew for the resolutions. It is
  // a plain bool and does not count nested use.
  fFilling = true;
  fillResolutions();
  fFilling = false;
  emit changed();
}

// The controller gets the new printer first; updateUI() then reads copies, resolutions and papers
// back for that printer, and changed() goes out once the pane is consistent.
void QVPrintPanePrinter::onPrinter(int index) {
  if (index < 0 || index >= int(fPrinters.size())) return;
  fController->setPrinterName(fPrinters[index].name);
  updateUI();
  emit changed();
}

// Asks the system for the printer's sizes at each call. fillPapers() stores positions in this list
// and onPaper() looks them up in a fresh one, so both rely on the same order.
QList<QPageSize> QVPrintPanePrinter::papers() const {
  if (!printsToFile() && fController->printer()) {
    const QList<QPageSize> listed = QPrinterInfo::printerInfo(fController->printerName()).supportedPageSizes();
    if (!listed.isEmpty()) return listed;
  }
  return PrinterPaneFilePapers();
}

// Each row carries its position in papers() as data. Papers are compared by size, not by name, and
// the first of several equal ones is selected. If the list is A4 and Letter while the controller
// has A5, A5 becomes a third row with -1 as data.
void QVPrintPanePrinter::fillPapers() {
  fFilling = true;
  fPaperCombo->clear();
  const QPageSize current = fController->pageSize();
  int chosen = -1;
  const QList<QPageSize> sizes = papers();
  for (int i = 0; i < int(sizes.size()); ++i) {
    fPaperCombo->addItem(sizes[i].name(), i);
    if (chosen < 0 && sizes[i].isEquivalentTo(current)) chosen = i;
  }
  // A paper of the stored setup that this list lacks stays offered, as it is what is in use.
  if (chosen < 0 && current.isValid()) {
    fPaperCombo->addItem(current.name(), -1);
    chosen = fPaperCombo->count() - 1;
  }
  // With no valid page size in the controller chosen is still -1, which leaves the combo box
  // without a selection.
  fPaperCombo->setCurrentIndex(chosen);
  fFilling = false;
}

void QVPrintPanePrinter::onPaper(int index) {
  if (fFilling) return;
  const int at = fPaperCombo->itemData(index).toInt();
  const QList<QPageSize> sizes = papers();
  // The row's data counts, not the row itself: the additional paper fillPapers() may append
  // carries -1, which is no position in papers().
  if (at < 0 || at >= int(sizes.size())) return;
  fController->setPageSize(sizes[at]);
  emit changed();
}

// A printer's list is the common values joined with its own. One that reports 300 and 600 gives
// 72, 100, 150, 240, 250, 300, 360, 600, with 300 listed once.
QList<int> QVPrintPanePrinter::resolutions() const {
  QList<int> offered{72, 100, 150, 240, 250, 300, 360};
  if (printsToFile()) {
    offered << 600 << 1200;
  } else {
    for (const QVPrinterInfoEntry& printer : fPrinters)
      if (printer.name == fController->printerName()) offered += printer.resolutions;
  }
  // std::unique removes equal neighbours only, so the list must be sorted first.
  std::sort(offered.begin(), offered.end());
  offered.erase(std::unique(offered.begin(), offered.end()), offered.end());
  return offered;
}

// Leaves fFilling alone; the callers set it around the call. A wanted value that is not offered,
// say 720, is appended after the sorted ones, and with a value of 0 or less nothing is selected.
void QVPrintPanePrinter::fillResolutions() {
  fResolution->clear();
  const int wanted = fController->resolution();
  int chosen = -1;
  const QList<int> offered = resolutions();
  for (int dpi : offered) {
    fResolution->addItem(tr("%1 ppi").arg(dpi), dpi);
    if (dpi == wanted) chosen = fResolution->count() - 1;
  }
  // The stored wish stays shown when this printer does not list it.
  if (chosen < 0 && wanted > 0) {
    fResolution->addItem(tr("%1 ppi").arg(wanted), wanted);
    chosen = fResolution->count() - 1;
  }
  fResolution->setCurrentIndex(chosen);
}

void QVPrintPanePrinter::onColor(int index) {
  if (fFilling) return;
  // Read before the import runs, which is told the profile in use so far.
  const QString previous = fController->printColorProfile();
  if (index == fColor->count() - 1) {
    // Import...: the profile taken in is chosen; a cancel or a failure keeps the one in use.
    HMUtils::checkForColorProfileImport(window(), fColor, fColor->itemText(index), previous);
    // The import works on the combo box itself, so its result is read from the current row. No
    // row, or still the import row, means no profile was taken in, and updateUI() selects the
    // controller's profile again.
    const int chosen = fColor->currentIndex();
    if (chosen < 0 || chosen == fColor->count() - 1) {
      updateUI();
      return;
    }
    index = chosen;
  }
  const QString name = fColor->itemData(index).toString();
  fController->setPrintColorProfile(name);
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(
        QStringLiteral("print: color profile %1").arg(name.isEmpty() ? QStringLiteral("printer managed") : name));
  // The intent list is enabled or disabled by the profile just set, so the controls are read back
  // before changed() is sent.
  updateUI();
  emit changed();
}

// Copies the controller's state into the controls and sends no changed(), so handlers can call it
// before they send their own. The destination buttons are not touched, as the controller is not
// asked for them.
void QVPrintPanePrinter::updateUI() {
  fFilling = true;
  const QString name = fController->printerName();
  for (int i = 0; i < fPrinterCombo->count(); ++i)
    if (fPrinterCombo->itemData(i).toString() == name) fPrinterCombo->setCurrentIndex(i);
  const bool portrait = fController->portraitOrientation();
  fPortraitButton->setChecked(portrait);
  fLandscapeButton->setChecked(!portrait);
  // Without a printer the spin box keeps its value. A count below 1 is shown as 1, the lowest
  // value of the box.
  if (QPrinter* printer = fController->printer()) fCopies->setValue(std::max(1, printer->copyCount()));
  fillResolutions();
  const int profile = fColor->findData(fController->printColorProfile());
  fColor->setCurrentIndex(profile >= 0 ? profile : 0);
  // The printer matches colour itself: there is no intent to choose.
  fIntent->setCurrentIndex(fIntent->findData(int(fController->printIntent())));
  fIntent->setEnabled(!fController->printerManagedColor());
  fFilling = false;
  // Called after the flag is cleared because it sets and clears fFilling itself; called earlier,
  // it would end the protection for the controls that follow.
  fillPapers();
}
