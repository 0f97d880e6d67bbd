// A set of naming rules as an export preset keeps it for its file names and its generated
// subfolders: whether it applies, its naming template, the extension's case and the first number.
#pragma once

#include <QJsonObject>
#include <QString>

#include "CBaseCore.h"

class HMRenameRules : public CBaseCore {
 public:
  HMRenameRules() = default;

  bool dirty() const { return fDirty; }
  void setDirty(bool dirty) { fDirty = dirty; }
  // A new set with every rule and a clean dirty flag (one reference for the caller).
  HMRenameRules* copy() const;
  QJsonObject toJson() const;
  // Each key with the new set's value when it is missing or of another JSON type. Always 0.
  int fromJson(const QJsonObject& object);

  bool enabled() const { return fEnabled; }
  void setEnabled(bool on) { fEnabled = on; }
  bool expanded() const { return fExpanded; }
  void setExpanded(bool on) { fExpanded = on; }
  const QString& rename() const { return fRename; }
  void setRename(const QString& rename) { fRename = rename; }
  bool capitalizeExtension() const { return fCapitalizeExtension; }
  void setCapitalizeExtension(bool on) { fCapitalizeExtension = on; }
  int sequenceStart() const { return fSequenceStart; }
  void setSequenceStart(int start) { fSequenceStart = start; }

 protected:
  ~HMRenameRules() override = default;

 private:
  bool fDirty = false;
  bool fEnabled = false;
  bool fExpanded = false;
  QString fRename;
  bool fCapitalizeExtension = false;
  int fSequenceStart = 1;
};
