// The resize module's view: the photo on a black, grey or white background, fitted to the view
// or at a zoom up to 400 percent of the output's size, and the before and after of Compare; after,
// the output's crop with the tile grid or the gallery wrap's wings and fold drawn over it, and an
// enlargement at a zoom drawn tile by tile as the preview worker renders it.
#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QRect>
#include <QString>
#include <QWidget>

#include <memory>

#include "CBaseCore.h"
#include "GDResizeTypes.h"
#include "QVImage.h"

class GDStackCtrlr;
class GDViewTiles;
class QVCoreViewDisplayCube;

class GDView : public QWidget {
  Q_OBJECT

 public:
  enum Background { kBlack = 0, kGrey, kWhite };
  static constexpr int kMaxZoom = 400;

  explicit GDView(QWidget* parent = nullptr);
  ~GDView() override;

  // The picture shown (the preview, then the full-resolution photo) and the photo's size in
  // pixels it stands for.
  void setImage(const QImage& image, QSize photoSize);
  // The whole photo in place of the first picture, with the pixels its enlargement is made of
  // (as decoded, retained; null: none). The first picture is still painted where the photo is
  // shown no larger than it (the fit of a large photo).
  void setWholeImage(const QImage& image, QVImageRef tilesInput);
  // The picture shown, turned as the settings stand.
  const QImage& image() const { return fImage; }
  // Quarter turns clockwise the picture is shown at (0 … 3): the photo turned in the module.
  void setTurns(int turns);
  int turns() const { return fTurns; }
  // The size of the output the settings give, in pixels.
  void setOutputSize(QSize output);
  // 0: fit; else percent of the output's size, held to 1 … 400.
  void setZoom(int percent);
  int zoom() const { return fZoom; }
  void setBackground(Background background);
  Background background() const { return fBackground; }
  static QColor backgroundColor(Background background);
  // The soft proof the view is drawn through (an empty profile: none): everything painted goes
  // through the proof's transform from sRGB to the display, as the output would print. false when
  // the proof cannot be made (the view is drawn as before).
  bool setSoftProof(const QString& profile, int intent, bool simulatePaperAndInk, bool gamutCheck);
  bool softProofed() const { return fProof != nullptr; }
  // Before: the photo at its own size; after: at the output's.
  void setCompare(bool compare);
  bool compare() const { return fCompare; }
  // The photo's settings (retained; null: none): after, the view shows their crop with the
  // screen's overlays of the tiles or the wrap. Called again whenever the settings change.
  void setStack(GDStackCtrlr* stack);
  // The scale from the photo's pixels to the screen's at the zoom (the fit's when 0: the whole
  // picture shown, wings included).
  double displayScale() const;
  // The algorithm the enlargement's tiles are rendered with.
  void setAlgorithm(const GDAlgorithmSettings& settings);
  // The tiles of the enlargement (owned by the view), drawn over the picture at a zoom.
  GDViewTiles* tiles() const { return fTiles; }
  // Where the picture was last painted in the view, wings included, and the photo's part of it.
  QRectF pictureRect() const { return fPictureRect; }
  QRectF photoRect() const { return fPhotoRect; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // The enlargement's tiles in view drawn over the picture painted at target: whether any was.
  bool paintTiles(QPainter& painter, const QRectF& target);

  // The part of the photo shown (its pixels at 100 %) and the wings' thickness beside it in the
  // same pixels.
  QRectF shownPhotoRect() const;
  double wingInPhotoPixels() const;
  // The output's pixels per photo pixel (before: one).
  double outputPerPhoto() const;
  // The scale the screen picture is made at for a screen scale (screen pixels per output pixel):
  // that scale while the picture fits the view, else the view's size (at most 4096 pixels).
  double screenPictureScale(double screenPerOutput) const;
  // The crop with its wings made at scale, the grid's or the fold's lines drawn when lines; null
  // when nothing is drawn over the photo.
  QImage screenPicture(double scale, bool lines);
  // The lines alone at the screen's scale over the visible part of the picture (clear pixels
  // elsewhere); null without any.
  QImage screenLines(const QRect& visible, double screenPerOutput);
  void tracePicture();
  void showTurned();
  // Everything the view shows, painted into painter (the widget's, or the proof's buffer).
  void paintContent(QPainter& painter, const QRect& area);

  std::shared_ptr<const QVCoreViewDisplayCube> fProof;  // null: no soft proof
  GDViewTiles* fTiles = nullptr;
  GDAlgorithmSettings fAlgorithm;
  QElapsedTimer fTileClock;  // since the zoom, the picture or the algorithm changed
  QString fTracedTiles;
  // The first picture painted where it serves, with its source rectangle for a crop of the
  // photo.
  const QImage& paintedImage(const QRectF& crop, QSizeF size, QRectF* source) const;

  QImage fSource, fImage;  // as decoded; as shown
  QImage fFirstSource, fFirst;  // the first picture, as decoded and as shown
  QVImageRef fTilesInput = nullptr;  // the whole photo's, as decoded; one reference
  QSize fSourcePhoto;
  int fTurns = 0;
  QVRef<GDStackCtrlr> fStack;
  // The last screen picture and what it was made of.
  QImage fScreen;
  bool fScreenHasLines = true;
  // The last lines drawn apart and where.
  QImage fLines;
  int fLinesSerial = -1;
  QRect fLinesVisible, fLinesPicture;
  double fLinesScale = 0.0;
  qint64 fScreenImageKey = 0;
  double fScreenScale = 0.0;
  QSize fScreenInset;  // the wings' thickness in the screen picture's pixels
  int fScreenSerial = -1;
  int fSettingsSerial = 0;
  QRectF fPictureRect, fPhotoRect;
  QString fTraced;
  QSize fPhoto, fOutput;
  int fZoom = 0;
  Background fBackground = kGrey;
  bool fCompare = false;
};
