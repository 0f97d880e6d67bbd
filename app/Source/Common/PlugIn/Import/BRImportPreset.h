// An import preset as stored: the import's parameters under "params" and the dialog's and
// panes' interface state under "gui", one JSON document.
#pragma once

#include <QJsonObject>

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

 protected:
  ~BRImportPreset() override = default;

 private:
  QJsonObject fDocument;
};
