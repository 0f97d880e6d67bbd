// The output-sharpening section of an export preset: whether it applies and its amount,
// radius and threshold; its byte form is a sharpening style's data.
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <string>

#include "CBaseCore.h"

class HMExportSharpeningParams : public CBaseCore {
 public:
  HMExportSharpeningParams() = default;

  bool dirty() const { return fDirty; }
  void setDirty(bool dirty) { fDirty = dirty; }
  // A new section with every field and a clean dirty flag (one reference for the caller).
  HMExportSharpeningParams* copy() const;
  QJsonObject toJson() const;
  // Missing or mistyped keys read false and 0; "amount" and "threshold" are cut toward zero
  // (50.9 reads 50, -2.5 reads -2). Always 0.
  int fromJson(const QJsonObject& object);
  // The JSON object as indented UTF-8 text.
  QByteArray serialize() const;
  // 1001 (nothing changed) for text that is no JSON; else fromJson of its object. 0.
  int deserialize(const QByteArray& data);
  // Equal amount, radius and threshold (a radius that is no number is never equal).
  bool operator==(const HMExportSharpeningParams& other) const;
  bool operator!=(const HMExportSharpeningParams& other) const { return !(*this == other); }
  // The sharpening style the section was read from or saved as (empty: none), and its name.
  const std::string& styleGuid() const { return fStyleGuid; }
  void setStyleGuid(const std::string& guid) { fStyleGuid = guid; }
  const QString& styleName() const { return fStyleName; }
  void setStyleName(const QString& name) { fStyleName = name; }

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
  std::string fStyleGuid;
  QString fStyleName;
};
