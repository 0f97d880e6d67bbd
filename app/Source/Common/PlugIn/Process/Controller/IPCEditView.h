// The edit module's view as its controller drives it: a tab and a sub-view per personality, the
// pane sets of a visit, the layers section, the modal state; made by the view's folder (setMaker).
#pragma once

#include <QString>

#include <functional>

#include "IQVModuleView.h"
#include "KTZHostTypes.h"

class KTZHost;
class PCController;
class PCStackCtrlr;
class PCSubView;
class QVCoreStackBundle;
class QVCoreStackChangeMsg;

class IPCEditView : public IQVModuleView {
 public:
  using Maker = std::function<IPCEditView*(const QString& personalityID)>;

  // Who makes a controller's view, with a reference: the view's own folder, at start-up (the
  // program's start and the test binaries' hook). A controller is made after its maker is set.
  static void setMaker(Maker maker);
  static IPCEditView* make(const QString& personalityID);

  explicit IPCEditView(QObject* parent = nullptr) : IQVModuleView(parent) {}

  // Files the sub-view under its personality id, with a reference: 0; 1026 for none.
  virtual int addSubView(PCSubView* subView) = 0;
  // Builds the widget tree in the host's right panel. 0.
  virtual int setupUI(KTZHost* host) = 0;
  virtual int initialize(PCController* controller, QObject* parent) = 0;
  virtual int activate(const QString& personalityID) = 0;
  virtual int deactivate() = 0;
  virtual void cleanup(bool final) = 0;
  // 1016 for an id without a sub-view (nothing changes); else the tab follows. 0.
  virtual int switchPersonality(const QString& personalityID) = 0;
  virtual int reload(bool rebuild) = 0;
  virtual PCSubView* subViewWithPeronalityID(const QString& personalityID) const = 0;

  // The pane sets (every sub-view's at once).
  virtual int createPanels() = 0;
  virtual int showPanels(KTZHost* host) = 0;
  virtual void hidePanels(KTZHost* host) = 0;
  virtual void destroyPanels() = 0;
  virtual int stackChanged(PCStackCtrlr* stack) = 0;
  virtual void stackModelDidChange(QVCoreStackChangeMsg* message) = 0;
  virtual void didChangeTargetBundle(QVCoreStackBundle* bundle) = 0;

  // The layers section, shown and unfolded under its header.
  virtual void layersDidChange() = 0;
  virtual bool layersPaneVisible() const = 0;
  virtual bool layersPaneExpanded() const = 0;
  virtual void setLayersPaneVisible(bool visible) = 0;
  virtual void setLayersPaneExpanded(bool expanded) = 0;

  virtual void setModal(KTZModalState state) = 0;
  virtual void setSoloMode(bool solo) = 0;
  // The first search for the photo's faces and the first sky replacement, each while its tab
  // is shown with an empty column.
  virtual void initializeFacesIfNecessary() = 0;
  virtual void initializeSkyIfNecessary() = 0;
};
