// The exported metadata functions for camera and lens names and the exposure: ISO, aperture,
// shutter speed, bias, focal lengths, focus distance and the EXIF exposure codes.
#include "MetaDataCalls.h"

// Binds the exported camera, lens and exposure functions to methods of MetaData and keeps no state
// of its own. Most of them are single macro lines that name the exported function, the value type
// and the method behind it. The functions written out by hand are those that choose an overload by
// the out pointer or have a refusal value of their own. The EXIF codes get a setter and a getter
// from one local macro.
QV_META_COPY(QVMetaDataGetMakeCopy, CFStringRef, GetMakeCopy)
QV_META_COPY(QVMetaDataGetModelCopy, CFStringRef, GetModelCopy)
QV_META_COPY(QVMetaDataGetLensMakeCopy, CFStringRef, GetLensMakeCopy)
QV_META_COPY(QVMetaDataGetLensModelCopy, CFStringRef, GetLensModelCopy)
QV_META_COPY(QVMetaDataGetLensIDCopy, CFStringRef, GetLensIDCopy)
QV_META_COPY(QVMetaDataGetCameraSerialNumberCopy, CFStringRef, GetCameraSerialNumberCopy)
QV_META_COPY(QVMetaDataGetLensSerialNumberCopy, CFStringRef, GetLensSerialNumberCopy)
QV_META_SET(QVMetaDataSetMake, CFStringRef, SetMake)
QV_META_SET(QVMetaDataSetModel, CFStringRef, SetModel)
QV_META_SET(QVMetaDataSetLensMake, CFStringRef, SetLensMake)
QV_META_SET(QVMetaDataSetLensModel, CFStringRef, SetLensModel)
QV_META_SET_OK(QVMetaDataSetLensID, CFStringRef, SetLensID)
QV_META_SET_OK(QVMetaDataSetCameraSerialNumber, CFStringRef, SetCameraSerialNumber)
QV_META_SET_OK(QVMetaDataSetLensSerialNumber, CFStringRef, SetLensSerialNumber)

QV_META_GET(QVMetaDataGetISO, int32_t, GetISO)
QV_META_SET(QVMetaDataSetISO, int32_t, SetISO)
QV_META_COPY(QVMetaDataGetISOCopy, CFStringRef, GetISOCopy)
QV_META_COPY(QVMetaDataGetShutterSpeedCopy, CFStringRef, GetShutterSpeedCopy)
QV_META_COPY(QVMetaDataGetApertureCopy, CFStringRef, GetApertureCopy)
QV_META_COPY(QVMetaDataGetExposureBiasCopy, CFStringRef, GetExposureBiasCopy)
QV_META_COPY(QVMetaDataGetFocalLengthCopy, CFStringRef, GetFocalLengthCopy)

bool QVMetaDataGetAperture(QVMetaDataRef h, float* out) {
  QV_META_REQUIRE_OUT(h, out);
  // The type of out selects the overload of GetAperture: float here, QVRational in the next
  // function. Changing the pointer type in either signature would therefore change which method
  // runs.
  return Of(h)->GetAperture(out);
}

bool QVMetaDataGetApertureRational(QVMetaDataRef h, QVRational* out) {
  QV_META_REQUIRE_OUT(h, out);
  return Of(h)->GetAperture(out);
}

// This one calls GetApertureValue, a different method from the GetAperture behind the two
// functions above, so the three are not interchangeable.
QV_META_GET(QVMetaDataGetApertureValueRational, QVRational, GetApertureValue)
QV_META_SET(QVMetaDataSetAperture, QVRational, SetAperture)
QV_META_SET(QVMetaDataSetShutterSpeed, QVRational, SetShutterSpeed)
QV_META_GET(QVMetaDataGetShutterSpeed, QVRational, GetShutterSpeed)
QV_META_SET(QVMetaDataSetExposureBias, QVRational, SetExposureBias)
QV_META_GET(QVMetaDataGetExposureBias, QVRational, GetExposureBias)
QV_META_SET(QVMetaDataSetFocalLength, QVRational, SetFocalLength)
QV_META_GET(QVMetaDataGetFocalLength, QVRational, GetFocalLength)
QV_META_SET_CODE(QVMetaDataSet35mmFocalLengthEquivalent, float, Set35mmFocalLengthEquivalent)
QV_META_GET(QVMetaDataGet35mmFocalLengthEquivalent, float, Get35mmFocalLengthEquivalent)
QV_META_SET_CODE(QVMetaDataSet35mmScaleFactor, float, Set35mmScaleFactor)
QV_META_GET(QVMetaDataGet35mmScaleFactor, float, Get35mmScaleFactor)

bool QVMetaDataCalc35mmScaleFactor(QVMetaDataRef h, int32_t* out) {
  QV_META_REQUIRE_OUT(h, out);
  return false;  // nothing is computed
}

QV_META_GET(QVMetaDataGetFocusDistance, float, GetFocusDistance)

int QVMetaDataSetFocusDistance(QVMetaDataRef h, float distance) {
  // The setters made by QV_META_EXIF_CODE answer a null handle with kQVResultBadParam; here the
  // result does not single that case out, so a caller who needs to know must test the handle
  // first.
  QV_META_REQUIRE(h, 0);  // logged, and still 0
  return QVGuard([&] { return Of(h)->SetFocusDistance(distance); });
}

// The EXIF codes are cut to their low 16 bits.
#define QV_META_EXIF_CODE(Field)                             \
  int QVMetaDataSet##Field(QVMetaDataRef h, int32_t value) { \
    QV_META_REQUIRE(h, kQVResultBadParam);                   \
    return QVGuard([&] {                                     \
      Of(h)->Set##Field(static_cast<uint16_t>(value));       \
      return 0;                                              \
    });                                                      \
  }                                                          \
  QV_META_GET(QVMetaDataGet##Field, uint16_t, Get##Field)
// Each line makes a pair by pasting the field name, so MetaData must offer both methods: Flash
// needs SetFlash and GetFlash. The setter takes an int32_t but the getter delivers a uint16_t. An
// oversized value is wrapped, not refused: 65537 is passed on as 1 and -1 as 65535.
QV_META_EXIF_CODE(ExposureProgram)
QV_META_EXIF_CODE(MeteringMode)
QV_META_EXIF_CODE(Flash)
QV_META_EXIF_CODE(WhiteBalance)
