// Decides when a photo's settings sidecar is written from the catalogue's side: a photo whose
// marks, keywords, text fields, place or version name changed gets its sidecar written anew.
#pragma once

#include <QList>
#include <QString>

#include <memory>

#include "QVExploreServiceChange.h"

class HMListenerQueue;

class HMExploreSvcListener {
 public:
  // Listens to the running catalogue (batches at most every 100 ms) and starts the work thread;
  // without a catalogue it listens to nothing and still starts and stops.
  HMExploreSvcListener();
  ~HMExploreSvcListener();
  HMExploreSvcListener(const HMExploreSvcListener&) = delete;
  HMExploreSvcListener& operator=(const HMExploreSvcListener&) = delete;

  // Stops listening, then ends the thread after its pass (waits for it). Again: nothing.
  void shutdown();
  // A batch of the catalogue's changes (its bus thread): photos, versions and videos added or
  // changed in what a sidecar holds are queued. Changes the cloud sync made are left alone.
  void message(const QList<_QVExploreServiceChange>& changes);

  // The name a change is queued under: the item's GUID, or "#<id>" when the change names only its
  // key (empty: not queued). What a sidecar holds changed for: marks, keywords and text fields
  // (kHintUserMetadata, kHintMetadata), a new place (kHintPath); a photo added with marks (one put
  // back from the Trash) too, one added without them not (browsing a folder writes nothing).
  static QString queuedName(const _QVExploreServiceChange& change);

  // Tests: waits until nothing is queued or being written (at most ms).
  bool waitIdleForTesting(int ms);
  // Tests: how many queued names the thread has handled, written or not.
  int handledForTesting() const;

 private:
  class Proxy;
  void write(const QString& name);
  Proxy* fProxy = nullptr;  // one reference, null after shutdown
  std::unique_ptr<HMListenerQueue> fQueue;
};
