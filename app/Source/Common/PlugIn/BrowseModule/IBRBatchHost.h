// What a batch job asks of the batch that runs it: where to save a photo's copy, in which
// format and JPEG quality. The batch answers from the worker thread.
#pragma once

#include "QVImageFormatDesc.h"
#include "QVQtPath.h"

class IBRBatchHost {
 public:
  virtual ~IBRBatchHost() = default;
  // The first free output path for the source (empty when none can be made).
  virtual QVQtPath getSavePath(const QVQtPath& source) = 0;
  virtual QVImageFormatType getSaveFileType() = 0;
  virtual int getSaveJpegQuality() const = 0;
  virtual QVImageFormatType getFileTypeForPath(const QVQtPath& path) = 0;
};
