// A sources pane as the left pane container holds it: a title that opens and closes it over the
// tree of its places; it keeps the tree's expanded rows in its state object.
#pragma once

#include <QJsonObject>

#include "ZarvoPaneControlsWidget.h"

class BRSourcesTreeView;
class BRSourcesTreeViewDelegate;
class BRSourcesTreeViewModel;
class HMVolumeEject;
class QToolButton;

class BRSourcesPane : public ZarvoPaneControlsWidget {
  Q_OBJECT

 public:
  BRSourcesPane(const QString& title, BRSourcesTreeViewModel* model, QWidget* parent = nullptr);
  BRSourcesTreeView* treeView() const { return fTree; }
  BRSourcesTreeViewDelegate* delegate() const { return fDelegate; }
  HMVolumeEject* ejector() const { return fEject; }
  // {"expanded": [{"root": GUID, "guid": GUID}, ...]}: the rows expanded now, those the catalogue
  // no longer knows left out.
  QJsonObject saveState() const;
  // A state that does not parse or has wrong types is ignored (one log line).
  void restoreState(const QJsonObject& state);
  // Expands the rows the model marks expanded (after rows came).
  void applyExpansion();
  // A click on a row's badge: the eject badge takes the volume out.
  void onBadgeItemClicked(const QModelIndex& index);

 private:
  QToolButton* fTitle;
  BRSourcesTreeView* fTree;
  BRSourcesTreeViewModel* fModel;
  BRSourcesTreeViewDelegate* fDelegate;
  HMVolumeEject* fEject;
};
