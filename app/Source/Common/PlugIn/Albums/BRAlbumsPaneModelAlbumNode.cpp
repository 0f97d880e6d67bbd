// The album row: what it answers the model's roles, and its publish badges.
#include "BRAlbumsPaneModelAlbumNode.h"

#include "BRAlbumsPaneTypes.h"
#include "BRUtils.h"
#include "HMStyledItemDelegate.h"
#include "QVExploreAlbum.h"
#include "QVExploreItemLocker.h"
#include "QVExploreSmartAlbum2.h"

using namespace BRAlbumsPaneTypes;

BRAlbumsPaneModelAlbumNode::BRAlbumsPaneModelAlbumNode(BRAlbumsPaneModel* model, BRAlbumsPaneModelNode* parent)
    : BRAlbumsPaneModelNode(model, parent) {}

Qt::ItemFlags BRAlbumsPaneModelAlbumNode::flags() const {
  if (!fItem) return Qt::NoItemFlags;
  const Qt::ItemFlags base = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled;
  return fItem->type() == kExploreItemAlbum ? base | Qt::ItemIsDropEnabled : base;
}

void BRAlbumsPaneModelAlbumNode::setExploreItem(QVExploreBaseItem* item) {
  BRAlbumsPaneModelNode::setExploreItem(item);
  // The catalogue keeps whether the album is published (sync state 4): the badge follows it.
  if (item && item->type() == kExploreItemAlbum) {
    QVExploreItemLocker lock(item);
    const bool published = item->syncState() == 4;
    if (published != fPublished) setPublished(published);
  }
}

QVariant BRAlbumsPaneModelAlbumNode::data(int role) const {
  switch (role) {
    case Qt::DisplayRole:
      return getName();
    case Qt::DecorationRole:
      return fIcon;
    case Qt::ToolTipRole:
      return fItem ? QVariant(getName()) : QVariant();
    case kAnimateRole:
      return fAnimate;
    case kNodeKindRole:
      if (!fItem) return QVariant();
      return fItem->type() == kExploreItemSmartAlbum ? kNodeSmartAlbum
             : fItem->type() == kExploreItemAlbum    ? kNodeAlbum
                                                     : kNodeOther;
    case kChildCountRole:
      return qint64(childCount());
    case kMemberCountRole: {
      auto* album = dynamic_cast<QVExploreAlbum*>(fItem);
      if (!album) return QVariant();
      QVExploreItemLocker lock(album);
      return int(album->childKeys().size());
    }
    case HMStyledItemDelegate::kBadgeNumberRole:
      return calcBadge();
    case HMStyledItemDelegate::kHoverBadgeRole:
      return calcDrawHover();
    case HMStyledItemDelegate::kHoverBadgeNumberRole:
      return calcHoverBadge();
    case HMStyledItemDelegate::kColorLabelRole: {
      if (!fItem) return QVariant();
      QVExploreItemLocker lock(fItem);
      int32_t label = 0;
      if (auto* album = dynamic_cast<QVExploreAlbum*>(fItem))
        label = album->label();
      else if (auto* smart = dynamic_cast<QVExploreSmartAlbum2*>(fItem))
        label = smart->label();
      return label ? BRUtils::labelNameFromNumber(label) : QString();
    }
    default:
      return QVariant();
  }
}

QVExploreKey BRAlbumsPaneModelAlbumNode::getUniqueId() const {
  if (!fItem) return QVExploreKey();
  QVExploreItemLocker lock(fItem);
  return fItem->key();
}

QString BRAlbumsPaneModelAlbumNode::getGuid() const {
  if (!fItem) return QString();
  QVExploreItemLocker lock(fItem);
  return fItem->guid();
}

QString BRAlbumsPaneModelAlbumNode::getName() const {
  if (!fItem) return QString();
  QVExploreItemLocker lock(fItem);
  return fItem->name();
}

bool BRAlbumsPaneModelAlbumNode::canEdit() const {
  // A date album is made by the catalogue's dates, not edited.
  auto* smart = dynamic_cast<QVExploreSmartAlbum2*>(fItem);
  return !(smart && smart->albumType() == QVExploreSmartAlbum2::kDateAlbum);
}

void BRAlbumsPaneModelAlbumNode::setPublished(bool value) {
  fPublished = value;
  if (!value) {
    fPaused = false;
    fPublishing = false;
    animateEnd();
  }
}

int32_t BRAlbumsPaneModelAlbumNode::exploreType() const { return fItem ? fItem->type() : kExploreItemNone; }

void BRAlbumsPaneModelAlbumNode::setPaused(bool value) {
  if (fPublished) fPaused = value;
}

void BRAlbumsPaneModelAlbumNode::animateBegin() {
  fAnimate = true;
  fAnimateFrame = kBadgeSpinnerFirst;
}

void BRAlbumsPaneModelAlbumNode::animateNext() {
  if (!fAnimate) return;
  fAnimateFrame = fAnimateFrame >= kBadgeSpinnerLast ? int(kBadgeSpinnerFirst) : fAnimateFrame + 1;
}

void BRAlbumsPaneModelAlbumNode::animateEnd() {
  fAnimate = false;
  fAnimateFrame = 0;
}

bool BRAlbumsPaneModelAlbumNode::canPublish() const { return fItem && fItem->type() == kExploreItemAlbum; }

int BRAlbumsPaneModelAlbumNode::calcBadge() const {
  if (fAnimate) return fAnimateFrame;
  if (fPublishing) return fPaused ? kBadgePaused : kBadgePublished;
  return fPublished ? kBadgePublished : kBadgeNone;
}

int BRAlbumsPaneModelAlbumNode::calcHoverBadge() const {
  if (fAnimate) return fPublishing ? kBadgeUnpublish : kBadgePublishedHover;
  return fPublished ? kBadgeUnpublish : kBadgeNone;
}
