// Change serials in a sharded map with one atomic counter.
#include "ZarvoBrowserSerialModel.h"

ZarvoBrowserSerialModel::Shard& ZarvoBrowserSerialModel::shardOf(const QString& guid) const {
  return fShards[qHash(guid) % kShards];
}

int ZarvoBrowserSerialModel::serial(const QString& guid) const {
  Shard& shard = shardOf(guid);
  std::lock_guard<std::mutex> locker(shard.lock);
  return shard.serials.value(guid, 0);
}

int ZarvoBrowserSerialModel::makeSerial(const QString& guid) {
  Shard& shard = shardOf(guid);
  std::lock_guard<std::mutex> locker(shard.lock);
  // Taken under the shard's lock, so that a GUID's stored serial only ever grows.
  const int serial = fNext.fetch_add(1, std::memory_order_relaxed) + 1;
  shard.serials.insert(guid, serial);
  return serial;
}
