// The exported metadata functions for image geometry and format: orientations, colour space,
// resolutions, sample layout, dimensions and panorama data.
#include "MetaDataCalls.h"

QV_META_GET(QVMetaDataGetOrientation, QVMetaDataOrientation, GetOrientation)
QV_META_GET(QVMetaDataGetCameraOrientation, QVMetaDataOrientation, GetCameraOrientation)
QV_META_SET_CODE(QVMetaDataSetOrientation, QVMetaDataOrientation, SetOrientation)
QV_META_SET_CODE(QVMetaDataSetCameraOrientation, QVMetaDataOrientation, SetCameraOrientation)

QV_META_FIELD_INT32(QVMetaDataGetColorSpace, QVMetaDataSetColorSpace, kQVMetaDataNameSpaceGlobal, kQVMetaDataColorSpace)
QV_META_FIELD_INT32(QVMetaDataGetSamplesPerPixel, QVMetaDataSetSamplesPerPixel, kQVMetaDataNameSpaceGlobal,
                    kQVMetaDataSamplesPerPixel)
QV_META_FIELD_INT32(QVMetaDataGetCompressedBitsPerPixel, QVMetaDataSetCompressedBitsPerPixel,
                    kQVMetaDataNameSpaceGlobal, kQVMetaDataCompressedBitsPerPixel)

bool QVMetaDataGetBitsPerSample(QVMetaDataRef h, int32_t* outBits) {
  QV_META_REQUIRE_OUT(h, outBits);
  return Model(h)->GetValueInt32(kQVMetaDataNameSpaceGlobal, kQVMetaDataBitsPerSample, outBits);
}

QV_META_SET(QVMetaDataSetBitsPerSample, int32_t, SetBitsPerSample)

bool QVMetaDataGetResolutionUnits(QVMetaDataRef h, int32_t* outUnit) {
  QV_META_REQUIRE_OUT(h, outUnit);
  return Model(h)->GetValueInt32(kQVMetaDataNameSpaceGlobal, kQVMetaDataResolutionUnit, outUnit);
}

int QVMetaDataSetResolutionUnits(QVMetaDataRef h, int32_t unit) {
  QV_META_REQUIRE(h, kQVResultBadParam);
  if (unit < 0 || unit > 2) return kQVResultBadParam;  // refused without logging
  return QVGuard([&] {
    Model(h)->SetValueInt32(kQVMetaDataNameSpaceGlobal, kQVMetaDataResolutionUnit, unit);
    return 0;
  });
}

bool QVMetaDataGetResolution(QVMetaDataRef h, QVRational* outX, QVRational* outY) {
  if (outX) *outX = {};
  if (outY) *outY = {};
  QV_META_REQUIRE(h, false);
  QV_META_REQUIRE(outX, false);
  QV_META_REQUIRE(outY, false);
  MetaDataModel* model = Model(h);
  const bool x = model->GetValueRational(kQVMetaDataNameSpaceGlobal, kQVMetaDataXResolution, outX);
  const bool y = model->GetValueRational(kQVMetaDataNameSpaceGlobal, kQVMetaDataYResolution, outY);
  return x && y;
}

int QVMetaDataSetResolution(QVMetaDataRef h, QVRational x, QVRational y) {
  QV_META_REQUIRE(h, kQVResultBadParam);
  return QVGuard([&] {
    Model(h)->SetValueRational(kQVMetaDataNameSpaceGlobal, kQVMetaDataXResolution, x);
    Model(h)->SetValueRational(kQVMetaDataNameSpaceGlobal, kQVMetaDataYResolution, y);
    return 0;
  });
}

bool QVMetaDataGetFocalPlaneResolutionRational(QVMetaDataRef h, QVRational* outX, QVRational* outY, int32_t* outUnit) {
  if (outX) *outX = {};
  if (outY) *outY = {};
  if (outUnit) *outUnit = 1;
  QV_META_REQUIRE(h, false);
  QV_META_REQUIRE(outX, false);
  QV_META_REQUIRE(outY, false);
  QV_META_REQUIRE(outUnit, false);
  MetaDataModel* model = Model(h);
  model->GetValueInt32(kQVMetaDataNameSpaceGlobal, kQVMetaDataFocalPlaneResolutionUnit, outUnit);
  const bool x = model->GetValueRational(kQVMetaDataNameSpaceGlobal, kQVMetaDataFocalPlaneXResolution, outX);
  const bool y = model->GetValueRational(kQVMetaDataNameSpaceGlobal, kQVMetaDataFocalPlaneYResolution, outY);
  return x && y;
}

bool QVMetaDataGetFocalPlaneResolution(QVMetaDataRef h, float* outX, float* outY, int32_t* outUnit) {
  if (outX) *outX = 0;
  if (outY) *outY = 0;
  QVRational x, y;
  const bool found = QVMetaDataGetFocalPlaneResolutionRational(h, outX && outY ? &x : nullptr, &y, outUnit);
  if (found) {
    *outX = QVUtilsRationalToFloat(x);
    *outY = QVUtilsRationalToFloat(y);
  }
  return found;
}

QV_META_GET(QVMetaDataGetDimensions, _QVSize, GetDimensions)
QV_META_SET_CODE(QVMetaDataSetDimensions, _QVSize, SetDimensions)
QV_META_GET(QVMetaDataGetPanoramaData, QVMetaDataPanoramaData, GetPanoramaData)

int QVMetaDataSetPanoramaData(QVMetaDataRef h, const QVMetaDataPanoramaData* data) {
  QV_META_REQUIRE(h, kQVResultBadParam);
  QV_META_REQUIRE(data, kQVResultBadParam);
  return QVGuard([&] { return Of(h)->SetPanoramaData(*data); });
}
