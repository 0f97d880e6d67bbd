// The export dialog's "Destination" pane: where the files go (the photo's folder, a chosen folder
// with the five recent ones, the desktop, or asked at export), a subfolder and generated ones,
// what happens to a file of the same name, the finish actions (show the files, a ZIP archive,
// open in an application, a script) and the estimated space the export needs.
#pragma once

#include <functional>

#include "HMExportPane.h"
#include "QVQtPath.h"

class HMRenameWidget;
class QLabel;
class ZarvoButton;
class ZarvoCheckBox;
class ZarvoComboBox;
class ZarvoDisclosureButton;
class ZarvoLabel;
class ZarvoLineEdit;

class HMExportLocationPane : public HMExportPane {
  Q_OBJECT

 public:
  // The fixed entries of the destination list, by their place.
  static constexpr int kFixedDestinations = 4;
  static constexpr int kRecentFolders = 5;
  // The role of an application entry's display name.
  static constexpr int kEditorNameRole = Qt::UserRole + 600;
  // The last entry of the application list: another program, chosen by the user.
  static QString sendToText();

  HMExportLocationPane(QWidget* parent, HMExportDlg2* dialog);
  ~HMExportLocationPane() override;

  QWidget* createHeader() override;
  void fillParams(HMExportParams2* params) override;
  void getParams(HMExportParams2* params) override;
  bool canExport() override;

  // The dialog's estimate of the space needed, shown as it comes.
  void setSizeEstimateLabel(const QString& text);
  // The destination the list shows (a recent folder is "Other Folder").
  int destination() const;
  const QVQtPath& chosenFolder() const { return fFolder; }
  // Takes a folder as "Choose..." does after the folder dialog: refused (false, with its
  // message) when it cannot be written; else it is shown and goes first among the recent ones.
  bool takeChosenFolder(const QString& folder);
  // The folder dialog's answer for tests (empty: cancelled); the real dialog without one.
  static void setFolderChooserForTesting(std::function<QString()> chooser);

  ZarvoComboBox* destinationBox() const { return fDestination; }
  ZarvoButton* chooseButton() const { return fChoose; }
  ZarvoLabel* pathLabel() const { return fPathLabel; }
  ZarvoCheckBox* subfolderBox() const { return fSubfolderBox; }
  ZarvoLineEdit* subfolderName() const { return fSubfolderName; }
  QLabel* subfolderWarning() const { return fSubfolderWarning; }
  ZarvoComboBox* existingFilesBox() const { return fExisting; }
  ZarvoCheckBox* showFilesBox() const { return fShowFiles; }
  ZarvoCheckBox* zipBox() const { return fZip; }
  ZarvoCheckBox* openInAppBox() const { return fOpenInApp; }
  ZarvoComboBox* applicationBox() const { return fApplication; }
  ZarvoDisclosureButton* disclosureButton() const { return fDisclosure; }
  ZarvoCheckBox* generateSubfoldersBox() const { return fGenerate; }
  QWidget* renameWidgetHolder() const { return fRenameHolder; }
  HMRenameWidget* subfolderEditor() const { return fSubfolderEditor; }
  ZarvoCheckBox* scriptBox() const { return fScript; }
  ZarvoLineEdit* scriptLine() const { return fScriptLine; }
  QLabel* estimateLabel() const { return fEstimate; }

 public slots:
  void onReset();
  void onChooseClicked();

 private slots:
  void onDestinationChanged(int index);
  void onExternalEditorChanged(int index);

 private:
  void populateExportPaths();
  void setSaveComboAndBlockSignals(int destination);
  void setSaveToDestination(int destination, bool fromRecent);
  void setPath(const QVQtPath& folder);
  void checkSubfolderForConflict(const QString& name);
  int saveComboIndexToEnum(int index) const;
  int saveComboEnumToIndex(int destination) const;
  // The application list: the desktop's image applications and the user's programs, then
  // "Send to Other Application..."; selectName (an application's id) selected, listed when absent.
  void fillEditorComboBox(const QString& selectName);
  void setExternalEditorValue(const QString& name);
  // The generated subfolders' example: the demo photo's levels under the chosen folder.
  void updateGenerateSubfoldersExample();

  QVQtPath fFolder;
  bool fHostDestination = false;
  ZarvoComboBox* fDestination;
  ZarvoButton* fChoose;
  ZarvoLabel* fPathLabel;
  ZarvoCheckBox* fSubfolderBox;
  ZarvoLineEdit* fSubfolderName;
  QLabel* fSubfolderWarning;
  ZarvoComboBox* fExisting;
  ZarvoCheckBox* fShowFiles;
  ZarvoCheckBox* fZip;
  ZarvoCheckBox* fOpenInApp;
  ZarvoComboBox* fApplication;
  ZarvoDisclosureButton* fDisclosure;
  ZarvoCheckBox* fGenerate;
  QWidget* fRenameHolder;
  HMRenameWidget* fSubfolderEditor;
  ZarvoCheckBox* fScript;
  ZarvoLineEdit* fScriptLine;
  QLabel* fEstimate;
};
