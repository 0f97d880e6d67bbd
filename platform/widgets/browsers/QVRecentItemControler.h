// The list of the recent photos the start page's strip shows: at most ten items, newest first,
// each with the path its key names, watched on a file watcher, with a result view and a
// thumbnail source for the strip.
#pragma once

#include <QList>
#include <QString>

#include <memory>

#include "QVExploreKey.h"

class QFileSystemWatcher;
class QVExploreResultView;
class QVRecentPreviewAdaptor;

class QVRecentItemControler {
 public:
  static constexpr int kMaxItems = 10;

  // watcher is borrowed: it follows the listed files for the list's owner.
  explicit QVRecentItemControler(QFileSystemWatcher* watcher);
  ~QVRecentItemControler();
  QVRecentItemControler(const QVRecentItemControler&) = delete;
  QVRecentItemControler& operator=(const QVRecentItemControler&) = delete;

  // Replaces the items with one per key, in order (keys listed twice and keys the catalogue cannot
  // name left out). Past ten items each further key first drops the last item, then takes its
  // place when its file exists (a key whose file is gone drops the last item all the same).
  // 0, or the first load failure's code (logged unless 1007).
  int load(const QList<QVExploreKey>& keys);
  // The item of key takes the path the catalogue now gives it (a photo renamed or moved), its
  // file watched there; true when its path changed.
  bool followPath(const QVExploreKey& key);
  // The item of from takes the key to (and its path); true when an item had from.
  bool rekey(const QVExploreKey& from, const QVExploreKey& to);
  // A key not listed yet is loaded and put in front, after the last item is dropped when ten are
  // held, and changed is set; a listed key changes nothing. 0, or the load's code (logged
  // unless 1007; changed stays false).
  int update(const QVExploreKey& key, bool& changed);
  // Removes the first item whose stored path equals path (case-sensitive) or with key; the key
  // form makes the result view again even when no item has the key.
  void removeItem(const QString& path);
  void removeItem(const QVExploreKey& key);
  // Removes every item whose file no longer exists; true when one was removed.
  bool updateItems();
  // The stored path of the item with key; empty when no item has it.
  QString itemPath(const QVExploreKey& key) const;
  QList<QVExploreKey> keys() const;
  int count() const { return static_cast<int>(fItems.size()); }

  // The items' keys in order, made anew at every change (the list holds one reference).
  QVExploreResultView* resultView() const { return fResultView; }
  // The strip's thumbnails of the listed photos.
  QVRecentPreviewAdaptor* modelAdaptor() const { return fAdaptor.get(); }

 private:
  struct Item {
    QVExploreKey key;
    QString path;
  };
  int loadItem(const QVExploreKey& key, Item& item) const;
  void watch(const Item& item);
  void unwatch(const Item& item);
  void removeAt(int index);
  void rebuild();

  QFileSystemWatcher* fWatcher;
  QList<Item> fItems;
  QVExploreResultView* fResultView = nullptr;
  std::unique_ptr<QVRecentPreviewAdaptor> fAdaptor;
};
