// The catalogue's edit bits of a photo (what its searches and counts test) kept with the photo's
// current settings record: written each time the settings service stores or removes one.
#pragma once

#include <QByteArray>
#include <QString>

class HMEditBitsWriter {
 public:
  // From now on every change of a photo's current edit settings writes its bits (the settings
  // service's observer; any thread).
  static void install();
  // No more writes.
  static void uninstall();
  // The photo's bits from the record's data (empty: no record, 0x2): 0, also for an id the
  // catalogue does not hold (a preset's) or bits already stored; the catalogue's code; the
  // archive's code for data that does not read (nothing written).
  static int write(const QString& guid, const QByteArray& data);
};
