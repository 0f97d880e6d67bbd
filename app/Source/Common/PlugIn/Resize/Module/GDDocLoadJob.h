// How the resize module reads a photo: a first picture at once (a raw's embedded preview, any
// other file decoded reduced), then the whole photo on a worker, a raw developed with its edit.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <functional>

typedef struct __QVProgress* QVProgressRef;

class GDDocLoadJob {
 public:
  // The picture of the photo at path that fits side x side in *outPicture, and the photo's own
  // size (upright) in *outPhotoSize. 0; 1052 for a photo whose pixels are not RGB (grey, CMYK),
  // logged; 1016 when the file cannot be read (a null picture).
  static int readPreview(const QString& path, int side, QImage* outPicture, QSize* outPhotoSize);
  // The photo's size (upright) as its file's header gives it, without decoding; invalid for a
  // raw and for a file the header does not tell.
  static QSize headerSize(const QString& path);

  // The whole photo as 8-bit sRGB pixels in *outPicture (its size in pixels the picture's),
  // upright and with its edit: the photo's current settings stored for guid (its catalogue id;
  // empty: none), developed through the edit stack; a JPEG without an edit is decoded straight
  // into the picture. Any thread; cancel (may be null) is polled by the reads. 0; 1007 when
  // cancelled; 1052 for a photo whose pixels are not RGB (grey, CMYK), logged; 1016 for a file
  // that does not read; the reader's or the develop's code.
  static int run(const QString& path, QVProgressRef cancel, QImage* outPicture, const QString& guid = QString());

  // Tests: called on the worker before every read with its cancel progress (a slow source).
  using Hook = std::function<void(QVProgressRef cancel)>;
  static void setHookForTests(Hook hook);
  // Tests: called on the worker with the picture of a read that succeeded (an edit that crops).
  using PictureHook = std::function<void(QImage& picture)>;
  static void setPictureHookForTests(PictureHook hook);
};
