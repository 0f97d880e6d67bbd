// The print window's filmstrip: the widget set's strip of the print's photos in order, each cell
// with a check box that takes the photo in or out of the print and the file name under it; the
// one selected is the print's selected photo.
#pragma once

#include <QObject>
#include <QRect>

#include "IQVPrintFilmstripControllerCallbacks.h"
#include "QVExploreKey.h"

class IFilmstripLeader;
class QVPrintFilmstripController;
class ZarvoFilmstripModel;
class ZarvoGraphicsView;

class QVPrintFilmstrip : public QObject {
  Q_OBJECT

 public:
  // The strip over the window's view (borrowed); the callbacks are the window's, which outlives it.
  QVPrintFilmstrip(const IQVPrintFilmstripControllerCallbacks& callbacks, ZarvoGraphicsView* view, QObject* parent);
  ~QVPrintFilmstrip() override;

  // The strip's data source (null: none, its timers stopped first).
  void setLeader(IFilmstripLeader* leader);
  // Shown or hidden with its view; hidden, the scaled pictures are let go.
  void setVisible(bool visible);
  bool isVisible() const;
  // The one photo selected.
  void select(const QVExploreKey& key);
  // A photo's check box drawn again from the window's answer.
  void updateCheck(const QVExploreKey& key);

  QVPrintFilmstripController* controller() const { return fController; }
  ZarvoFilmstripModel* model() const { return fModel; }
  ZarvoGraphicsView* view() const { return fView; }
  // The photos the strip shows, in order.
  QList<QVExploreKey> keys() const;
  // A cell's place and the place of its check box, in the view's viewport (null when the cell
  // is not laid out).
  QRect cellRect(const QVExploreKey& key) const;
  QRect checkRect(const QVExploreKey& key) const;
  // Writes the cells' and check boxes' places on the screen to the trace.
  void traceCells() const;

 private:
  const IQVPrintFilmstripControllerCallbacks& fCallbacks;
  ZarvoGraphicsView* fView;
  ZarvoFilmstripModel* fModel;
  QVPrintFilmstripController* fController;
};
