// The host (the main window) as modules and the module manager see it. The operations keep
// the framework's table order; the table grows at its end and between these as the host does.
#pragma once

#include <cstdint>

#include "KTZTypes.h"

class QVCoreViewController;
class ZarvoToolButton;
enum QVPreviewDisplayMode : uint32_t;

// The current document's tool manager as modules see it.
class KTZToolManager {
 public:
  virtual ~KTZToolManager() = default;
};

// The navigator pane's controller as modules see it.
class KTZNavigatorCtrlr {
 public:
  virtual ~KTZNavigatorCtrlr() = default;
  // Selects a navigator context; 0 is the first.
  virtual void selectNavigatorView(int context) = 0;
};

class KTZHost {
 public:
  virtual ~KTZHost() = default;

  // Switches the central area, footers and tool wells to a view; the flag allows the filmstrip.
  virtual void setViewByIndex(KTZViewIndex index, bool filmstripAllowed) = 0;
  // The preview's view controller; may be null.
  virtual QVCoreViewController* coreViewController() = 0;
  // Inserts a button into a utility tool well at a position.
  virtual void addUtilityToolAt(ZarvoToolButton* button, KTZUtilityToolWell well, int position) = 0;
  // The stored choice of labels under tool buttons; applying it stores it.
  virtual bool toolWellButtonLabelsVisible() const = 0;
  virtual void setToolWellButtonLabelsVisible(bool visible) = 0;
  virtual void setShowPreviewEnabled(bool enabled) = 0;
  virtual void setDisplayMode(QVPreviewDisplayMode mode, bool notify) = 0;
  // The current document's tool manager; null without a document.
  virtual KTZToolManager* toolManager() = 0;
  // Enables the save, close and reset-all buttons.
  virtual void setApplyButtonsEnabled(bool enabled) = 0;
  // The navigator controller; null without one.
  virtual KTZNavigatorCtrlr* navigatorCtrlr() = 0;
};
