// The tree view of a sources pane, on the module panes' plain tree view: a click on a folder
// that can be browsed reports its GUID; expanding and collapsing reach the model; drops of folders
// and of other applications' local files are handed to the pane.
#pragma once

#include <QPersistentModelIndex>
#include <QStringList>

#include "HMTreeView.h"

class BRSourcesTreeViewModel;

class BRSourcesTreeView : public HMTreeView {
  Q_OBJECT

 public:
  explicit BRSourcesTreeView(QWidget* parent = nullptr);
  void setSourcesModel(BRSourcesTreeViewModel* model);
  BRSourcesTreeViewModel* sourcesModel() const { return fModel; }
  // Selects the row of guid without reporting it (the pane follows the navigation).
  void selectGuid(const QString& guid);
  // The current row before the last change of it (invalid when none, or when that row went).
  QModelIndex previousIndex() const { return fPrevious; }
  // Makes index the current and only selected row again without reporting it, and without it
  // becoming the previous row.
  void restoreCurrent(const QModelIndex& index);
  // The local files of a drop from another application: only file URLs count.
  static QStringList localFilesOf(const QMimeData* mime);
  // The files of a drop onto target that are carried: a settings or XMP sidecar travels with its
  // photo (the file operations move and copy a photo's sidecars with it), never on its own.
  static QStringList withoutSidecars(const QStringList& paths, const QString& target);

 signals:
  void locationChanged(const QString& guid);
  void dropOnFolder(const QString& targetGuid, const QStringList& paths, bool copy);

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool viewportEvent(QEvent* event) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  // The row's delegate draws the disclosure arrow: the branch area only gets the pane's colour.
  void drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const override;

 private:
  void report(const QModelIndex& index);
  BRSourcesTreeViewModel* fModel = nullptr;
  bool fSelecting = false;
  bool fRestoring = false;
  QPersistentModelIndex fPrevious;
};
