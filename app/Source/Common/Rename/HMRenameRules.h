// A set of naming rules as an export preset keeps it for its file names and its generated
// subfolders: whether it applies, its naming template, the extension's case and the first number.
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <string>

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
  // The JSON object as indented UTF-8 text, a naming preset's data.
  QByteArray serialize() const;
  // Reads a naming preset's data: 1001 (the rules left as they were) for text that is no JSON;
  // a document that is no object reads as an empty one. 0.
  int deserialize(const QByteArray& data);
  // Equal templates (exact), extension case and first number; the rest is not compared.
  bool operator==(const HMRenameRules& other) const;
  bool operator!=(const HMRenameRules& other) const { return !(*this == other); }
  // Stores a template that differs from the present one and marks the rules changed.
  void setRenameInstructions(const QString& rename);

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
  // The naming preset the rules were read from or saved as (empty: none) and its name; neither
  // is part of the JSON object nor copied.
  const std::string& styleGuid() const { return fStyleGuid; }
  void setStyleGuid(const std::string& guid) { fStyleGuid = guid; }
  const QString& styleName() const { return fStyleName; }
  void setStyleName(const QString& name) { fStyleName = name; }

 protected:
  ~HMRenameRules() override = default;

 private:
  bool fDirty = false;
  bool fEnabled = false;
  bool fExpanded = false;
  QString fRename;
  bool fCapitalizeExtension = false;
  int fSequenceStart = 1;
  std::string fStyleGuid;
  QString fStyleName;
};
