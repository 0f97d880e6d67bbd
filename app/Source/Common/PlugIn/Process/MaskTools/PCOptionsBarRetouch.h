// The blemish brush's and the clone stamp's option bar (one of each): size, feather, opacity and
// pen pressure of its tool, kept by the tool controller, the preview's dust view, and on the
// clone stamp's the click that picks its source.
#pragma once

#include <QString>

#include "IQVModuleToolCtrlr.h"
#include "ZarvoRetouchBrushOptionsBar.h"

class IQVModuleCtrlr;
class PCEmitter;
class QLabel;
class QShowEvent;

class PCOptionsBarRetouch : public ZarvoRetouchBrushOptionsBar {
  Q_OBJECT

 public:
  // module: not owned; it outlives the bar. The bar shows the blemish brush's values until told
  // another tool.
  explicit PCOptionsBarRetouch(IQVModuleCtrlr* module, QWidget* parent = nullptr);
  ~PCOptionsBarRetouch() override;

  IQVModuleToolCtrlr::toolEnumerations toolNumber() const { return fTool; }
  // Names the bar by the tool's code too ("P2bl", "P2cs"), which its traced controls carry.
  void setToolNumber(IQVModuleToolCtrlr::toolEnumerations tool);
  // The size table from minimum to maximum, and the defaults a caption's double click gives back.
  void setupBrushSizes(int minimum, int maximum, int size, int feather, int opacity);

  // Shown only while the bar's tool is current, without signals.
  void updateToolSizeSlider(int value);
  void updateToolFeatherSlider(int value);
  void updateToolOpacitySlider(int value);
  // The tool controller's value for the bar's tool shown, without signals.
  void updateBrushSize();
  void updateBrushFeather();
  void updateBrushOpacity();
  // To the tool controller for the bar's tool.
  void onBrushSizeChanged(int value);
  void onBrushSizeWacomStateChanged(int state);
  void onBrushFeatherChanged(int value);
  void onBrushOpacityChanged(int value);
  // Any state but unchecked shows the dust.
  void onVisualizeDustStateChanged(int state);
  // The click that picks the clone stamp's source, named with this platform's key ("Ctrl+click":
  // Alt with the mouse is the window manager's move here); the bar's hint and the tool's notice say it.
  static QString sourceClickText();
  // Size, feather, opacity, pen pressure and the dust view as the controllers hold them.
  void setToMatchControllerState();
  // The emitter's brush keys reach the bar only while it is ordered in.
  void orderIn() override;
  void orderOut() override;
  void updateControls() override { setToMatchControllerState(); }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  using ZarvoRetouchBrushOptionsBar::setupBrushSizes;

  IQVModuleCtrlr* fModule;
  IQVModuleToolCtrlr* fTools;
  PCEmitter* fEmitter;
  IQVModuleToolCtrlr::toolEnumerations fTool = IQVModuleToolCtrlr::kToolBlemishBrush;
  QLabel* fSourceHint;   // the clone stamp's: how its source is picked, before the first stroke
  bool fTraced = false;  // the start-up trace's watches, once the bar is first shown
  QString fShownLine;    // the start-up trace's last line of the values shown
};
