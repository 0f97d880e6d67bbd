// The output-sharpening section of an export preset: whether it applies and its amount,
// radius and threshold.
#pragma once

#include <QJsonObject>

#include "CBaseCore.h"

class HMExportSharpeningParams : public CBaseCore {
 public:
  HMExportSharpeningParams() = default;

  bool dirty() const { return fDirty; }
  void setDirty(bool dirty) { fDirty = dirty; }
  // A new section with every field and a clean dirty flag (one reference for the caller).
  HMExportSharpeningParams* copy() const;
  QJsonObject toJson() const;
  // Each key with the new section's value when it is missing or of another type. Always 0.
  int fromJson(const QJsonObject& object);

  bool enabled() const { return fEnabled; }
  void setEnabled(bool on) { fEnabled = on; }
  bool expanded() const { return fExpanded; }
  void setExpanded(bool on) { fExpanded = on; }
  bool manualPaneOpen() const { return fManualPaneOpen; }
  void setManualPaneOpen(bool open) { fManualPaneOpen = open; }
  int amount() const { return fAmount; }
  void setAmount(int amount) { fAmount = amount; }
  double radius() const { return fRadius; }
  void setRadius(double radius) { fRadius = radius; }
  int threshold() const { return fThreshold; }
  void setThreshold(int threshold) { fThreshold = threshold; }

 protected:
  ~HMExportSharpeningParams() override = default;

 private:
  bool fDirty = false;
  bool fEnabled = false;
  bool fExpanded = false;
  bool fManualPaneOpen = false;
  int fAmount = 100;
  double fRadius = 1.0;
  int fThreshold = 4;
};
