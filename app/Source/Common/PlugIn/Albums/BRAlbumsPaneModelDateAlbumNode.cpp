// The date album row: its name as drawn, its count and its place among its siblings.
#include "BRAlbumsPaneModelDateAlbumNode.h"

#include <QLocale>

#include <algorithm>

using namespace BRAlbumsPaneTypes;

BRAlbumsPaneModelDateAlbumNode::BRAlbumsPaneModelDateAlbumNode(BRAlbumsPaneModel* model,
                                                               BRAlbumsPaneModelNode* parent, int32_t dateKey,
                                                               AlbumDateNodeType level)
    : BRAlbumsPaneModelAlbumNode(model, parent), fDateKey(dateKey), fLevel(level) {}

Qt::ItemFlags BRAlbumsPaneModelDateAlbumNode::flags() const {
  return fItem ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
}

QString BRAlbumsPaneModelDateAlbumNode::drawnName(int32_t dateKey, AlbumDateNodeType level, const QString& stored) {
  switch (level) {
    case kDateYear:
      return QString::number(dateKey >> 16);
    case kDateMonth:
      // English month names, as the stored names are.
      return QLocale(QLocale::English).standaloneMonthName((dateKey >> 8) & 0xFF);
    case kDateDay:
      return QString::number(dateKey & 0xFF);
    default:
      return stored;
  }
}

QVariant BRAlbumsPaneModelDateAlbumNode::data(int role) const {
  switch (role) {
    case Qt::DisplayRole:
      return drawnName(fDateKey, fLevel, getName());
    case Qt::ToolTipRole:
      return fItem ? QVariant(getName()) : QVariant();
    case kNodeKindRole:
      return fItem ? QVariant(kNodeDateAlbum) : QVariant();
    case kMemberCountRole:
      return fItem ? QVariant(fCount) : QVariant();
    default:
      return BRAlbumsPaneModelAlbumNode::data(role);
  }
}

void BRAlbumsPaneModelDateAlbumNode::sortNodes(QList<BRAlbumsPaneModelNode*>& nodes) const {
  const auto keyOf = [](const BRAlbumsPaneModelNode* node) {
    const auto* date = dynamic_cast<const BRAlbumsPaneModelDateAlbumNode*>(node);
    return date ? date->getDateAlbumKey() : 0;
  };
  // Years newest first; months and days in calendar order.
  const bool newestFirst = fLevel == kDateRoot;
  std::stable_sort(nodes.begin(), nodes.end(), [&](const BRAlbumsPaneModelNode* a, const BRAlbumsPaneModelNode* b) {
    return newestFirst ? keyOf(a) > keyOf(b) : keyOf(a) < keyOf(b);
  });
}
