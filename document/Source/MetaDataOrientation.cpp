// The metadata object's orientations: the orientation to show and the camera's, and the
// table that composes an applied orientation with the current one.
#include "MetaData.h"
#include "QVMetaData.h"

#include "MetaDataNameSpaces.h"
#include "QVLog.h"

using namespace metans;

namespace {

int StoreOrientation(MetaDataModel* model, CFStringRef field, QVMetaDataOrientation orientation, int32_t lowest) {
  if (orientation < lowest || orientation > 8) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  model->SetValueInt32(kGlobal, field, orientation);
  return 0;
}
}  // namespace

// Every pair of the eight EXIF orientations: applied ∘ current⁻¹, where each code is the
// turn or mirror that shows the stored pixels upright (1 as stored, 2 mirrored, 3 half turn,
// 4 upside-down mirror, 5 transpose, 6 quarter turn clockwise, 7 transverse, 8 quarter turn
// counter-clockwise).
// clang-format off
const MetaData::OrientationRow MetaData::kOrientationLookupTable[kOrientationRowCount] = {
    {1, 1, 1}, {1, 2, 2}, {1, 3, 3}, {1, 4, 4}, {1, 5, 5}, {1, 6, 6}, {1, 7, 7}, {1, 8, 8},
    {2, 1, 2}, {2, 2, 1}, {2, 3, 4}, {2, 4, 3}, {2, 5, 8}, {2, 6, 7}, {2, 7, 6}, {2, 8, 5},
    {3, 1, 3}, {3, 2, 4}, {3, 3, 1}, {3, 4, 2}, {3, 5, 7}, {3, 6, 8}, {3, 7, 5}, {3, 8, 6},
    {4, 1, 4}, {4, 2, 3}, {4, 3, 2}, {4, 4, 1}, {4, 5, 6}, {4, 6, 5}, {4, 7, 8}, {4, 8, 7},
    {5, 1, 5}, {5, 2, 6}, {5, 3, 7}, {5, 4, 8}, {5, 5, 1}, {5, 6, 2}, {5, 7, 3}, {5, 8, 4},
    {6, 1, 8}, {6, 2, 7}, {6, 3, 6}, {6, 4, 5}, {6, 5, 2}, {6, 6, 1}, {6, 7, 4}, {6, 8, 3},
    {7, 1, 7}, {7, 2, 8}, {7, 3, 5}, {7, 4, 6}, {7, 5, 3}, {7, 6, 4}, {7, 7, 1}, {7, 8, 2},
    {8, 1, 6}, {8, 2, 5}, {8, 3, 8}, {8, 4, 7}, {8, 5, 4}, {8, 6, 3}, {8, 7, 2}, {8, 8, 1},
};
// clang-format on

QVMetaDataOrientation MetaData::AdjustOrientation90(QVMetaDataOrientation current, QVMetaDataOrientation applied) {
  for (const OrientationRow& row : kOrientationLookupTable)
    if (row.current == current && row.applied == applied) return row.result;
  return current;
}

bool MetaData::GetOrientation(QVMetaDataOrientation* outOrientation) const {
  return GetInt32(kGlobal, kQVMetaDataOrientation, outOrientation);
}

int MetaData::SetOrientation(QVMetaDataOrientation orientation) {
  return StoreOrientation(fModel, kQVMetaDataOrientation, orientation, 0);
}

bool MetaData::GetCameraOrientation(QVMetaDataOrientation* outOrientation) const {
  return GetInt32(kGlobal, kQVMetaDataCameraOrientation, outOrientation);
}

int MetaData::SetCameraOrientation(QVMetaDataOrientation orientation) {
  return StoreOrientation(fModel, kQVMetaDataCameraOrientation, orientation, 1);
}
