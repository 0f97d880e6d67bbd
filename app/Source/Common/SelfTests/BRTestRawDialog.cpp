// The raw regression tester's dialog.
#include "BRTestRawDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include "HMSelfTestDialogParts.h"
#include "HMSelfTestRender.h"

// Collects the source folder, the output path and two options for a raw test run, and keeps Run
// Tests disabled until both paths are set. A choose button runs its slot, which calls a setter;
// the setter stores the path, shows it and has updateWidgetState ask canAccept again. The options
// are held only by their check boxes, so getDiscoverWorkFirst and getDoImageCompare read the
// widgets and need the dialog to be alive. As the output path includes the file name,
// setResultsFileName has to be called before the folder is chosen.
BRTestRawDialog::BRTestRawDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("BRTestRawDialog"));
  setWindowTitle(tr("Test Raw Photos"));
  resize(1095, 398);
  setMaximumHeight(500);
  auto* layout = new QVBoxLayout(this);
  // Filled by addFolderRow and used only for the connections at the end, so they need not be
  // members.
  QPushButton* chooseSource = nullptr;
  QPushButton* chooseOutput = nullptr;
  HMSelfTestDialogParts::addFolderRow(this, layout, QStringLiteral("mSourceFolderWidget"), tr("Source Folder:"),
                                      QStringLiteral("mSourceFolderPathTextbox"), QStringLiteral("mChooseSourceButton"),
                                      &fSourceText, &chooseSource);
  HMSelfTestDialogParts::addFolderRow(this, layout, QStringLiteral("mOutputFolderWidget"), tr("Output Folder:"),
                                      QStringLiteral("mOutputFolderPathTextbox"), QStringLiteral("mChooseOutputButton"),
                                      &fOutputText, &chooseOutput);
  // Starts unchecked, which agrees with discoverWorkFirst being false by default in the run's
  // parameters.
  fDiscover = new QCheckBox(tr("Discover Work First"), this);
  fDiscover->setObjectName(QStringLiteral("mDiscoverWorkFirst"));
  layout->addWidget(fDiscover);

  // Comparing with an earlier run's results is not offered in this version: shown, switched off.
  auto* previous = new QGroupBox(tr("Compare With Previous Results"), this);
  previous->setObjectName(QStringLiteral("mCompareWithPreviousGroupbox"));
  auto* previousLayout = new QVBoxLayout(previous);
  // These stay local and get no connections, because the group they sit in is disabled.
  QTextEdit* previousText = nullptr;
  QPushButton* choosePrevious = nullptr;
  HMSelfTestDialogParts::addFolderRow(previous, previousLayout, QStringLiteral("mPreviousResultsWidget"),
                                      tr("Previous Results Folder:"), QStringLiteral("mPreviousResultsPathTextbox"),
                                      QStringLiteral("mChoosePreviousResultsButton"), &previousText, &choosePrevious);
  auto* compareResults = new QCheckBox(tr("Compare Results"), previous);
  compareResults->setObjectName(QStringLiteral("mCompareResultsCheckbox"));
  previousLayout->addWidget(compareResults);
  // Disabling the group box disables the widgets inside it as well, so the row and the check box
  // need no calls of their own.
  previous->setEnabled(false);
  layout->addWidget(previous);

  auto* other = new QGroupBox(tr("Other Tests"), this);
  other->setObjectName(QStringLiteral("mOtherTestsGroupbox"));
  auto* otherLayout = new QVBoxLayout(other);
  auto* lensRow = new QWidget(other);
  lensRow->setObjectName(QStringLiteral("compareWidget_3"));
  auto* lensLayout = new QHBoxLayout(lensRow);
  lensLayout->setContentsMargins(0, 0, 0, 0);
  auto* lens = new QCheckBox(tr("Lens Correction"), lensRow);
  lens->setObjectName(QStringLiteral("mLensCorrectionCheckbox"));
  lensLayout->addWidget(lens);
  // Only this row is disabled, not the whole group, because Compare Images below sits in the same
  // group and has to stay usable.
  lensRow->setEnabled(false);
  otherLayout->addWidget(lensRow);
  auto* compareRow = new QWidget(other);
  compareRow->setObjectName(QStringLiteral("compareWidget_4"));
  auto* compareLayout = new QHBoxLayout(compareRow);
  compareLayout->setContentsMargins(0, 0, 0, 0);
  fCompareImages = new QCheckBox(tr("Compare Images"), compareRow);
  fCompareImages->setObjectName(QStringLiteral("mCompareImagesCheckbox"));
  // Comparing is on unless the user switches it off, the same default as compareImages in the
  // run's parameters.
  fCompareImages->setChecked(true);
  compareLayout->addWidget(fCompareImages);
  otherLayout->addWidget(compareRow);
  layout->addWidget(other);

  fButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
  fButtons->setObjectName(QStringLiteral("buttonBox"));
  fButtons->button(QDialogButtonBox::Ok)->setText(tr("Run Tests"));
  layout->addWidget(fButtons);
  // Goes through onOK and not directly to accept, so that the paths are tested once more on
  // closing.
  connect(fButtons, &QDialogButtonBox::accepted, this, &BRTestRawDialog::onOK);
  connect(fButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(chooseSource, &QPushButton::clicked, this, &BRTestRawDialog::onChooseSourcePathClicked);
  connect(chooseOutput, &QPushButton::clicked, this, &BRTestRawDialog::onChooseResultsPathClicked);
  HMSelfTestDialogParts::traceDialog(this);
  HMSelfTestDialogParts::traceField(fButtons->button(QDialogButtonBox::Ok), QStringLiteral("run"));
  // Both paths are still empty here, so this leaves Run Tests disabled when the dialog first
  // appears.
  updateWidgetState();
}

// exec returns only after the dialog is closed; whatever closes it other than accept gives false.
bool BRTestRawDialog::run() { return exec() == QDialog::Accepted; }

void BRTestRawDialog::setSourceFolderPath(const QString& path) {
  fSourceFolder = path;
  HMSelfTestDialogParts::showPath(fSourceText, path);
  updateWidgetState();
}

void BRTestRawDialog::setResultsFolderPath(const QString& path) {
  // Expected to hold folder and file name together, since the tester later splits it into the two.
  // A path set from code should therefore include the name.
  fResultsPath = path;
  HMSelfTestDialogParts::showPath(fOutputText, path);
  updateWidgetState();
}

bool BRTestRawDialog::getDiscoverWorkFirst() const { return fDiscover->isChecked(); }
bool BRTestRawDialog::getDoImageCompare() const { return fCompareImages->isChecked(); }
// A path counts as given when it is not empty; that the source is a real folder is checked later,
// at the start of the run.
bool BRTestRawDialog::canAccept() const { return !fSourceFolder.isEmpty() && !fResultsPath.isEmpty(); }

void BRTestRawDialog::onChooseSourcePathClicked() {
  const QString folder = HMSelfTestRender::chooseFolder(this, tr("Choose the source path of raw photos"));
  // Backing out of the chooser gives an empty string, and the folder chosen before is kept.
  if (!folder.isEmpty()) setSourceFolderPath(QDir::cleanPath(folder));
  updateWidgetState();
}

void BRTestRawDialog::onChooseResultsPathClicked() {
  const QString folder = HMSelfTestRender::chooseResultsFolder(this, tr("Choose the test results directory"));
  // For the folder "/out" and the name "r.csv" the stored path is "/out/r.csv". With no name set,
  // the cleaned folder is stored by itself.
  if (!folder.isEmpty())
    setResultsFolderPath(fResultsFileName.isEmpty() ? QDir::cleanPath(folder)
                                                    : QDir(folder).filePath(fResultsFileName));
  updateWidgetState();
}

void BRTestRawDialog::onOK() {
  // With a path missing, the press does nothing and the dialog stays open.
  if (canAccept()) accept();
}

void BRTestRawDialog::updateWidgetState() {
  // Called from both setters, so the button changes as soon as the second path arrives, in
  // whichever order they are set.
  if (fButtons) fButtons->button(QDialogButtonBox::Ok)->setEnabled(canAccept());
}
