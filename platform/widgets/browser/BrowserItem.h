// A grid cell: a pooled graphics object bound to one key at a time. Draws its background by
// selection state, its labels and its badges; holds its picture part (BItemPixmap). A click on a
// star, the colour label, the flag or the check box goes to the edit handler; the cell writes
// nothing itself.
#pragma once

#include <QColor>
#include <QGraphicsObject>
#include <QIcon>
#include <QKeySequence>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>

#include <functional>
#include <utility>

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
  // The index and key alone (a new key also drops the old key's badges): the grid sets them
  // under its item-map lock, since other threads look cells up by key.
  void assignKey(int index, const QVExploreKey& key);
  int index() const { return fIndex; }
  const QVExploreKey& key() const { return fKey; }
  ZarvoBrowserController* controller() const { return fController; }
  BItemPixmap* pixmapItem() const { return fPixmap; }

  // Merges params into the cell's record: fields at -1 or empty leave what was there.
  void setMetadata(const BItemMetadataParams& params);
  const BItemMetadataParams& metadata() const { return fMetadata; }
  void setLabelOptions(int top, int bottom, int tooltip, int right = -1);
  // ZarvoBrowserTheme::kShowAlways or kShowMouseOver for the top, bottom and right labels.
  void setLabelVisibility(int top, int bottom, int right);
  bool labelShown(ZarvoBrowserLabelPlace place) const;
  void setEditHandler(ZarvoBrowserItemEditHandler* handler) { fEditHandler = handler; }
  ZarvoBrowserItemEditHandler* editHandler() const { return fEditHandler; }
  // Reads the label texts from the model; with force also when the key did not change.
  void updateText(bool force);
  QString labelText(ZarvoBrowserLabelPlace place) const { return fLabels[place]; }
  void setShowRotateControl(bool show) { fShowRotate = show; }
  bool showRotateControl() const { return fShowRotate; }
  void setShowBadges(bool show) { fShowBadges = show; }
  // Whether the rating, label and flag controls are shown (the grid's option).
  void setShowMetaDataControls(bool show) { fShowMetaDataControls = show; }
  bool showMetaDataControls() const { return fShowMetaDataControls; }
  // The grid's mark of its cells (kept for the grid; the cell draws nothing of it).
  void setItemFlag(bool flag) { fItemFlag = flag; }
  bool itemFlag() const { return fItemFlag; }
  // The colour-label vocabulary the cell borrows from its grid when it lists the labels: names
  // with display texts, shortcuts, icons (same order) and the colour of every known name.
  using LabelVocabulary = std::function<void(QList<std::pair<QString, QString>>&, QList<QKeySequence>&, QList<QIcon>&,
                                             QMap<QString, QColor>&)>;
  void setLabelVocabulary(LabelVocabulary vocabulary) { fLabelVocabulary = std::move(vocabulary); }
  bool labelVocabulary(QList<std::pair<QString, QString>>& colors, QList<QKeySequence>& shortcuts, QList<QIcon>& icons,
                       QMap<QString, QColor>& colorMap) const {
    if (!fLabelVocabulary) return false;
    fLabelVocabulary(colors, shortcuts, icons, colorMap);
    return true;
  }
  // What the cell calls to show the colour-label menu at a point (screen coordinates).
  using LabelPopup = std::function<void(BrowserItem*, const QPoint&)>;
  void setLabelPopup(LabelPopup popup) { fLabelPopup = std::move(popup); }
  const LabelPopup& labelPopup() const { return fLabelPopup; }

  // Handles a click at a point in cell coordinates on a control; true when it was one.
  bool clickControl(const QPointF& point);
  // The check box alone (grids that show them): a click there turns the record's check over
  // through the edit handler; true when the point was on it.
  bool clickCheckbox(const QPointF& point);

  QRectF boundingRect() const override;
  void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

 public slots:
  void onSelectionChanged();

 protected:
  void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
  void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;

 private:
  // The picture's place in the cell: inside the margins, under the top labels and over the
  // badges and the bottom label; a small cell's is nearly all of it.
  QRectF pictureArea() const;
  // Drawn as a list's row (the theme's kListRowLayout).
  bool listRow() const;
  // A cell too small for its labels and badges (a 3:2 picture between them would cover less than
  // half of it) shows its picture alone, with a thin margin.
  bool compact() const;
  // The picture's place with the labels and badges all around it.
  QRectF labelledPictureArea() const;

  ZarvoBrowserController* fController;
  BItemPixmap* fPixmap = nullptr;
  int fIndex = -1;
  QVExploreKey fKey;
  QSizeF fSize;
  BItemMetadataParams fMetadata;
  int fLabelTypes[kZarvoLabelPlaceCount] = {-1, -1, -1, -1};
  int fLabelShow[kZarvoLabelPlaceCount] = {4, 4, 4, 4};
  bool fHovered = false;
  QString fLabels[kZarvoLabelPlaceCount];
  ZarvoBrowserItemEditHandler* fEditHandler = nullptr;
  EQVSelectionState fState = kQVSelectionStateNone;
  bool fShowRotate = false;
  bool fShowBadges = true;
  bool fShowMetaDataControls = true;
  bool fItemFlag = true;
  LabelVocabulary fLabelVocabulary;
  LabelPopup fLabelPopup;
};
