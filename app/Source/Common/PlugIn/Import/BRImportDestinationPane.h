// The Destination pane of the import dialog: where the photos go (its menu: the recent
// destinations, the catalogued folders, the current browse location, a chooser), "Put in
// Subfolder" (a name the catalogue already has there is pointed out), "Generate Subfolders" with
// its naming template, the "Secondary Folder" for a backup copy, and a reset in its header.
#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

#include "CBaseCore.h"
#include "QVQtPath.h"
#include "ZarvoPaneControlsWidget.h"

class BRImportParams;
class BRViewLocation;
class HMRenameWidget;
class IAddPhotosPrefs;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTimer;
class QToolButton;
class ZarvoComboBox;
class ZarvoDisclosureButton;
class ZarvoResetToolButton;

class BRImportDestinationPane : public ZarvoPaneControlsWidget {
  Q_OBJECT

 public:
  static constexpr int kMaxRecent = 5;
  // The subfolder name is checked this long after the last key.
  static constexpr int kNameCheckMs = 100;
  // The naming template a new pane and a reset start from.
  static const QString& defaultSubfolderTemplate();

  // browseLocation: what the browse shows (held while the pane lives; null: none). Its folder is
  // the destination while nothing else is chosen and the menu's "Current Browse Location".
  BRImportDestinationPane(BRViewLocation* browseLocation, QWidget* parent = nullptr);
  ~BRImportDestinationPane() override;

  // The header's own part, the reset button (the pane's frame takes it).
  QWidget* createHeader();

  // Shows the record (null: the defaults); a destination it names becomes a recent one.
  // "Put in Subfolder" is the pane's own state, not the record's.
  void setParams(BRImportParams* params);
  // Puts the pane's choices into the record. With check, false (after telling why) when they
  // cannot serve; without, the values only (what the last settings keep).
  bool getParams(BRImportParams* params, bool check = true);
  // The pane's own state in the section "destination": "PaneExpanded", "NewSubFolder",
  // "GenerateSubfolders" (the template shown).
  void setUIPrefs(IAddPhotosPrefs* prefs);
  void getUIPrefs(IAddPhotosPrefs* prefs) const;
  // The template's example for count photos marked for import.
  void updateExamples(int count);
  // The folder the first photo would go to as the example shows it (empty: the template gives
  // no folder).
  QString exampleFolder() const { return fExample; }
  // The destination chosen now (empty when none).
  QString destination() const;
  // The catalogue's root folders that exist, in its order (none while no catalogue runs).
  static QStringList cataloguedFolders();
  // The recent destinations with path added: a new one goes in front (five at most, newest
  // first), one already there keeps its place.
  static QStringList addRecent(const QStringList& recent, const QString& path);
  // The recent destinations the menu offers, newest first.
  QStringList recentDestinations() const { return fRecent; }
  // Remembers the destination of an import that started.
  void rememberDestination();
  // The backup folder chosen now (empty when none), whether or not "Secondary Folder" is ticked.
  QString backupFolder() const { return fBackupFolder; }
  // Whether the catalogue knows a folder of that name (in any letter case) in the destination.
  // Folders on disk it has not catalogued are not seen; a destination it does not hold has none.
  bool subfolderNameTaken(const QString& name) const;

  // Test tooling: "import: control NAME X Y W H" (screen coordinates) of each control.
  void traceControls() const;
  // Test tooling: "import: destination row X Y W H TEXT" of each row of the open menu.
  void traceMenuRows() const;
  // The import dialog's folder choosers (empty: cancelled).
  static QString chooseFolder(QWidget* parent, const QString& title, const QString& start);
  // Test tooling: the folder the choosers answer instead of asking.
  static void setChooseFolderHook(std::function<QString()> hook);

 public slots:
  // The browse folder as destination, no subfolder, no backup, the default template.
  void onReset();
  // The destination chooser (a folder this user may write in, or Cancel).
  void onChooseLocation();
  // "Put in Subfolder": the name field enabled as it says.
  void onNewFolderStateChange(int state);
  // "Secondary Folder": the backup list enabled as it says.
  void onEnableSecondary();
  // The disclosure button: the naming editor shown or hidden.
  void onGenerateSubfoldersExpanded();
  // "Generate Subfolders": the naming editor enabled as it says.
  void onGenerateSubfolders();
  // Any change in the naming editor.
  void onSubfolderWidgetChanged();

 signals:
  void paramsChanged();

 protected:
  // The backup list's folder row is elided in the middle to the box's width (it keeps the
  // folder's name and the start of its path).
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The menu's rows, its signals blocked: "Recent Locations" and "Cataloged Folders" each with
  // their folders, "Current Browse Location", "Choose..."; the destination's row current.
  void populateLocation();
  // A row of the menu chosen.
  void onPathLocation(int row);
  // The browse location's folder is the destination when it differs (then a recent one too).
  void setDefaultDestLocations();
  void addToRecentlyUsed(const QString& path);
  // The browse location's folder as the catalogue has it now (empty: it yields none).
  QString browseLocationPath() const;
  // The chooser asked until it gives a folder this user may write in (each other one refused
  // with a warning) or is cancelled (empty). start: where it opens (empty: the home folder).
  QString chooseWritableFolder(const QString& title, const QString& start);
  // The name timer's tick: the check once the text has stayed the same for a tick.
  void onNameTimer();
  // "Folder Already Exists" shown or hidden for the name.
  void onNewFolderTextEdited(const QString& text);
  // The backup list's rows as the backup folder says: its path first (disabled, current) while
  // there is one, else "None" current. Signals blocked.
  void updateBackupList();
  void elideBackupRow();
  // A row of the backup list chosen: "None" clears the folder, "Choose..." asks for one.
  void onBackupRow(int row);
  // The template's example redone for the destination, the subfolder and the count.
  void updateExample();
  // The template gives at least one folder level for a photo taken now.
  bool templateGivesFolders() const;

  QVRef<BRViewLocation> fBrowseLocation;
  QString fDestinationFolder;
  // Newest first, five at most, as the settings keep them.
  QStringList fRecent;
  // Read once, shown in the reverse of the catalogue's order.
  QStringList fCatalogued;
  QLabel* fLabel = nullptr;
  ZarvoComboBox* fDestination = nullptr;
  QCheckBox* fPutInSubfolder = nullptr;
  QLineEdit* fSubfolderName = nullptr;
  QLabel* fDuplicate = nullptr;
  QTimer* fNameTimer = nullptr;
  QString fLastNameText;
  QCheckBox* fSecondary = nullptr;
  ZarvoComboBox* fBackup = nullptr;
  ZarvoDisclosureButton* fDisclosure = nullptr;
  QCheckBox* fGenerate = nullptr;
  QWidget* fHolder = nullptr;
  HMRenameWidget* fNaming = nullptr;
  int fExampleCount = 0;
  QString fExample;
  QPointer<ZarvoResetToolButton> fReset;
  QString fBackupFolder;
  // A backup path kept with the dialog's own state by earlier versions ("backup_path_text"),
  // taken when the parameters name none.
  QString fPrefsBackupFolder;
};
