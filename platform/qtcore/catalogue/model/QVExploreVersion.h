// A version of a photo: another set of edits of the same file, naming its original by GUID.
#pragma once

#include "QVExplorePhoto.h"

class QVExploreVersion : public QVExplorePhoto {
 public:
  QVExploreVersion() : QVExplorePhoto(kExploreItemVersion) {}
  // The GUID of the photo this is a version of.
  QString original() const { return fOriginal; }
  void setOriginal(const QString& guid) { fOriginal = guid; }

 protected:
  ~QVExploreVersion() override = default;

 private:
  QString fOriginal;
};
