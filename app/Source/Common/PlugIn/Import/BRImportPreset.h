// An import preset as stored: the import's parameters under "params" and the dialog's and
// panes' interface state under "gui", one JSON document.
#pragma once

#include <QJsonObject>
#include <QString>

#include "CBaseCore.h"

class BRImportParams;

class BRImportPreset : public CBaseCore {
 public:
  BRImportPreset() = default;

  // A new record (one reference for the caller) of what "params" holds; null when it holds nothing.
  BRImportParams* paramsCopy() const;
  void setParams(const BRImportParams* params);
  // The interface state of one section ("dialog", "destination" …).
  QJsonObject gui(const QString& section) const { return fDocument.value("gui").toObject().value(section).toObject(); }
  void setGui(const QString& section, const QJsonObject& state);

  const QJsonObject& document() const { return fDocument; }
  void setDocument(const QJsonObject& document) { fDocument = document; }

  // The stored record it was read from: its id and name (empty for one not read from the store).
  const QString& uuid() const { return fUuid; }
  void setUuid(const QString& uuid) { fUuid = uuid; }
  const QString& name() const { return fName; }
  void setName(const QString& name) { fName = name; }

 protected:
  ~BRImportPreset() override = default;

 private:
  QJsonObject fDocument;
  QString fUuid;
  QString fName;
};
