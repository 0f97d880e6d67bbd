// QVVariant: heap copies per kind, deep assignment, and freeing by kind; kind 22
// shares the object and holds one reference per variant.
#include "QVVariant.h"

#include <cassert>

#include "QVColor.h"

QVVariant::QVVariant() = default;
QVVariant::QVVariant(const QVVariant& other) { operator=(other); }

QVVariant::QVVariant(uint8_t v) : fKind(kUInt8) { createUInt8(v); }
QVVariant::QVVariant(uint16_t v) : fKind(kUInt16) { createUInt16(v); }
QVVariant::QVVariant(int16_t v) : fKind(kInt16) { createInt16(v); }
QVVariant::QVVariant(uint32_t v) : fKind(kUInt32) { createUInt32(v); }
QVVariant::QVVariant(int32_t v) : fKind(kInt32) { createInt32(v); }
QVVariant::QVVariant(int64_t v) : fKind(kInt64) { createInt64(v); }
QVVariant::QVVariant(float v) : fKind(kFloat) { createFloat(v); }
QVVariant::QVVariant(double v) : fKind(kDouble) { createDouble(v); }
QVVariant::QVVariant(bool v) : fKind(kBool) { createBool(v); }
QVVariant::QVVariant(const _QVPoint& v) : fKind(kQVPoint) { createQVPoint(v); }
QVVariant::QVVariant(const _QVPointF& v) : fKind(kQVPointF) { createQVPointF(v); }
QVVariant::QVVariant(const _QVSize& v) : fKind(kQVSize) { createQVSize(v); }
QVVariant::QVVariant(const _QVSizeF& v) : fKind(kQVSizeF) { createQVSizeF(v); }
QVVariant::QVVariant(const _QVRect& v) : fKind(kQVRect) { createQVRect(v); }
QVVariant::QVVariant(const _QVRectF& v) : fKind(kQVRectF) { createQVRectF(v); }
QVVariant::QVVariant(const QVOrientation& v) : fKind(kQVOrientation) { createQVOrientation(v); }
QVVariant::QVVariant(const QVPreviewScene& v) : fKind(kQVPreviewScene) { createQVPreviewScene(v); }
QVVariant::QVVariant(const QVColor& v) : fKind(kColor) { createQVColor(v); }
QVVariant::QVVariant(const QVString& v) : fKind(kString) { createQVString(v); }
QVVariant::QVVariant(const QVStringList& v) : fKind(kStringList) { createQVStringList(v); }
QVVariant::QVVariant(const std::vector<int32_t>& v) : fKind(kIntVector) { createIntVector(v); }
QVVariant::QVVariant(CBaseCore* object) : fKind(kObjectPtr) { createObjectPtr(object); }

QVVariant::~QVVariant() { clear(); }

bool QVVariant::isEmpty() const { return fKind == kEmpty; }
bool QVVariant::isUInt8() const { return fKind == kUInt8; }
bool QVVariant::isUInt16() const { return fKind == kUInt16; }
bool QVVariant::isInt16() const { return fKind == kInt16; }
bool QVVariant::isUInt32() const { return fKind == kUInt32; }
bool QVVariant::isInt32() const { return fKind == kInt32; }
bool QVVariant::isInt64() const { return fKind == kInt64; }
bool QVVariant::isFloat() const { return fKind == kFloat; }
bool QVVariant::isDouble() const { return fKind == kDouble; }
bool QVVariant::isBool() const { return fKind == kBool; }
bool QVVariant::isQVPoint() const { return fKind == kQVPoint; }
bool QVVariant::isQVPointF() const { return fKind == kQVPointF; }
bool QVVariant::isQVSize() const { return fKind == kQVSize; }
bool QVVariant::isQvSizeF() const { return fKind == kQVSizeF; }
bool QVVariant::isQVRect() const { return fKind == kQVRect; }
bool QVVariant::isQVRectF() const { return fKind == kQVRectF; }
bool QVVariant::isQVOrientation() const { return fKind == kQVOrientation; }
bool QVVariant::isQVPreviewScene() const { return fKind == kQVPreviewScene; }
bool QVVariant::isColor() const { return fKind == kColor; }
bool QVVariant::isString() const { return fKind == kString; }
bool QVVariant::isStringList() const { return fKind == kStringList; }
bool QVVariant::isIntVector() const { return fKind == kIntVector; }
bool QVVariant::isObjectPtr() const { return fKind == kObjectPtr; }

template <class T>
T& QVVariant::As(int32_t kind) const {
  // Reading a value as another kind would read past its copy; callers test the kind first.
  assert(fKind == kind && fValue);
  return *static_cast<T*>(fValue);
}

uint8_t& QVVariant::uint8Value() const { return As<uint8_t>(kUInt8); }
uint16_t& QVVariant::uint16Value() const { return As<uint16_t>(kUInt16); }
int16_t& QVVariant::int16Value() const { return As<int16_t>(kInt16); }
uint32_t& QVVariant::uint32Value() const { return As<uint32_t>(kUInt32); }
int32_t& QVVariant::int32Value() const { return As<int32_t>(kInt32); }
int64_t& QVVariant::int64Value() const { return As<int64_t>(kInt64); }
float& QVVariant::floatValue() const { return As<float>(kFloat); }
double& QVVariant::doubleValue() const { return As<double>(kDouble); }
bool& QVVariant::boolValue() const { return As<bool>(kBool); }
_QVPoint& QVVariant::qvPointValue() const { return As<_QVPoint>(kQVPoint); }
_QVPointF& QVVariant::qvPointFValue() const { return As<_QVPointF>(kQVPointF); }
_QVSize& QVVariant::qvSizeValue() const { return As<_QVSize>(kQVSize); }
_QVSizeF& QVVariant::qvSizeFValue() const { return As<_QVSizeF>(kQVSizeF); }
_QVRect& QVVariant::qvRectValue() const { return As<_QVRect>(kQVRect); }
_QVRectF& QVVariant::qvRectFValue() const { return As<_QVRectF>(kQVRectF); }
QVOrientation& QVVariant::qvOrientationValue() const { return As<QVOrientation>(kQVOrientation); }
QVPreviewScene& QVVariant::qvPreviewSceneValue() const { return As<QVPreviewScene>(kQVPreviewScene); }
QVColor& QVVariant::colorValue() const { return As<QVColor>(kColor); }
QVString& QVVariant::stringValue() const { return As<QVString>(kString); }
QVStringList& QVVariant::stringListValue() const { return As<QVStringList>(kStringList); }
std::vector<int32_t>& QVVariant::intVectorValue() const { return As<std::vector<int32_t>>(kIntVector); }

CBaseCore*& QVVariant::objectPtrValue() const {
  assert(fKind == kObjectPtr);
  return fObject;
}

QVVariant& QVVariant::operator=(const QVVariant& other) {
  if (&other == this) return *this;
  if (!isEmpty()) clear();
  if (other.fValue) {
    switch (other.fKind) {
      case kUInt8:
        createUInt8(other.uint8Value());
        break;
      case kUInt16:
        createUInt16(other.uint16Value());
        break;
      case kInt16:
        createInt16(other.int16Value());
        break;
      case kUInt32:
        createUInt32(other.uint32Value());
        break;
      case kInt32:
        createInt32(other.int32Value());
        break;
      case kInt64:
        createInt64(other.int64Value());
        break;
      case kFloat:
        createFloat(other.floatValue());
        break;
      case kDouble:
        createDouble(other.doubleValue());
        break;
      case kBool:
        createBool(other.boolValue());
        break;
      case kQVPoint:
        createQVPoint(other.qvPointValue());
        break;
      case kQVPointF:
        createQVPointF(other.qvPointFValue());
        break;
      case kQVSize:
        createQVSize(other.qvSizeValue());
        break;
      case kQVSizeF:
        createQVSizeF(other.qvSizeFValue());
        break;
      case kQVRect:
        createQVRect(other.qvRectValue());
        break;
      case kQVRectF:
        createQVRectF(other.qvRectFValue());
        break;
      case kQVOrientation:
        createQVOrientation(other.qvOrientationValue());
        break;
      case kQVPreviewScene:
        createQVPreviewScene(other.qvPreviewSceneValue());
        break;
      case kColor:
        createQVColor(other.colorValue());
        break;
      case kString:
        createQVString(other.stringValue());
        break;
      case kStringList:
        createQVStringList(other.stringListValue());
        break;
      case kIntVector:
        createIntVector(other.intVectorValue());
        break;
      case kObjectPtr:
        createObjectPtr(other.objectPtrValue());
        break;
      default:
        break;
    }
  }
  fKind = other.fKind;
  return *this;
}

void QVVariant::clear() {
  switch (fKind) {
    case kUInt8:
      delete static_cast<uint8_t*>(fValue);
      break;
    case kUInt16:
      delete static_cast<uint16_t*>(fValue);
      break;
    case kInt16:
      delete static_cast<int16_t*>(fValue);
      break;
    case kUInt32:
      delete static_cast<uint32_t*>(fValue);
      break;
    case kInt32:
      delete static_cast<int32_t*>(fValue);
      break;
    case kInt64:
      delete static_cast<int64_t*>(fValue);
      break;
    case kFloat:
      delete static_cast<float*>(fValue);
      break;
    case kDouble:
      delete static_cast<double*>(fValue);
      break;
    case kBool:
      delete static_cast<bool*>(fValue);
      break;
    case kQVPoint:
      delete static_cast<_QVPoint*>(fValue);
      break;
    case kQVPointF:
      delete static_cast<_QVPointF*>(fValue);
      break;
    case kQVSize:
      delete static_cast<_QVSize*>(fValue);
      break;
    case kQVSizeF:
      delete static_cast<_QVSizeF*>(fValue);
      break;
    case kQVRect:
      delete static_cast<_QVRect*>(fValue);
      break;
    case kQVRectF:
      delete static_cast<_QVRectF*>(fValue);
      break;
    case kQVOrientation:
      delete static_cast<QVOrientation*>(fValue);
      break;
    case kQVPreviewScene:
      delete static_cast<QVPreviewScene*>(fValue);
      break;
    case kColor:
      delete static_cast<QVColor*>(fValue);
      break;  // through its virtual destructor
    case kString:
      delete static_cast<QVString*>(fValue);
      break;
    case kStringList:
      delete static_cast<QVStringList*>(fValue);
      break;
    case kIntVector:
      delete static_cast<std::vector<int32_t>*>(fValue);
      break;
    case kObjectPtr:
      if (fObject) fObject->Release();
      break;
    default:
      break;
  }
  fKind = kEmpty;
  fValue = nullptr;
  fObject = nullptr;
}

void QVVariant::createUInt8(const uint8_t& v) { fValue = new uint8_t(v); }
void QVVariant::createUInt16(const uint16_t& v) { fValue = new uint16_t(v); }
void QVVariant::createInt16(const int16_t& v) { fValue = new int16_t(v); }
void QVVariant::createUInt32(const uint32_t& v) { fValue = new uint32_t(v); }
void QVVariant::createInt32(const int32_t& v) { fValue = new int32_t(v); }
void QVVariant::createInt64(const int64_t& v) { fValue = new int64_t(v); }
void QVVariant::createFloat(const float& v) { fValue = new float(v); }
void QVVariant::createDouble(const double& v) { fValue = new double(v); }
void QVVariant::createBool(const bool& v) { fValue = new bool(v); }
void QVVariant::createQVPoint(const _QVPoint& v) { fValue = new _QVPoint(v); }
void QVVariant::createQVPointF(const _QVPointF& v) { fValue = new _QVPointF(v); }
void QVVariant::createQVSize(const _QVSize& v) { fValue = new _QVSize(v); }
void QVVariant::createQVSizeF(const _QVSizeF& v) { fValue = new _QVSizeF(v); }
void QVVariant::createQVRect(const _QVRect& v) { fValue = new _QVRect(v); }
void QVVariant::createQVRectF(const _QVRectF& v) { fValue = new _QVRectF(v); }
void QVVariant::createQVOrientation(const QVOrientation& v) { fValue = new QVOrientation(v); }
void QVVariant::createQVPreviewScene(const QVPreviewScene& v) { fValue = new QVPreviewScene(v); }
void QVVariant::createQVColor(const QVColor& v) { fValue = new QVColor(v); }
void QVVariant::createQVString(const QVString& v) { fValue = new QVString(v); }
void QVVariant::createQVStringList(const QVStringList& v) { fValue = new QVStringList(v); }
void QVVariant::createIntVector(const std::vector<int32_t>& v) { fValue = new std::vector<int32_t>(v); }

void QVVariant::createObjectPtr(CBaseCore* object) {
  if (object) object->AddRef();
  fValue = object;
  fObject = object;
}

void QVVariant::reset() {
  fKind = kEmpty;
  fValue = nullptr;
  fObject = nullptr;
}
