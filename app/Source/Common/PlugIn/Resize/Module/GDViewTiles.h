// The enlargement the resize view shows at its zoom, tile by tile as the preview worker renders
// it: the whole photo blown up quickly first, each 512-pixel tile replaced by the engine's own.
#pragma once

#include <QImage>
#include <QObject>
#include <QRect>

#include "GDResizeListener.h"
#include "GDResizeTypes.h"
#include "QVImage.h"

class GDResizeBroadcaster;
class GDResizeMgr;

class GDViewTiles : public QObject, public GDResizeListener {
  Q_OBJECT

 public:
  explicit GDViewTiles(QObject* parent = nullptr);
  ~GDViewTiles() override;

  // The pixels the worker enlarges made of the photo at full size (16-bit RGB, one reference for
  // the caller; null for a null photo or when they cannot be made). Any thread.
  static QVImageRef createInput(const QImage& photo);
  // Those pixels of the photo shown (retained; null: none); the tiles of the one before are dropped.
  void setInput(QVImageRef input);
  bool hasPhoto() const { return fInput != nullptr; }
  // The part of the output in view (output pixels) of the photo enlarged by scale with the
  // algorithm: its tiles queued in reading order, and its picture as made so far (null before
  // the quick enlargement is there, or without a photo).
  QImage region(const GDAlgorithmSettings& settings, double scale, const QRect& outputRegion);
  // Nothing in view (the fit, Compare): the queued tiles are dropped.
  void idle();
  // Of the last region asked for: its tiles the engine has finished, all its tiles, and the
  // preview generation it belongs to.
  int sharpTiles() const { return fSharp; }
  int tilesInView() const { return fInView; }
  int generation() const;

 signals:
  // A tile came in (on the main thread).
  void changed();

 private:
  void tileDidChangeAsync() override;

  GDResizeBroadcaster* fBroadcaster = nullptr;  // one reference
  GDResizeMgr* fMgr = nullptr;                  // one reference
  QVImageRef fInput = nullptr;                  // 16-bit RGB; one reference
  int fSharp = 0, fInView = 0;
};
