// The moves a view's keyboard and clicks ask of a selection iterator; the bodies here do nothing
// and answer false, an iterator overrides the moves it makes.
#pragma once

#include <QList>

#include "QVExploreKey.h"
#include "ZarvoBrowserTypes.h"

class IQVSelectionIteratorForClient {
 public:
  virtual ~IQVSelectionIteratorForClient() = default;
  virtual bool selectNextBrowseItem() { return false; }
  virtual bool selectPreviousBrowseItem() { return false; }
  virtual bool selectUpBrowseItem() { return false; }
  virtual bool selectDownBrowseItem() { return false; }
  virtual bool selectFirstBrowseItem() { return false; }
  virtual bool selectLastBrowseItem() { return false; }
  virtual bool selectBrowseItem(const QVExploreKey&, bool, EQVSelectionState) { return false; }
  virtual bool selectBrowseItems(const QList<QVExploreKey>&, bool, EQVSelectionState) { return false; }
  virtual bool deselectBrowseItem(const QVExploreKey&, bool) { return false; }
  virtual bool hasNextBrowseItem() { return false; }
  virtual bool hasPreviousBrowseItem() { return false; }
  virtual bool clearSelectedBrowseItems(bool) { return false; }
  virtual bool selectAllBrowseItems() { return false; }
  virtual void AddRef() {}
  virtual void Release() {}
};
