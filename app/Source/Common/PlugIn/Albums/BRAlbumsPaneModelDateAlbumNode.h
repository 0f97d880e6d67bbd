// The row of a date album: the root "Date", a year, a month or a day, named as drawn ("2021", the
// month's name, the day's number), counting the photos of its dates, ordered by its date key
// (years newest first, months and days in calendar order). Date albums are neither renamed,
// deleted nor dragged.
#pragma once

#include "BRAlbumsPaneModelAlbumNode.h"
#include "BRAlbumsPaneTypes.h"

class BRAlbumsPaneModelDateAlbumNode : public BRAlbumsPaneModelAlbumNode {
 public:
  BRAlbumsPaneModelDateAlbumNode(BRAlbumsPaneModel* model, BRAlbumsPaneModelNode* parent, int32_t dateKey,
                                 BRAlbumsPaneTypes::AlbumDateNodeType level);

  // year << 16 | month << 8 | day; 0 for the root.
  int32_t getDateAlbumKey() const { return fDateKey; }
  BRAlbumsPaneTypes::AlbumDateNodeType level() const { return fLevel; }
  void setCount(int count) { fCount = count; }
  int count() const { return fCount; }

  Qt::ItemFlags flags() const override;
  QVariant data(int role) const override;
  bool canDelete() const override { return false; }
  bool canRename() const override { return false; }
  bool canEdit() const override { return false; }
  bool canMoveToTop() const override { return false; }
  void sortNodes(QList<BRAlbumsPaneModelNode*>& nodes) const override;
  // The name a date key's row shows at its level.
  static QString drawnName(int32_t dateKey, BRAlbumsPaneTypes::AlbumDateNodeType level, const QString& stored);

 protected:
  ~BRAlbumsPaneModelDateAlbumNode() override = default;

 private:
  int32_t fDateKey;
  BRAlbumsPaneTypes::AlbumDateNodeType fLevel;
  int fCount = 0;
};
