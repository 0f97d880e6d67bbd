// The base of every preview tool: its four-character code, host, cursor changer, view controller,
// view widget and its own layer on the preview, and the plain pointer to the module it serves.
#pragma once

#include <QObject>
#include <QPointer>

#include "CBaseCore.h"
#include "KTZPreviewerToolName.h"

class IQVModuleCtrlr;
class KTZCursorChanger;
class KTZHost;
class KTZUndoStack;
class QVCoreView;
class QVCoreViewController;
class QVCoreViewLayer;

class KTZToolCtrlrBase : public QObject, public CBaseCore {
  Q_OBJECT

 public:
  KTZToolCtrlrBase();
  ~KTZToolCtrlrBase() override;

  virtual QVCoreViewController* viewController() const;
  virtual KTZHost* GetHost() const { return fHost; }
  virtual void SetHost(KTZHost* host) { fHost = host; }
  virtual void SetName(KTZPreviewerToolName name) { fName = name; }
  virtual KTZPreviewerToolName Name() const { return fName; }
  virtual KTZCursorChanger* cursorChanger() const { return fCursorChanger; }
  // Makes viewController(), cursorChanger() and the view widget usable: 0. A tool initialised
  // again over another view controller moves its layer there (see setLayer).
  virtual int Init(KTZCursorChanger* cursorChanger, KTZHost* host, QVCoreViewController* controller);
  virtual int NumCompositeTools() const { return 0; }
  bool IsCompositeTool() const { return NumCompositeTools() > 0; }
  virtual KTZToolCtrlrBase* GetCompositeToolController(int index) const;
  virtual KTZPreviewerToolName GetCompositeToolName(int index) const;
  virtual void ResetState() {}
  virtual void ResetState2(bool all) { (void)all; }
  virtual bool ForwardSynchronously() const { return false; }
  // The module's undo stack (none until a module's tool controller gives one).
  virtual KTZUndoStack* UndoStack() const { return fUndoStack; }
  virtual void OrderIn() {}
  virtual void OrderOut() {}
  virtual bool IsEnabled() const = 0;
  virtual bool IsVisible() const = 0;
  virtual void SetEnabled(bool enabled) = 0;
  virtual void SetVisible(bool visible) = 0;
  virtual bool ShouldShowOnEnter() const { return true; }
  virtual bool ShouldHideOnLeave() const { return true; }
  virtual bool SupportsZoom() const { return true; }
  virtual bool SupportsPan() const { return true; }
  virtual bool HasModalState() const = 0;
  virtual bool IsInModalState() const = 0;
  virtual void UpdateCursor() = 0;
  virtual bool GetSupportsSmartObject() const { return fSupportsSmartObject; }
  virtual void SetSupportsSmartObject(bool supports) { fSupportsSmartObject = supports; }
  virtual void targetLayerSmartStateChanged(bool smart) { (void)smart; }

  // The view widget of the view controller given to Init (none before).
  QVCoreView* view() const;
  // The tool's own layer (one reference held; the subclass makes it in its Init).
  QVCoreViewLayer* layer() const { return fLayer; }
  // The module the tool serves: written by the tool controller, no reference held.
  IQVModuleCtrlr* moduleCtrlr() const { return fModuleCtrlr; }
  void setModuleCtrlr(IQVModuleCtrlr* controller) { fModuleCtrlr = controller; }
  void setUndoStack(KTZUndoStack* stack) { fUndoStack = stack; }

 protected:
  // Makes layer the tool's layer and adds it to the view controller under name (the old layer
  // leaves its controller first); null drops the layer.
  void setLayer(QVCoreViewLayer* layer, const char* name);

 private:
  KTZPreviewerToolName fName = kKTZPreviewerToolUnknown;
  KTZHost* fHost = nullptr;
  KTZCursorChanger* fCursorChanger = nullptr;
  QPointer<QVCoreViewController> fViewController;
  QVCoreViewLayer* fLayer = nullptr;
  QPointer<QVCoreViewController> fLayerOn;
  IQVModuleCtrlr* fModuleCtrlr = nullptr;
  KTZUndoStack* fUndoStack = nullptr;
  bool fSupportsSmartObject = false;
};
