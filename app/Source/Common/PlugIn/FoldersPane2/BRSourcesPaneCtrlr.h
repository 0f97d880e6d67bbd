// A sources pane's controller: makes its tree model over the shared sources model and its pane,
// wires the shared model's signals (queued) to the model, reports the folder chosen in it, follows
// the browse location, and moves its expanded and saved states between the pane and the settings.
#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include "QVQtPath.h"

class IBRController;
class BRSourcesPane;
class BRSourcesSharedModel;
class BRSourcesTreeView;
class BRSourcesTreeViewModel;
class ZarvoPaneControlsWidget;

class BRSourcesPaneCtrlr : public QObject {
  Q_OBJECT

 public:
  explicit BRSourcesPaneCtrlr(const QString& name, QObject* parent = nullptr);
  ~BRSourcesPaneCtrlr() override;

  // Makes the model and the pane (flag: the pane widget's own, kept for the callers).
  int initialize(IBRController* controller, bool flag);
  bool initializeFlag() const { return fFlag; }
  // The pane widget; null for a pane without a tree (the sync pane until it is built).
  ZarvoPaneControlsWidget* widget() const;
  BRSourcesPane* pane() const { return fPane; }
  BRSourcesTreeViewModel* viewModel() const { return fModel; }
  BRSourcesTreeView* treeView() const;
  void setVisible(bool visible);
  bool isVisible() const { return fVisible; }
  void setExpanded(bool expanded);
  bool isExpanded() const;
  void activate();
  void deactivate();
  void saveState(QJsonObject& state) const;
  virtual void restoreState(const QJsonObject& state, bool apply);
  void shutdown();
  // Selects the row of the place shown (without reporting it back) and scrolls the side panel to
  // it when the pane is shown.
  void selectGuid(const QString& guid);
  // Selects the rows of guid (expand: opens the folders above it; scroll: brings it into view);
  // emitSignals: then reports it as chosen (locationChanged). 1005 for an empty GUID.
  virtual int selectLocation(const QString& guid, bool expand, bool emitSignals, bool scroll);
  // Reads the tree's roots again (after a catalogued folder was added or removed).
  void refresh();
  // Opens the folders above guid so that its row shows.
  int revealLocation(const QString& guid, bool scroll);
  // Reports guid as chosen, unless a report is running already (a slot of locationChanged that
  // chooses again gets no second signal).
  void emitSourceChangedSignal(const QString& guid);
  // Whether the pane's selected node may be deleted (a flavour may narrow it).
  virtual bool canDeleteSelectedItem() const;
  // Asks the shared model to scan the folder of guid again (on its worker): 0.
  int scheduleSourceScan(const QString& guid);
  int sourcesChanges() const { return fSourcesChanges; }
  const QString& paneName() const { return fName; }
  IBRController* controller() const { return fController; }

  // Folder operations through the file-operation service: nothing is overwritten, and a failure
  // is told to the user in a warning. Each answers 0, 1007 when the user cancelled, or the code.
  // Renames the folder (the service asks the new name).
  int renamePath(const QString& path);
  // A new folder in path, with the service's default name; its path in *outPath.
  int addSubfolder(const QString& path, QString* outPath = nullptr);
  // Moves the folder to the trash through the file-operation service.
  int deletePath(const QString& path);
  // Shows the folder with (or without) the photos of its subfolders: opens it when another
  // place is shown, then sets the browse controller's show-subfolders flag.
  void showSubfolder(const QVQtPath& path, bool show);
  // Paths dropped on the folder of targetGuid: moved, or copied when copy is asked (a copy
  // modifier, another application's drop) or the first path lies on another file system.
  int dropEvent(const QString& targetGuid, const QStringList& paths, bool copy);
  // Whether two paths lie on different file systems (false when either cannot be read).
  static bool onDifferentVolumes(const QString& a, const QString& b);

 public slots:
  // Drives or devices changed: the roots are read again.
  void onSourcesChangedSlot();

 signals:
  // A folder chosen in the pane, by its catalogue GUID.
  void locationChanged(const QString& guid);
  // Files or folders dropped on a folder of the pane (copy: copy rather than move).
  void dropTargetEvent(const QString& targetGuid, const QStringList& paths, bool copy);

 protected:
  // The flavour's model, its pane title and its name in the rows' trace; no model: no pane.
  virtual BRSourcesTreeViewModel* createViewModel(BRSourcesSharedModel*) { return nullptr; }
  virtual QString title() const { return fName; }
  virtual QString traceName() const { return fName; }
  // The flavour's own start, once the model and the pane exist: 0 or a code.
  virtual int initializeSelf() { return 0; }
  // Writes the pane's expanded-state key when the user opens or closes it.
  virtual void saveExpanded(bool) {}
  // Whether the pane's header has the "+" button (the catalogued folders' pane).
  virtual bool hasAddButton() const { return false; }
  // The "+" button clicked, folders dropped on it; a right click on a row (the sources context
  // menu, not there yet: nothing).
  virtual void onAddSourceClicked() {}
  virtual void dropTargetEventSlot(const QStringList&) {}
  virtual void showContextMenu(const QPoint&, const QModelIndex&) {}
  // A folder the user chose in the pane's tree, before it is reported: true when the flavour
  // took care of it (then it is not reported).
  virtual bool handleChosen(const QString&) { return false; }
  // Handles a drop onto a folder of the pane: announced, then carried out by dropEvent.
  virtual void onDrop(const QString& targetGuid, const QStringList& paths, bool copy);
  // Tells the user why an operation failed.
  void sayFailure(const QString& title, int rc, const QString& reason) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void traceRows();

  QString fName;
  IBRController* fController = nullptr;
  BRSourcesTreeViewModel* fModel = nullptr;
  BRSourcesPane* fPane = nullptr;
  QTimer fTraceTimer;
  QJsonObject fState;
  bool fFlag = false;
  bool fVisible = false;
  bool fExpanded = false;
  bool fActive = false;
  bool fEmitting = false;
  int fSourcesChanges = 0;
};
