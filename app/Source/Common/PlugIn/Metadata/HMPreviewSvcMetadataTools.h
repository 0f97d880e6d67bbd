// The catalogue tools the preview service asks about the photos it renders: their edit settings,
// size, orientation, camera and lens data, and what reading a file taught it stored back.
#pragma once

#include "QVPreviewSvc.h"

// Owned by the preview service that it is given to.
class HMPreviewSvcMetadataTools : public IQVPreviewSvcMetadataTools {
 public:
  HMPreviewSvcMetadataTools() = default;
  ~HMPreviewSvcMetadataTools() override = default;

  // Whether the preset service keeps edit settings for the photo under the current key.
  bool hasSettings(const QString& photoID) override;
  // 1063 without the catalogue; its code for a failed read (logged); 0 otherwise.
  int getDocBounds(const QVExploreKey& key, QSize& size) override;
  // The lens data only with the preference that corrects raw photos' lenses on; the colour
  // profile is the record's colour space.
  int getMetadata(const QVExploreKey& key, int& orientation, QString& make, QString& model,
                  QVImageFormatLensDataRef& lens, QSize& size, QString& colorProfile) override;
  // A photo read for the first time takes all of the file's fields, and so does one whose record
  // changed before the file did (but for its rating, label, flag, keywords, turn and preset);
  // otherwise, and always for a reader that decoded the picture or a file dated in the future as
  // its capture, only the fields the record lacks are filled. The file's colour space is taken;
  // a decoding reader gives the size, a raw reader the lens. The blur hash is kept in the record.
  int saveMetadata(const QVExploreKey& key, int readerKind, const QVExploreMetadataProperties* fileRecord,
                   const QString& blurHash, bool& orientationChanged, int& orientation) override;

  // The record key of a photo's picture hash.
  static constexpr const char* kBlurHashKey = "blurHash";
};
