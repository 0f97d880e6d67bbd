// The effects regression tester's dialog.
#include "BRTestEffectsDialog.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include "HMSelfTestDialogParts.h"
#include "HMSelfTestRender.h"

// Builds the modal window that collects three paths and lets OK through only once all three are
// set. A choose button leads to its slot, the slot to a setter, and the setter stores the path,
// shows it in its text box and calls updateWidgetState, which enables OK from canAccept. Code that
// fills the dialog without the buttons goes through the same setters, so OK follows either way.
// The results path is the chosen folder joined with the file name, so setResultsFileName has to
// come before the output folder is chosen.
BRTestEffectsDialog::BRTestEffectsDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("BRTestEffectsDialog"));
  setWindowTitle(tr("Test Effects"));
  resize(1114, 207);
  setMinimumSize(800, 200);
  setMaximumHeight(500);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(layout->contentsMargins().left(), 12, layout->contentsMargins().right(),
                             layout->contentsMargins().bottom());
  // addFolderRow hands the buttons back through these pointers. They are needed only for the
  // connections below, while the text boxes are members because the setters write to them later.
  QPushButton* chooseControl = nullptr;
  QPushButton* chooseTest = nullptr;
  QPushButton* chooseOutput = nullptr;
  HMSelfTestDialogParts::addFolderRow(this, layout, QStringLiteral("mSourceFolderWidget"), tr("Control Folder:"),
                                      QStringLiteral("mControlFolderPathTextbox"),
                                      QStringLiteral("mChooseControlPathButton"), &fControlText, &chooseControl);
  HMSelfTestDialogParts::addFolderRow(this, layout, QStringLiteral("mSourceFolderWidget_2"), tr("Test Folder:"),
                                      QStringLiteral("mTestFolderPathTextbox"), QStringLiteral("mChooseTestPathButton"),
                                      &fTestText, &chooseTest);
  HMSelfTestDialogParts::addFolderRow(this, layout, QStringLiteral("mOutputFolderWidget"), tr("Output Folder:"),
                                      QStringLiteral("mOutputFolderPathTextbox"),
                                      QStringLiteral("mChooseOutputPathButton"), &fOutputText, &chooseOutput);
  fButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
  fButtons->setObjectName(QStringLiteral("buttonBox"));
  fButtons->button(QDialogButtonBox::Ok)->setText(tr("Test Effects"));
  layout->addWidget(fButtons);
  // OK goes to onOK and not straight to accept, so the paths are checked again at the moment of
  // closing.
  connect(fButtons, &QDialogButtonBox::accepted, this, &BRTestEffectsDialog::onOK);
  connect(fButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(chooseControl, &QPushButton::clicked, this, &BRTestEffectsDialog::onChooseControlPathClicked);
  connect(chooseTest, &QPushButton::clicked, this, &BRTestEffectsDialog::onChooseTestPathClicked);
  connect(chooseOutput, &QPushButton::clicked, this, &BRTestEffectsDialog::onChooseResultsPathClicked);
  HMSelfTestDialogParts::traceDialog(this);
  HMSelfTestDialogParts::traceField(fButtons->button(QDialogButtonBox::Ok), QStringLiteral("run"));
  updateWidgetState();
}

// Blocks until the dialog closes. Cancel and the title bar's close button both give false, and the
// paths can still be read afterwards.
bool BRTestEffectsDialog::run() { return exec() == QDialog::Accepted; }

void BRTestEffectsDialog::setControlFolderPath(const QString& path) {
  fControlFolder = path;
  HMSelfTestDialogParts::showPath(fControlText, path);
  updateWidgetState();
}

void BRTestEffectsDialog::setTestFolderPath(const QString& path) {
  fTestFolder = path;
  HMSelfTestDialogParts::showPath(fTestText, path);
  updateWidgetState();
}

void BRTestEffectsDialog::setResultsFolderPath(const QString& path) {
  fResultsPath = path;
  HMSelfTestDialogParts::showPath(fOutputText, path);
  updateWidgetState();
}

// Tests only that the three strings are filled; whether they name real folders is not looked at
// here.
bool BRTestEffectsDialog::canAccept() const {
  return !fControlFolder.isEmpty() && !fTestFolder.isEmpty() && !fResultsPath.isEmpty();
}

void BRTestEffectsDialog::onChooseControlPathClicked() {
  const QString folder = HMSelfTestRender::chooseFolder(this, tr("Choose the path to the control photos"));
  // An empty answer keeps the earlier choice. cleanPath makes "/a/../b/" into "/b".
  if (!folder.isEmpty()) setControlFolderPath(QDir::cleanPath(folder));
  updateWidgetState();
}

void BRTestEffectsDialog::onChooseTestPathClicked() {
  const QString folder = HMSelfTestRender::chooseFolder(this, tr("Choose the path to the photos to test"));
  if (!folder.isEmpty()) setTestFolderPath(QDir::cleanPath(folder));
  updateWidgetState();
}

void BRTestEffectsDialog::onChooseResultsPathClicked() {
  const QString folder = HMSelfTestRender::chooseResultsFolder(this, tr("Choose the test results directory"));
  // With the name "x.csv" the folder "/out" is stored as "/out/x.csv"; without a name the folder
  // alone is stored.
  if (!folder.isEmpty())
    setResultsFolderPath(fResultsFileName.isEmpty() ? QDir::cleanPath(folder)
                                                    : QDir(folder).filePath(fResultsFileName));
  updateWidgetState();
}

void BRTestEffectsDialog::onOK() {
  if (canAccept()) accept();
}

void BRTestEffectsDialog::updateWidgetState() {
  // The null test covers a call made before the constructor has created the button box.
  if (fButtons) fButtons->button(QDialogButtonBox::Ok)->setEnabled(canAccept());
}
