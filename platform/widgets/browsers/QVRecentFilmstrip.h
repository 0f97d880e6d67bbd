// The recent photos strip of the start page: a one-row grid on a graphics view with its own
// filmstrip model and controller, following a recent-strip leader; cells under a position and
// the queueing of their thumbnails.
#pragma once

#include <QList>
#include <QObject>
#include <QPoint>
#include <QSize>
#include <QString>

#include "QVExploreKey.h"

class QVRecentFilmstripLeader;
class ZarvoFilmstripController;
class ZarvoFilmstripModel;
class ZarvoGraphicsView;

class QVRecentFilmstrip : public QObject {
  Q_OBJECT

 public:
  // The size of the previews the strip asks for, and of its cells (logical pixels).
  static constexpr QSize kPreviewSize{800, 600};
  static constexpr QSize kCellSize{128, 104};
  // The controller's refresh after a change of the data set, in ms.
  static constexpr int kUpdateDelayMs = 200;

  // view is borrowed and must outlive the strip.
  QVRecentFilmstrip(ZarvoGraphicsView* view, QObject* parent = nullptr);
  ~QVRecentFilmstrip() override;

  ZarvoFilmstripController* browserController() const { return fController; }
  ZarvoGraphicsView* view() const { return fView; }
  // Makes leader (null: none) the strip's data source; the strip's controller becomes its
  // follower. A null leader stops the controller's timers.
  void setLeader(QVRecentFilmstripLeader* leader);
  QVRecentFilmstripLeader* leader() const { return fLeader; }
  // Shows or hides the graphics view; hiding also stops the model's thumbnail work.
  void setVisible(bool visible);
  // The key of the cell under pos (viewport coordinates), or an empty key.
  QVExploreKey keyAtPos(const QPoint& pos) const;
  // Asks the leader for a preview of each key the catalogue can name, in profile; without a
  // leader logs 1026 and does nothing.
  void updateThumbnails(const QString& profile, const QList<QVExploreKey>& keys);

 private:
  void rebuildScene();

  ZarvoGraphicsView* fView;
  ZarvoFilmstripModel* fModel = nullptr;
  ZarvoFilmstripController* fController = nullptr;
  QVRecentFilmstripLeader* fLeader = nullptr;
};
