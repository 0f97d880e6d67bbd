// The widget set's snapshots tab: the user's snapshots of a photo, kept by the module's
// snapshot controller.
#pragma once

#include <QWidget>

class IUserSnapshotCtrlr;

class ZarvoSnapshotsView : public QWidget {
  Q_OBJECT

 public:
  explicit ZarvoSnapshotsView(QWidget* parent = nullptr);
  ~ZarvoSnapshotsView() override;
  // The module's controller (null: none); not owned.
  void setUserSnapshotCtrlr(IUserSnapshotCtrlr* controller) { fController = controller; }
  IUserSnapshotCtrlr* userSnapshotCtrlr() const { return fController; }

 private:
  IUserSnapshotCtrlr* fController = nullptr;
};
