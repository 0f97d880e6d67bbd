// The "Dates" pane of the browse module's side column: the root "Date" over every capture year,
// month and day of the catalogue with its photo count; a click opens that date's photos in the
// grid. It follows photos added, removed and given new capture dates; it offers no editing.
#pragma once

#include <QJsonObject>

#include <atomic>

#include "BRAlbumsPane.h"

class BRDateAlbumsPaneModel;

class BRDateAlbumsPane : public BRAlbumsPane {
  Q_OBJECT

 public:
  explicit BRDateAlbumsPane(QWidget* parent = nullptr);
  ~BRDateAlbumsPane() override;

  BRDateAlbumsPaneModel* dateModel() const;
  // The scan stopped and waited for (before the catalogue closes); no message is taken after.
  void shutdown();
  void refreshAlbums() override;
  void onRefreshSignal() override;
  void message(const QList<_QVExploreServiceChange>& changes) override;
  // No entries: date albums are the catalogue's dates.
  QMenu* makeRowMenu(const QPoint&) override { return nullptr; }

 signals:
  void updateDateAlbumsSignal();

 private:
  void onUpdateDateAlbums();
  void onScanDone(int dates, qint64 ms);

  std::atomic<bool> fShuttingDown{false};
  std::atomic<bool> fRecount{false};  // the counts to be read again (a folder was removed)
  QJsonObject fBeforeReset;  // the rows open as the user left them
};
