// The scratch document of a catalogued photo's settings and the record made from it again.
#include "PhotoScratchDoc.h"

#include <QDateTime>

#include "HMConstants.h"
#include "PCScratchDoc.h"
#include "PCStackDocCtrlr.h"
#include "QVNDPresetWrapper.h"

namespace hmdoc {

// Turns a photo's stored settings into a document that can be changed, and wraps the changed bytes
// in a record again. The caller passes the same current to both functions and edits the document
// in between. Without a record, the photo's frame has to be read first, since it gives both the
// layer's size and the turn applied after the document exists.
int PhotoScratchDoc(const QString& guid, QVNDPresetWrapper* current, QVRef<PCStackDocCtrlr>& doc) {
  if (current) return PCMakeScratchDoc(_QVRectF{0, 0, 0, 0}, current->data(), doc);
  _QVRectF rect{0, 0, 0, 0};
  QVMetaDataOrientation orientation = 1;
  int err = PCCataloguedPhotoFrame(guid, rect, orientation);
  if (err == 0) err = PCMakeScratchDoc(rect, QByteArray(), doc);
  if (err == 0) err = doc->rotate(orientation, false, false);
  return err;
}

QVRef<QVNDPresetWrapper> PhotoRecordWith(const QString& guid, QVNDPresetWrapper* current, const QByteArray& bytes) {
  // The new bytes go onto a copy, because ScratchSettingsCmd keeps current for its undo.
  QVRef<QVNDPresetWrapper> record(current ? current->shallowCopy() : new QVNDPresetWrapper(QByteArray(), guid));
  if (!current) record->setUsage(QVNDPresetWrapper::kUsagePhotoSettings);
  record->setModificationDate(QDateTime::currentDateTimeUtc());
  record->setPluginIDs({HMConstants::currentNDESettingsKey()});
  record->setData(bytes);
  return record;
}

}  // namespace hmdoc
