// The model adaptor's listener on the catalogue's change bus: each batch drops the items kept
// for the cells' paints that it names; a back-pointer cleared before it is unregistered.
#pragma once

#include <QList>

#include <atomic>

#include "QVExploreService.h"
#include "QVExploreServiceChange.h"

class BRModelAdaptor;

class BRModelAdaptorRecordListener : public QVExploreService::IListener {
 public:
  explicit BRModelAdaptorRecordListener(BRModelAdaptor* adaptor) : fAdaptor(adaptor) {}
  void message(const QList<_QVExploreServiceChange>& changes) override;
  void clearAdaptor() { fAdaptor.store(nullptr); }

 private:
  std::atomic<BRModelAdaptor*> fAdaptor;
};
