// Orientation arithmetic of the metadata interface: what an EXIF orientation becomes when the
// picture is turned, and which turn leads from one orientation to another.
#include "QVMetaData.h"

namespace {

struct OrientationTurn {
  QVMetaDataOrientation orientation;
  QVCoreRotateDirection direction;
  QVMetaDataOrientation result;
};

// Directions: 1 none, 2 a quarter turn clockwise, 3 counter-clockwise, 4 a half turn. The
// mirrored orientations turn into each other: 2 and 4 are the horizontal and vertical flips, 5
// and 7 the transpose and the transverse.
constexpr OrientationTurn kOrientationLookupTable[] = {
    {0, 1, 0}, {1, 1, 1}, {8, 1, 8}, {6, 1, 6}, {3, 1, 3}, {2, 1, 2}, {1, 2, 6}, {1, 3, 8}, {1, 4, 3},
    {3, 2, 8}, {3, 3, 6}, {3, 4, 1}, {6, 2, 3}, {6, 3, 1}, {6, 4, 8}, {8, 2, 1}, {8, 3, 3}, {8, 4, 6},
    {2, 2, 7}, {2, 3, 5}, {2, 4, 4}, {4, 1, 4}, {4, 2, 5}, {4, 3, 7}, {4, 4, 2}, {5, 1, 5}, {5, 2, 2},
    {5, 3, 4}, {5, 4, 7}, {7, 1, 7}, {7, 2, 4}, {7, 3, 2}, {7, 4, 5}};

}  // namespace

bool QVMetaDataCheckOrientationValid(QVMetaDataOrientation orientation) { return orientation >= 1 && orientation <= 8; }

QVMetaDataOrientation QVMetaDataCalculateOrientation(QVMetaDataOrientation orientation,
                                                     QVCoreRotateDirection direction) {
  for (const OrientationTurn& row : kOrientationLookupTable)
    if (row.orientation == orientation && row.direction == direction) return row.result;
  return 0;
}

QVCoreRotateDirection QVMetaDataCalcRotateDirection(QVMetaDataOrientation from, QVMetaDataOrientation to) {
  for (const OrientationTurn& row : kOrientationLookupTable)
    if (row.orientation == from && row.result == to) return row.direction;
  return 1;
}

QVMetaDataOrientation QVMetaDataOrientationCombine(QVMetaDataOrientation orientation, QVMetaDataOrientation applied) {
  // The turn from 1 to the applied orientation; a mirrored one is no turn.
  return QVMetaDataCalculateOrientation(orientation, QVMetaDataCalcRotateDirection(1, applied));
}
