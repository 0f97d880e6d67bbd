// The sync listener's batches: counted as they are delivered; nothing acts on them yet.
#include "BRDevivIzuvaraListener.h"

void BRDevivIzuvaraListener::message(const QList<_QVExploreServiceChange>& changes) {
  if (changes.isEmpty()) return;
  fBatches.fetch_add(1);
}
