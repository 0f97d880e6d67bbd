// A freshly opened core document on its way from the file operation through validation to the
// main window: the document, its path and photo location, the open status and whether its
// colour profile was converted while loading.
#pragma once

#include <CoreFoundation/CFURL.h>
#include <QMetaType>

#include <cstdint>

#include "QVDocumentTypes.h"
#include "QVQtPath.h"

class QVPhotoLocation;

class HMDocMsg {
 public:
  HMDocMsg() = default;
  HMDocMsg(const HMDocMsg& other);
  HMDocMsg(HMDocMsg&& other) noexcept;
  HMDocMsg& operator=(const HMDocMsg& other);
  HMDocMsg& operator=(HMDocMsg&& other) noexcept;
  ~HMDocMsg();

  // Each setter takes a reference on the new object and drops the one on the old.
  void setDoc(QVDocRef doc);
  void setInfo(QVPhotoLocation* location);
  void setPath(CFURLRef url);
  void setPath(const QVQtPath& path) { fPath = path; }
  void setStatus(int32_t status) { fStatus = status; }
  void setProfileConverted(bool converted) { fProfileConverted = converted; }

  QVDocRef doc() const { return fDoc; }
  QVPhotoLocation* info() const { return fLocation; }
  const QVQtPath& path() const { return fPath; }
  int32_t status() const { return fStatus; }
  bool profileConverted() const { return fProfileConverted; }

 private:
  void swap(HMDocMsg& other) noexcept;

  QVDocRef fDoc = nullptr;
  QVQtPath fPath;
  QVPhotoLocation* fLocation = nullptr;
  int32_t fStatus = 0;
  bool fProfileConverted = false;
};

Q_DECLARE_METATYPE(HMDocMsg)
