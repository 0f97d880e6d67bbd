// The effects regression tester's dialog: the folder of control photos, the folder of photos to
// test and the folder of the results file; nothing is remembered between runs.
#pragma once

#include <QDialog>
#include <QString>

class QDialogButtonBox;
class QTextEdit;

class BRTestEffectsDialog : public QDialog {
  Q_OBJECT

 public:
  explicit BRTestEffectsDialog(QWidget* parent = nullptr);

  // Runs the dialog modally: true when "Test Effects" was pressed.
  bool run();

  void setControlFolderPath(const QString& path);
  void setTestFolderPath(const QString& path);
  void setResultsFolderPath(const QString& path);
  QString controlFolderPath() const { return fControlFolder; }
  QString testFolderPath() const { return fTestFolder; }
  // The chosen output folder with the results file name.
  QString resultsPath() const { return fResultsPath; }
  // "QVEffectsTest.<date>.csv", set by the tester before the dialog runs.
  void setResultsFileName(const QString& name) { fResultsFileName = name; }
  bool canAccept() const;

 public slots:
  void onChooseControlPathClicked();
  void onChooseTestPathClicked();
  void onChooseResultsPathClicked();
  void onOK();
  void updateWidgetState();

 private:
  QString fControlFolder, fTestFolder, fResultsPath, fResultsFileName;
  QTextEdit* fControlText = nullptr;
  QTextEdit* fTestText = nullptr;
  QTextEdit* fOutputText = nullptr;
  QDialogButtonBox* fButtons = nullptr;
};
