// The resize module's view: the photo on a black, grey or white background, fitted to the view
// or at a zoom up to 400 percent of the output's size, and the before and after of Compare; an
// enlargement at a zoom is drawn tile by tile as the preview worker renders it.
#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QWidget>

#include "GDResizeTypes.h"

class GDViewTiles;

class GDView : public QWidget {
  Q_OBJECT

 public:
  enum Background { kBlack = 0, kGrey, kWhite };
  static constexpr int kMaxZoom = 400;

  explicit GDView(QWidget* parent = nullptr);

  // The picture shown (the preview, then the full-resolution photo) and the photo's size in
  // pixels it stands for.
  void setImage(const QImage& image, QSize photoSize);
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
  // Before: the photo at its own size; after: at the output's.
  void setCompare(bool compare);
  bool compare() const { return fCompare; }
  // The scale from the photo's pixels to the screen's at the zoom (the fit's when 0).
  double displayScale() const;
  // The algorithm the enlargement's tiles are rendered with.
  void setAlgorithm(const GDAlgorithmSettings& settings);
  // The tiles of the enlargement (owned by the view), drawn over the picture at a zoom.
  GDViewTiles* tiles() const { return fTiles; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // The enlargement's tiles in view drawn over the picture painted at target.
  void paintTiles(QPainter& painter, const QRectF& target);
  void showTurned();

  GDViewTiles* fTiles = nullptr;
  GDAlgorithmSettings fAlgorithm;
  QElapsedTimer fTileClock;  // since the zoom or the picture changed
  QString fTracedTiles;
  QImage fSource, fImage;  // as decoded; as shown
  QSize fSourcePhoto;
  int fTurns = 0;
  QSize fPhoto, fOutput;
  int fZoom = 0;
  Background fBackground = kGrey;
  bool fCompare = false;
};
