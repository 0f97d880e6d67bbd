// The Destination pane of the import dialog: where the photos go (its menu: the recent
// destinations, the catalogued folders, the current browse location, a chooser), "Put in
// Subfolder", "Generate Subfolders" with its template checked on an example, and the "Secondary
// Folder" for a backup copy (its list: the folder chosen, "None", "Choose...").
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

#include "CBaseCore.h"
#include "QVQtPath.h"

class BRImportParams;
class BRViewLocation;
class IAddPhotosPrefs;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class ZarvoComboBox;

class BRImportDestinationPane : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kMaxRecent = 5;
  static const QString& defaultSubfolderTemplate();

  // browseLocation: what the browse shows (held while the pane lives; null: none). Its folder is
  // the destination while nothing else is chosen and the menu's "Current Browse Location".
  BRImportDestinationPane(BRViewLocation* browseLocation, QWidget* parent = nullptr);
  ~BRImportDestinationPane() override;

  // Shows the record (null: the defaults); a destination it names becomes a recent one.
  void setParams(BRImportParams* params);
  // Puts the pane's choices into the record. With check, false (after telling why) when they
  // cannot serve; without, the values only (what the last settings keep).
  bool getParams(BRImportParams* params, bool check = true);
  // The pane's own state in the section "destination".
  void setUIPrefs(IAddPhotosPrefs* prefs);
  void getUIPrefs(IAddPhotosPrefs* prefs) const;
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

  // Test tooling: "import: control NAME X Y W H" (screen coordinates) of each control.
  void traceControls() const;
  // Test tooling: "import: destination row X Y W H TEXT" of each row of the open menu.
  void traceMenuRows() const;
  // The import dialog's folder choosers (empty: cancelled).
  static QString chooseFolder(QWidget* parent, const QString& title, const QString& start);
  // Test tooling: the folder the choosers answer instead of asking.
  static void setChooseFolderHook(std::function<QString()> hook);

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
  void chooseDestination();
  // The backup list's rows as the backup folder says: its path first (disabled, current) while
  // there is one, else "None" current. Signals blocked.
  void updateBackupList();
  void elideBackupRow();
  // A row of the backup list chosen: "None" clears the folder, "Choose..." asks for one.
  void onBackupRow(int row);
  void updateExample();

  QVRef<BRViewLocation> fBrowseLocation;
  QString fDestinationFolder;
  // Newest first, five at most, as the settings keep them.
  QStringList fRecent;
  // Read once, shown in the reverse of the catalogue's order.
  QStringList fCatalogued;
  ZarvoComboBox* fDestination = nullptr;
  QCheckBox* fPutInSubfolder = nullptr;
  QLineEdit* fSubfolderName = nullptr;
  QCheckBox* fGenerate = nullptr;
  QLineEdit* fTemplate = nullptr;
  QLabel* fExample = nullptr;
  QCheckBox* fSecondary = nullptr;
  QComboBox* fBackup = nullptr;
  QString fBackupFolder;
  // A backup path kept with the dialog's own state by earlier versions ("backup_path_text"),
  // taken when the parameters name none.
  QString fPrefsBackupFolder;
};
