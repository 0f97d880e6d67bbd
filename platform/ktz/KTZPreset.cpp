// The stand-in module preset: data kept, calls recorded.
#include "KTZPreset.h"

// Stores byte copies of a preset's two data parts and logs each setter, load, save and clear in
// call order. Loading and saving touch no data and return the results set beforehand.
void KTZPreset::setInfo(CFDataRef info) {
  fInfo = info ? QByteArray(reinterpret_cast<const char*>(CFDataGetBytePtr(info)), int(CFDataGetLength(info)))
               : QByteArray();
  fCalls.append(QStringLiteral("setInfo(%1)").arg(fInfo.size()));
}

void KTZPreset::setExtendedInfo(CFDataRef info) {
  // The bytes are copied, so the caller may release its CFData straight afterwards.
  fExtendedInfo = info ? QByteArray(reinterpret_cast<const char*>(CFDataGetBytePtr(info)), int(CFDataGetLength(info)))
                       : QByteArray();
  // Measured after the assignment, so null logs "setExtendedInfo(0)", just as empty data does.
  fCalls.append(QStringLiteral("setExtendedInfo(%1)").arg(fExtendedInfo.size()));
}

int KTZPreset::loadExtendedData(bool sixteenBit, int depth) {
  // For example, true and 16 log "loadExtendedData(1,16)".
  fCalls.append(QStringLiteral("loadExtendedData(%1,%2)").arg(int(sixteenBit)).arg(depth));
  return fLoadResult;
}

int KTZPreset::saveExtendedData(bool sixteenBit, int depth) {
  fCalls.append(QStringLiteral("saveExtendedData(%1,%2)").arg(int(sixteenBit)).arg(depth));
  return fSaveResult;
}

void KTZPreset::clearExtendedData() { fCalls.append(QStringLiteral("clearExtendedData")); }
