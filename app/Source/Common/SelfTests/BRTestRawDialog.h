// The raw regression tester's dialog: the folder tree of raw photos, the folder of the results
// file and the run's options; nothing is remembered between runs.
#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QDialogButtonBox;
class QTextEdit;

class BRTestRawDialog : public QDialog {
  Q_OBJECT

 public:
  explicit BRTestRawDialog(QWidget* parent = nullptr);

  // Runs the dialog modally: true when "Run Tests" was pressed.
  bool run();

  void setSourceFolderPath(const QString& path);
  void setResultsFolderPath(const QString& path);
  QString sourceFolderPath() const { return fSourceFolder; }
  // The chosen output folder with the results file name.
  QString resultsPath() const { return fResultsPath; }
  // The results file name the tester made ("rawtest_<date>.csv"), set before the dialog runs.
  void setResultsFileName(const QString& name) { fResultsFileName = name; }
  QString resultsFileName() const { return fResultsFileName; }
  bool getDiscoverWorkFirst() const;
  bool getDoImageCompare() const;
  bool canAccept() const;

 public slots:
  void onChooseSourcePathClicked();
  void onChooseResultsPathClicked();
  void onOK();
  void updateWidgetState();

 private:
  QString fSourceFolder;
  QString fResultsPath;
  QString fResultsFileName;
  QTextEdit* fSourceText = nullptr;
  QTextEdit* fOutputText = nullptr;
  QCheckBox* fDiscover = nullptr;
  QCheckBox* fCompareImages = nullptr;
  QDialogButtonBox* fButtons = nullptr;
};
