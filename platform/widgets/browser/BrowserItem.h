// A grid cell: a pooled graphics object bound to one key at a time. Draws its background by
// selection state, its labels and its badges; holds its picture part (BItemPixmap). A click on a
// star, the colour label or the flag goes to the edit handler; the cell writes nothing itself.
#pragma once

#include <QGraphicsObject>
#include <QPointer>
#include <QString>

#include "BItemMetadataParams.h"
#include "QVExploreKey.h"
#include "ZarvoBrowserTypes.h"

class BItemPixmap;
class ZarvoBrowserController;
class ZarvoBrowserItemEditHandler;

class BrowserItem : public QGraphicsObject {
  Q_OBJECT

 public:
  explicit BrowserItem(ZarvoBrowserController* controller, QGraphicsItem* parent = nullptr);
  ~BrowserItem() override;

  // Makes the picture part; called once after the cell is made.
  void finishInit();
  bool isInitialised() const { return fPixmap != nullptr; }
  // Binds the cell to index and key at rect (scene coordinates); an earlier record is dropped.
  void bind(int index, const QVExploreKey& key, const QRectF& rect);
  // Unbinds and hides the cell.
  void unbind();
  int index() const { return fIndex; }
  const QVExploreKey& key() const { return fKey; }
  ZarvoBrowserController* controller() const { return fController; }
  BItemPixmap* pixmapItem() const { return fPixmap; }

  // Merges params into the cell's record: fields at -1 or empty leave what was there.
  void setMetadata(const BItemMetadataParams& params);
  const BItemMetadataParams& metadata() const { return fMetadata; }
  void setLabelOptions(int top, int bottom, int tooltip);
  void setEditHandler(ZarvoBrowserItemEditHandler* handler) { fEditHandler = handler; }
  ZarvoBrowserItemEditHandler* editHandler() const { return fEditHandler; }
  // Reads the label texts from the model; with force also when the key did not change.
  void updateText(bool force);
  QString labelText(ZarvoBrowserLabelPlace place) const { return fLabels[place]; }
  void setShowRotateControl(bool show) { fShowRotate = show; }
  bool showRotateControl() const { return fShowRotate; }
  void setShowBadges(bool show) { fShowBadges = show; }

  // Handles a click at a point in cell coordinates on a control; true when it was one.
  bool clickControl(const QPointF& point);

  QRectF boundingRect() const override;
  void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

 public slots:
  void onSelectionChanged();

 private:
  QRectF pictureArea() const;

  ZarvoBrowserController* fController;
  BItemPixmap* fPixmap = nullptr;
  int fIndex = -1;
  QVExploreKey fKey;
  QSizeF fSize;
  BItemMetadataParams fMetadata;
  int fLabelTypes[3] = {-1, -1, -1};
  QString fLabels[3];
  ZarvoBrowserItemEditHandler* fEditHandler = nullptr;
  EQVSelectionState fState = kQVSelectionStateNone;
  bool fShowRotate = false;
  bool fShowBadges = true;
};
