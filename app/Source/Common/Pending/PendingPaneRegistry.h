// Placeholder for the pane controller of one personality's column until the pane framework
// lands: it keeps the pane kinds registered by bundle class (with their titles and order),
// makes a placeholder pane per bundle, places the panes in registration order when sorted
// placement is on, and puts them into and takes them out of the column.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "CBaseCore.h"

class IQVModuleCtrlr;
class KTZUndoStack;
class PendingPlaceholderPane;
class QVCoreStackBundle;
class QVCoreStackCtrlr;
class ZarvoPanes;

class PendingPaneRegistry : public CBaseCore {
 public:
  PendingPaneRegistry() = default;

  void setController(IQVModuleCtrlr* controller) { fController = controller; }
  void setStackCtrlr(QVCoreStackCtrlr* stack) { fStack = stack; }
  void setUndoStack(KTZUndoStack* undoStack) { fUndoStack = undoStack; }
  void setGroupID(const QString& groupID) { fGroupID = groupID; }
  void setPanes(ZarvoPanes* panes) { fPanes = panes; }
  void setPersonalityID(const QString& id) { fPersonalityID = id; }
  void setSortedPlacement(bool on) { fSorted = on; }
  bool sortedPlacement() const { return fSorted; }
  QVCoreStackCtrlr* stackCtrlr() const { return fStack; }

  // Records a pane kind; a class registered again keeps its first place.
  void registerPane(const QString& bundleClassID, const QString& title);
  QStringList registeredClassIDs() const;
  // The pane of a bundle (a null bundle: 1005); with open it goes into the column at once.
  int createPane(QVCoreStackBundle* bundle, int index, bool open);
  // The pane of a registered kind whose bundles this model cannot make yet: shown unbound. 0.
  int createUnboundPane(const QString& bundleClassID, bool open);
  PendingPlaceholderPane* paneWithBundleClassID(const QString& bundleClassID) const;
  PendingPlaceholderPane* paneForBundle(const QVCoreStackBundle* bundle) const;
  // Rebinds a pane to another bundle of its class; 1026 for a null pane or bundle.
  int reinitializePane(PendingPlaceholderPane* pane, QVCoreStackBundle* bundle);
  int reinitializePanes() { return 0; }
  int destroyPane(QVCoreStackBundle* bundle);
  void showPanels();
  void hidePanels();
  void destroyPanels();
  bool panesCanMove() const { return fMoveable; }
  void setPanesMoveable(bool on) { fMoveable = on; }
  int panesCount() const { return int(fPaneList.size()); }
  // The titles of the panes in column order.
  QStringList paneTitles() const;
  // Marks the pane of the new target bundle (none: no mark).
  void didChangeTargetBundle(QVCoreStackBundle* bundle);

 protected:
  ~PendingPaneRegistry() override;

 private:
  struct Kind {
    QString classID;
    QString title;
  };
  int OrderOf(const QString& classID) const;
  int Place(PendingPlaceholderPane* pane, int index, bool open);

  IQVModuleCtrlr* fController = nullptr;
  QVCoreStackCtrlr* fStack = nullptr;
  KTZUndoStack* fUndoStack = nullptr;
  QString fGroupID;
  QString fPersonalityID;
  ZarvoPanes* fPanes = nullptr;
  bool fSorted = false;
  bool fMoveable = true;
  QList<Kind> fKinds;
  QList<PendingPlaceholderPane*> fPaneList;  // owned (deleted by destroyPanels)
};
