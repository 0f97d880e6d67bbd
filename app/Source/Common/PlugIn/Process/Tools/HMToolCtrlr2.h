// The base of the application's own preview tools: the tool's option bar, the edit-stack document
// and stack it works on, and showing, hiding and enabling the tool through its layer.
#pragma once

#include <QPointF>
#include <QPointer>

#include "KTZToolCtrlrBase.h"
#include "ZarvoToolOptionsBar.h"

class QVColor;
class QVCoreStackCtrlr;
class QVCoreStackDocCtrlr;
class QVCoreViewDataProvider;

class HMToolCtrlr2 : public KTZToolCtrlrBase {
  Q_OBJECT

 public:
  ~HMToolCtrlr2() override;

  // The option bar's orderIn / orderOut when the tool has one.
  void OrderIn() override;
  void OrderOut() override;
  // The layer's states; false, and nothing set, without a layer.
  bool IsEnabled() const override;
  bool IsVisible() const override;
  void SetEnabled(bool enabled) override;
  void SetVisible(bool visible) override;
  // One reference held on each (taken on the new one before the old one is released).
  virtual void setDocCtrlr(QVCoreStackDocCtrlr* controller);
  virtual void setStackCtrlr(QVCoreStackCtrlr* controller);

  QVCoreStackDocCtrlr* docCtrlr() const { return fDocCtrlr; }
  QVCoreStackCtrlr* stackCtrlr() const { return fStackCtrlr; }
  // The tool's option bar, written by the tool controller once it has made it (not owned).
  ZarvoToolOptionsBar* optionsBar() const { return fOptionsBar.data(); }
  void setOptionsBar(ZarvoToolOptionsBar* bar) { fOptionsBar = bar; }

  // The photo's colour at a point of a render at 100 % (`source`: the document's composite or one
  // layer's stack): the average of the 3 x 3 pixels about it that lie inside the render, made in
  // sRGB, weighted by their cover; its alpha left as it was. False, the colour untouched, outside
  // the render, where nothing covers it, or when the render fails (its code logged).
  static bool calcColorAt(QVCoreViewDataProvider* source, QPointF point, QVColor& colour);
  // The same spot's mean as fractions 0 to 1 (sRGB) and its cover (the mean alpha; above 0 when
  // true).
  static bool calcAverageAt(QVCoreViewDataProvider* source, QPointF point, float rgb[3], float& cover);

 protected:
  HMToolCtrlr2() = default;

 private:
  QPointer<ZarvoToolOptionsBar> fOptionsBar;
  QVCoreStackDocCtrlr* fDocCtrlr = nullptr;
  QVCoreStackCtrlr* fStackCtrlr = nullptr;
};
