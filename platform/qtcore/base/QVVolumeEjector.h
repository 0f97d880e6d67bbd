// Takes a removable volume out through the system's disk service (UDisks2 on the system bus):
// its file system unmounted, then its drive powered off where the drive allows it.
#pragma once

#include <QString>

class QVVolumeEjector {
 public:
  // device: the volume's block device ("/dev/sdb1"). True once it is unmounted; false when the
  // service is missing, does not answer or refuses (nothing is run in its place).
  static bool eject(const QString& device);
};
