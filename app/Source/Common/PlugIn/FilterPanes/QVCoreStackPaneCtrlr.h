// The pane controller of one pane column: the registry of pane classes by bundle kind, the panes
// it made for the bundles of its group in column order, and their frames in the column; it
// follows the stack's inserts, removals, moves and changes and makes bundle edits undo steps.
#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "CBaseCore.h"
#include "QVCoreStackPaneInfo.h"

class IQVModuleCtrlr;
class KTZUndoStack;
class QVCoreStackBundle;
struct QVCoreStackBundleInfo;
class QVCoreStackCtrlr;
class QVCoreStackGroup;
class QVCoreStackPane;
class ZarvoPane;
class ZarvoPaneBase;
class ZarvoPanes;
struct _QVCoreStackPaneParams;

class QVCoreStackPaneCtrlr : public QObject, public CBaseCore {
  Q_OBJECT

 public:
  QVCoreStackPaneCtrlr();
  ~QVCoreStackPaneCtrlr() override;

  // --- Wiring (the owner sets it before anything else) ---
  void setController(IQVModuleCtrlr* controller);
  IQVModuleCtrlr* controller() const { return mModuleCtrlr; }
  QVCoreStackCtrlr* mStackCtrlr = nullptr;
  KTZUndoStack* mUndoStack = nullptr;
  QString mGroupID;  // the group's class id ("develop", "effects" ...)
  QStringList mOtherGroupIDs;  // further groups whose kinds the column shows (develop: transform)
  ZarvoPanes* mPanes = nullptr;
  bool mOrderByPaneID = false;
  QString mPluginID;

  // --- Registry ---
  QVCoreStackPaneInfo* registerPane(const QString& classID, QVCoreStackPaneInfo::Factory factory, bool movable,
                                    bool selectable);
  const QVCoreStackPaneInfo* paneInfo(const QString& classID) const;
  QList<const QVCoreStackPaneInfo*> registeredPanes() const;

  // --- Panes ---
  // Creates, initialises and places a bundle's pane (index -1: the bundle's own position).
  int createPane(QVCoreStackBundle* bundle, int index, bool show);
  // The pane of a registered kind the photo holds no bundle of (or whose bundles the model cannot
  // make yet), standing unbound under the title at the column's end; 0 when it stands already.
  int createUnboundPane(const QString& classID, const QString& title, bool show);
  // Binds the pane of a kind that has no bundle of its own to the bundle whose values it views
  // (the details of the tone and colour bundle): initialised once, rebound after; it keeps its
  // kind, so the column still finds it by it. 0, or the pane's code.
  int bindViewPane(const QString& classID, QVCoreStackBundle* bundle);
  void showPanels();
  void hidePanels();
  void destroyPanels();
  int destroyPane(QVCoreStackBundle* bundle);
  int movePane(QVCoreStackBundle* bundle, int newIndex);
  void reloadPane(QVCoreStackBundle* bundle);
  int reinitializePane(QVCoreStackPane* pane, QVCoreStackBundle* bundle);
  int reinitializePaneBundleAtIndex(int index, QVCoreStackBundle* bundle);
  int reinitializePanes();
  // Makes the column show the group's bundles as the stack holds them: panes of bundles that
  // left are destroyed, new bundles get panes, the rest are moved into the stack's order and
  // reloaded (what the edit view does per change message, done for the whole group at once).
  int syncWithStack();

  // --- Bundle edits as undo steps ---
  int insertBundle(const QString& classID, QVCoreStackGroup* group, QVCoreStackBundle* bundle);
  int removeBundle(QVCoreStackBundle* bundle);

  // --- Selection ---
  void didChangeTargetBundle(QVCoreStackBundle* bundle);
  void setPaneSelection(QVCoreStackBundle* bundle, bool select);
  void setPaneSelectionVisible(bool visible);
  QVCoreStackPane* getSelectedPane() const;
  void setForceNewlyCreatedPanelOpen(bool force) { mForceOpen = force; }

  int panesCount() const { return int(mPaneList.size()); }
  // The panes' header names in column order.
  QStringList paneTitles() const;
  QVCoreStackPane* paneAtIndex(int index) const;
  QVCoreStackPane* paneForBundle(QVCoreStackBundle* bundle) const;
  QVCoreStackPane* paneWithBundleClassID(const QString& classID) const;
  QVCoreStackPane* paneForID(int widgetID) const;
  bool panesCanMove() const;
  void ensurePaneVisible(ZarvoPaneBase* pane);
  void updateAllMaskingOptionsThumbnails();
  void alwaysEnsureSelection() {}

 public slots:
  void moveBundle(int from, int to);

 private:
  // The kind's info in the column's group, else in the first of its other groups that has it.
  QVCoreStackBundleInfo BundleInfo(const QString& classID) const;
  void fillParams(QVCoreStackBundle* bundle, const QVCoreStackPaneInfo* info, _QVCoreStackPaneParams& params) const;
  ZarvoPane* frameFor(QVCoreStackPane* pane, const QVCoreStackPaneInfo* info);
  // How many of the list's panes before index have a frame in the column (where a new frame goes).
  int framedBefore(int index) const;
  // The expand button's place and state in the program's trace.
  void watchExpand(ZarvoPane* frame, QVCoreStackPane* pane);
  void setHeaderName(QVCoreStackPane* pane);
  // Takes a pane out of the column at once and ends it (and its frame) once control is back in
  // the event loop: a pane often goes while one of its own handlers or buttons is still running
  // (its delete button, a change message its edit sends).
  void releasePane(QVCoreStackPane* pane);
  void endReleasedPanes();
  ZarvoPane* frameOf(QVCoreStackPane* pane) const;

  bool mForceOpen = false;
  QMap<QString, QVCoreStackPaneInfo*> mRegistry;  // owned
  QList<QVCoreStackPane*> mPaneList;              // one reference each
  QList<QPair<QPointer<QWidget>, QVCoreStackPane*>> mReleased;  // frames and panes to end
  IQVModuleCtrlr* mModuleCtrlr = nullptr;
};
