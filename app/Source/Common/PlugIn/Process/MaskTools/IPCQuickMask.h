// The quick mask as its option bar works it: the commands, what can act, the keep or drop mode,
// the switches kept in the settings and the note the bar shows.
#pragma once

#include <QString>

class IPCQuickMask {
 public:
  virtual void apply() = 0;
  virtual void done() = 0;
  virtual void reset() = 0;
  virtual bool canApply() const = 0;
  virtual bool canComplete() const = 0;
  virtual bool canReset() const = 0;
  virtual bool keep() const = 0;
  virtual void setShowHUD(bool show) = 0;
  virtual bool showHUD() const = 0;
  virtual void setOverlayOpacity(float opacity) = 0;
  virtual float overlayOpacity() const = 0;
  virtual void setRefineEdge(bool refine) = 0;
  virtual bool refineEdge() const = 0;
  virtual QString note() const = 0;

 protected:
  // Never deleted through the interface.
  ~IPCQuickMask() = default;
};
