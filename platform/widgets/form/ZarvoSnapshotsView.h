// The widget set's snapshots tab: the user's snapshots of a photo, kept by the module's
// snapshot controller, as a list with New, Update and Delete; a double click applies one.
#pragma once

#include <QWidget>

class IUserSnapshotCtrlr;
class QListWidget;
class QListWidgetItem;
class QPushButton;

class ZarvoSnapshotsView : public QWidget {
  Q_OBJECT

 public:
  explicit ZarvoSnapshotsView(QWidget* parent = nullptr);
  ~ZarvoSnapshotsView() override;
  // The module's controller (null: none); not owned, and told nothing when it is replaced. The
  // list reads its snapshots and is read again whenever the controller calls back.
  void setUserSnapshotCtrlr(IUserSnapshotCtrlr* controller);
  IUserSnapshotCtrlr* userSnapshotCtrlr() const { return fController; }
  QListWidget* list() const { return fList; }

 public slots:
  // The controller's snapshots, names in order, read again.
  void reload();

 signals:
  // The list was read again or shown.
  void listChanged();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // The row's snapshot applied (one undo step of the module).
  void applyRow(QListWidgetItem* item);
  void newSnapshot();
  void updateSelected();
  void deleteSelected();
  void renameSelected();
  void showContextMenu(const QPoint& at);
  void updateButtons();

  IUserSnapshotCtrlr* fController = nullptr;
  QListWidget* fList = nullptr;
  QPushButton* fNew = nullptr;
  QPushButton* fUpdate = nullptr;
  QPushButton* fDelete = nullptr;
};
