// The mask bugs' layer on the view: each bug's centre, the selected one's outline and handles,
// what a point of the view hits, and how a drag of a part changes the bug; the bugs, the photo's
// size and the map between the photo and the view are its tool's, given as callbacks.
#pragma once

#include <QPointF>
#include <QSize>

#include <functional>
#include <vector>

#include "QVCoreViewOverlayTool.h"
#include "QVPreviewBugModel.h"

class QVCoreViewOverlayMaskBug : public QVCoreViewOverlayTool {
 public:
  // Where a point lands: nothing, a bug's centre (moves it), its across or down handle (sizes
  // it), its turning handle.
  enum class Hit { kNone, kBody, kAcross, kDown, kTurn };
  // How near a handle a press must land, and the turning handle's distance beyond the bug's top
  // (view points).
  static constexpr double kGrab = 9.0, kTurnReach = 28.0;

  using BugsCB = std::function<std::vector<QVPreviewBugModelHolder>()>;
  using PhotoCB = std::function<QSize()>;
  // A place of the photo (0..1 across and down) to a view point, or back; false off the map.
  using MapCB = std::function<bool(QPointF from, QPointF& to)>;

  QVCoreViewOverlayMaskBug() = default;
  void setBugsCB(BugsCB bugs) { fBugs = std::move(bugs); }
  void setPhotoCB(PhotoCB photo) { fPhoto = std::move(photo); }
  void setMapCBs(MapCB placeToView, MapCB viewToPlace);
  // The bug drawn selected (-1 none).
  using SelectedCB = std::function<int()>;
  void setSelectedCB(SelectedCB selected) { fSelectedCB = std::move(selected); }
  int selected() const { return fSelectedCB ? fSelectedCB() : -1; }
  // The most bugs a bundle takes, as the tool allows them.
  void setMaximumMaskBugsAllowed(int count) { fMaxBugs = count; }
  int maximumMaskBugsAllowed() const { return fMaxBugs; }

  // The part of a bug at a view point: the selected bug's handles first, then every centre;
  // bug: which one.
  Hit hitTest(QPointF view, int* bug = nullptr) const;
  // The bug changed as a drag of the part hit from start to view makes it (centre: where the
  // centre was when the drag began; shift keeps a moved centre on its row or column). False when
  // nothing could be mapped.
  bool drag(QVPreviewBugModelRef bug, Hit part, QPointF view, QPointF start, QPointF centre, bool shift) const;

  void draw(QPainter& painter, QVCoreImage* under) override;
  bool drawsNothing() const override { return !visible() && QVCoreViewOverlayTool::drawsNothing(); }

 protected:
  ~QVCoreViewOverlayMaskBug() override;

 private:
  // A bug's centre and handles on the view.
  struct Marks {
    QPointF centre, across, down, turn;
    bool valid = false;
  };
  Marks marksOf(QVPreviewBugModelRef bug, QSize photo) const;
  bool toView(QPointF place, QPointF& view) const { return fPlaceToView && fPlaceToView(place, view); }
  bool toPlace(QPointF view, QPointF& place) const { return fViewToPlace && fViewToPlace(view, place); }
  std::vector<QVPreviewBugModelHolder> bugs() const;
  QSize photo() const { return fPhoto ? fPhoto() : QSize(); }

  BugsCB fBugs;
  PhotoCB fPhoto;
  MapCB fPlaceToView, fViewToPlace;
  SelectedCB fSelectedCB;
  int fMaxBugs = 6;
};
