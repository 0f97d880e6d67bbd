// Renders one preview of one file: the road its kind takes (embedded raw preview, reduced
// decode, stored composite, first video frame), turned upright once and fitted to the request.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <cstdint>

#include "QVProgress.h"

struct QVPreviewRenderResult {
  int error = 0;
  QImage picture;
  // A raw file whose largest embedded preview is smaller than the request: a decode of its raw
  // data would give a better picture.
  bool rawDecodeWouldBeBetter = false;
  // Which road the picture took ("embedded", "raw-decode", "reduced-decode", "composite").
  QString road;
  // The render's working memory: the decoded image (or the band of its rows the fit holds), the
  // fit's rows and the fitted picture together (0 when no picture was made).
  int64_t workingBytes = 0;
  // The size of the image the reader decoded: a reduced decode's scale, an embedded preview's
  // own size (empty when no picture was made).
  QSize decodedSize;
};

class QVPreviewRender {
 public:
  // The first state's picture of the file at path, fitted to size; progress (may be null)
  // cancels the read.
  static QVPreviewRenderResult render(const QString& path, QSize size, QVProgressRef progress);
  // A raw file's own embedded preview (the camera's rendering), fitted to size: never a decode of
  // its raw data. 1026 when the file holds no preview.
  static QVPreviewRenderResult renderEmbedded(const QString& path, QSize size, QVProgressRef progress);
  // The raw reader's reduced decode of a raw file's data, fitted to size.
  static QVPreviewRenderResult renderRawData(const QString& path, QSize size, QVProgressRef progress);
  // Whether the path names a camera raw file by its extension.
  static bool isRaw(const QString& path);
  // 0 when the path names a regular file that may be opened; 1003 for a FIFO, device, socket
  // or folder (never opened). A missing file answers 0: the reader reports it with its code.
  static int checkFileKind(const QString& path);
};
