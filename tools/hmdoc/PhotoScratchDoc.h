// hmdoc's catalogued-photo settings as a scratch document: the photo's record loaded (or one empty
// layer of the photo's own frame), and the record that keeps the document's settings again.
#pragma once

#include <QByteArray>
#include <QString>

#include "CBaseCore.h"

class PCStackDocCtrlr;
class QVNDPresetWrapper;

namespace hmdoc {

// The document of the photo's settings record (null: the photo has none, so one empty layer of
// the photo's size and orientation): 0 or the failing code.
int PhotoScratchDoc(const QString& guid, QVNDPresetWrapper* current, QVRef<PCStackDocCtrlr>& doc);

// The photo's record holding the settings bytes: a copy of the current record, or a new photo
// settings record, dated now and marked for this system's settings key.
QVRef<QVNDPresetWrapper> PhotoRecordWith(const QString& guid, QVNDPresetWrapper* current, const QByteArray& bytes);

}  // namespace hmdoc
