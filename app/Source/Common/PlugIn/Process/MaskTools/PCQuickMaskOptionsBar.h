// The quick mask tool's option bar: the widget set's quick mask bar ("PTq2") bound to the quick
// mask (its commands and switches) and to the quick mask's brush values (tool 5), with a note.
#pragma once

#include <functional>

#include "HMEmitterTypes.h"
#include "ZarvoQuickMaskOptionsBar2.h"

class IPCQuickMask;
class IQVModuleCtrlr;
class IQVModuleToolCtrlr;
class KTZDoc;
class KTZHost;
class PCEmitter;
class QLabel;
class QShowEvent;

class PCQuickMaskOptionsBar : public ZarvoQuickMaskOptionsBar2 {
  Q_OBJECT

 public:
  // The tool controller's number for the quick mask's brush values.
  static constexpr int kQuickMaskTool = 5;
  // The quick mask's brush size before the user gives one (screen pixels across).
  static constexpr int kDefaultSize = 200;

  // module: not owned; it outlives the bar (null: a bar bound to nothing). Its settings'
  // "MaskingBrushWacomSize", where it is set, becomes the quick mask's pen-pressure switch.
  explicit PCQuickMaskOptionsBar(IQVModuleCtrlr* module, QWidget* parent = nullptr);
  ~PCQuickMaskOptionsBar() override;

  // How the bar finds the tool controller's quick mask each time it acts (none: it acts on
  // nothing and shows the neutral state).
  using QuickMaskLookup = std::function<IPCQuickMask*()>;
  void setQuickMaskLookup(QuickMaskLookup lookup);

  // The controls' changes, handed to the tool controller (size, mode, pen switch) or to the
  // quick mask; those for the quick mask do nothing while the tool controller has none.
  void onBrushSizeChanged(int size);
  void onBrushSizeWacomStateChanged(int state);
  void onBrushModeChanged(QVBrushMode mode);
  void onReset();
  void onApply();
  void onDone();
  void showHUDStateChanged(int state);
  void onRefineEdgeStateChanged(int state);
  void onOverlayOpacityChanging(int value);
  void onOverlayOpacityChanged(int value);

  // The tool controller's and the quick mask's state shown without signals.
  void updateBrushSize();
  void updateBrushMode();
  void updateWacomStates();
  void updateControls() override;
  // Connected to the emitter's brush size and mode signals only while ordered in.
  void orderIn() override;
  void orderOut() override;
  // The base's range, showing the default size until the tool's is shown.
  void setupBrushSizes() override;

  QLabel* noteLabel() const { return fNote; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  IPCQuickMask* localCtrlr() const;

  IQVModuleCtrlr* fModule;
  IQVModuleToolCtrlr* fTools;
  PCEmitter* fEmitter;
  KTZHost* fHost;
  KTZDoc* fDoc;
  QuickMaskLookup fLookup;
  QLabel* fNote = nullptr;
};
