// The maker of the previews the catalogue keeps of the photos of its catalogued roots: the
// cataloguer asks it to make, refresh, drop or read back one photo's catalogue preview.
#pragma once

#include <QImage>

#include <functional>

#include "QVExploreKey.h"

class QVPhotoLocation;

class IQVExploreCatalogPreviewGenerator {
 public:
  virtual ~IQVExploreCatalogPreviewGenerator() = default;
  // Makes the photo's catalogue preview when it is missing. previewExists: the stored one is of
  // the size its folder asks for; keepGoing false: leave the photo alone until its file changes.
  virtual int createPreview(const QVPhotoLocation& location, bool& previewExists, bool& keepGoing) = 0;
  // The photo's file changed: its stored preview is dropped and its shown one made again.
  virtual int updatePreview(const QVPhotoLocation* location) = 0;
  // The photo left the catalogue: its stored preview goes.
  virtual int removePreview(const QVPhotoLocation* location) = 0;
  // The stored preview in sRGB (null when none is stored).
  virtual int getPreview(const QVExploreKey& key, QImage* outImage) = 0;

  // Installed by the catalogue: called with the photo's key and the result of its job (0 made).
  using Completion = std::function<void(const QVExploreKey&, int)>;
  void setCompletion(Completion completion) { fCompletion = std::move(completion); }
  const Completion& completion() const { return fCompletion; }

 private:
  Completion fCompletion;
};
