// The resize module's view: the photo on a black, grey or white background, fitted to the view
// or at a zoom up to 400 percent of the output's size, and the before and after of Compare.
#pragma once

#include <QImage>
#include <QWidget>

class GDView : public QWidget {
  Q_OBJECT

 public:
  enum Background { kBlack = 0, kGrey, kWhite };
  static constexpr int kMaxZoom = 400;

  explicit GDView(QWidget* parent = nullptr);

  // The picture shown (the preview, then the full-resolution photo) and the photo's size in
  // pixels it stands for.
  void setImage(const QImage& image, QSize photoSize);
  const QImage& image() const { return fImage; }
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

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage fImage;
  QSize fPhoto, fOutput;
  int fZoom = 0;
  Background fBackground = kGrey;
  bool fCompare = false;
};
