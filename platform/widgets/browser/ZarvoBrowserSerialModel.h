// Change serials per photo GUID: a photo's serial grows whenever its look changes, so a
// thumbnail made for an older serial is known to be out of date. Any thread.
#pragma once

#include <QHash>
#include <QString>

#include <array>
#include <atomic>
#include <mutex>

class ZarvoBrowserSerialModel {
 public:
  ZarvoBrowserSerialModel() = default;
  ZarvoBrowserSerialModel(const ZarvoBrowserSerialModel&) = delete;
  ZarvoBrowserSerialModel& operator=(const ZarvoBrowserSerialModel&) = delete;

  // The GUID's serial; 0 for a GUID never given one.
  int serial(const QString& guid) const;
  // Gives the GUID a new serial, higher than every serial handed out before, and returns it.
  int makeSerial(const QString& guid);

 private:
  static constexpr size_t kShards = 16;
  struct Shard {
    mutable std::mutex lock;
    QHash<QString, int> serials;
  };
  Shard& shardOf(const QString& guid) const;

  std::atomic<int> fNext{0};
  mutable std::array<Shard, kShards> fShards;
};
