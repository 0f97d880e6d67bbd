// QVVariant: a tagged value of one of 22 kinds (numbers, geometry, colour, strings, an
// integer vector or a core object reference), owning a heap copy of it.
#pragma once

#include <cstdint>
#include <vector>

#include "CBaseCore.h"
#include "QVCoreTypes.h"
#include "QVString.h"

class QVColor;

// Kinds 1 to 22; 0 is empty. Accessors may only be used on a variant of their own kind.
class QV_EXPORT QVVariant {
 public:
  enum Kind : int32_t {
    kEmpty = 0,
    kUInt8 = 1,
    kUInt16 = 2,
    kInt16 = 3,
    kUInt32 = 4,
    kInt32 = 5,
    kInt64 = 6,
    kFloat = 7,
    kDouble = 8,
    kBool = 9,
    kQVPoint = 10,
    kQVPointF = 11,
    kQVSize = 12,
    kQVSizeF = 13,
    kQVRect = 14,
    kQVRectF = 15,
    kQVOrientation = 16,
    kQVPreviewScene = 17,
    kColor = 18,
    kString = 19,
    kStringList = 20,
    kIntVector = 21,
    kObjectPtr = 22
  };

  QVVariant();
  QVVariant(const QVVariant& other);
  QVVariant(uint8_t value);
  QVVariant(uint16_t value);
  QVVariant(int16_t value);
  QVVariant(uint32_t value);
  QVVariant(int32_t value);
  QVVariant(int64_t value);
  QVVariant(float value);
  QVVariant(double value);
  QVVariant(bool value);
  QVVariant(const _QVPoint& value);
  QVVariant(const _QVPointF& value);
  QVVariant(const _QVSize& value);
  QVVariant(const _QVSizeF& value);
  QVVariant(const _QVRect& value);
  QVVariant(const _QVRectF& value);
  QVVariant(const QVOrientation& value);
  QVVariant(const QVPreviewScene& value);
  QVVariant(const QVColor& value);
  QVVariant(const QVString& value);
  QVVariant(const QVStringList& value);
  QVVariant(const std::vector<int32_t>& value);
  QVVariant(CBaseCore* object);  // one reference held; a null object gives kind 22, no value
  // Text would otherwise silently become a bool; strings travel as QVString.
  QVVariant(const char*) = delete;
  virtual ~QVVariant();

  int32_t kind() const { return fKind; }

  virtual bool isEmpty() const;
  virtual bool isUInt8() const;
  virtual bool isUInt16() const;
  virtual bool isInt16() const;
  virtual bool isUInt32() const;
  virtual bool isInt32() const;
  virtual bool isInt64() const;
  virtual bool isFloat() const;
  virtual bool isDouble() const;
  virtual bool isBool() const;
  virtual bool isQVPoint() const;
  virtual bool isQVPointF() const;
  virtual bool isQVSize() const;
  virtual bool isQvSizeF() const;
  virtual bool isQVRect() const;
  virtual bool isQVRectF() const;
  virtual bool isQVOrientation() const;
  virtual bool isQVPreviewScene() const;
  virtual bool isColor() const;
  virtual bool isString() const;
  virtual bool isStringList() const;
  virtual bool isIntVector() const;
  virtual bool isObjectPtr() const;

  // References to the stored value.
  virtual uint8_t& uint8Value() const;
  virtual uint16_t& uint16Value() const;
  virtual int16_t& int16Value() const;
  virtual uint32_t& uint32Value() const;
  virtual int32_t& int32Value() const;
  virtual int64_t& int64Value() const;
  virtual float& floatValue() const;
  virtual double& doubleValue() const;
  virtual bool& boolValue() const;
  virtual _QVPoint& qvPointValue() const;
  virtual _QVPointF& qvPointFValue() const;
  virtual _QVSize& qvSizeValue() const;
  virtual _QVSizeF& qvSizeFValue() const;
  virtual _QVRect& qvRectValue() const;
  virtual _QVRectF& qvRectFValue() const;
  virtual QVOrientation& qvOrientationValue() const;
  virtual QVPreviewScene& qvPreviewSceneValue() const;
  virtual QVColor& colorValue() const;
  virtual QVString& stringValue() const;
  virtual QVStringList& stringListValue() const;
  virtual std::vector<int32_t>& intVectorValue() const;
  virtual CBaseCore*& objectPtrValue() const;

  // Deep copy of the other's value (kind 22: the same object, one more reference).
  virtual QVVariant& operator=(const QVVariant& other);
  virtual void clear();  // frees the value as its kind requires; empty afterwards

  // Store a new heap copy as the value; they neither set the kind nor free an earlier
  // value (for use on an empty variant).
  virtual void createUInt8(const uint8_t& value);
  virtual void createUInt16(const uint16_t& value);
  virtual void createInt16(const int16_t& value);
  virtual void createUInt32(const uint32_t& value);
  virtual void createInt32(const int32_t& value);
  virtual void createInt64(const int64_t& value);
  virtual void createFloat(const float& value);
  virtual void createDouble(const double& value);
  virtual void createBool(const bool& value);
  virtual void createQVPoint(const _QVPoint& value);
  virtual void createQVPointF(const _QVPointF& value);
  virtual void createQVSize(const _QVSize& value);
  virtual void createQVSizeF(const _QVSizeF& value);
  virtual void createQVRect(const _QVRect& value);
  virtual void createQVRectF(const _QVRectF& value);
  virtual void createQVOrientation(const QVOrientation& value);
  virtual void createQVPreviewScene(const QVPreviewScene& value);
  virtual void createQVColor(const QVColor& value);
  virtual void createQVString(const QVString& value);
  virtual void createQVStringList(const QVStringList& value);
  virtual void createIntVector(const std::vector<int32_t>& value);
  virtual void createObjectPtr(CBaseCore* object);  // adds a reference to a non-null object

  // Forgets the value without freeing it, for a caller that has taken it over.
  virtual void reset();

 private:
  template <class T>
  T& As(int32_t kind) const;

  int32_t fKind = kEmpty;
  void* fValue = nullptr;
  // Kind 22: the same object as fValue, typed, so objectPtrValue can lend it by reference.
  mutable CBaseCore* fObject = nullptr;
};

// Wraps a plain pointer (not owned, never freed) in a core object so that it can
// travel in a variant as an object reference.
class QV_EXPORT QVVariantPointerContainer : public CBaseCore {
 public:
  explicit QVVariantPointerContainer(void* pointer) : fPointer(pointer) {}
  QVVariantPointerContainer(const QVVariantPointerContainer& other) : CBaseCore(), fPointer(other.fPointer) {}
  QVVariantPointerContainer& operator=(const QVVariantPointerContainer& other) {
    fPointer = other.fPointer;
    return *this;
  }
  void setValue(void* pointer) { fPointer = pointer; }
  void* value() const { return fPointer; }

 private:
  void* fPointer;
};
