// Rewriting a JPEG file's metadata without touching its image: the marker segments up to the
// start of scan are read and kept, the EXIF, XMP, ICC and Photoshop segments are replaced or
// inserted from a metadata object, and the compressed data is copied from stream to stream.
#pragma once

#include <cstdint>
#include <vector>

#include "CBaseCore.h"
#include "QVColorProfile.h"
#include "QVStream.h"

class MetaData;

class QV_EXPORT QVJpegParser : public CBaseCore {
 public:
  struct Marker {
    uint16_t code;              // 0xFFxx
    std::vector<uint8_t> data;  // without the code and the length field
  };

  QVJpegParser();
  ~QVJpegParser() override;

  // Parses the segments up to and including the start of scan; the rest of the stream is
  // the image data, copied from this stream when writing (it stays retained until then).
  // 0, 1027 for a stream that is not a JPEG this parser takes, or a metadata or stream code.
  int read(QVStreamRef stream);
  // Updates the segments from the metadata (when there is one) and writes the file.
  int write(QVStreamRef stream);

  void setMetaData(MetaData* metaData);
  MetaData* getMetaData() const { return fMetaData; }
  void setColorProfile(QVColorProfileRef profile);
  const std::vector<Marker>& getSegments() const { return fSegments; }

 private:
  int readMetaData();
  int updateExif();
  int updateXmp();
  int updateIcc();
  int updatePhotoshop();
  int writeSegments(QVStreamRef stream) const;
  int copyImageData(QVStreamRef stream) const;

  std::vector<Marker> fSegments;
  QVStreamRef fSource = nullptr;
  uint64_t fImageStart = 0;
  uint64_t fImageLength = 0;
  MetaData* fMetaData = nullptr;
  QVColorProfileRef fProfile = nullptr;
};
