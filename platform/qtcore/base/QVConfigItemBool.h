// A counted handle on one switch item of the debug configuration model: the model, the group
// key and the item key; reads and writes go to the model, the handle keeps no value of its own.
#pragma once

#include <QString>

#include "CBaseCore.h"
#include "QVConfig.h"

class QVConfigItemBool : public CBaseCore {
 public:
  // One reference, the caller's. The model outlives the handle.
  QVConfigItemBool(QVConfig* model, const QString& group, const QString& key);

  QVConfig* model() const { return fModel; }
  const QString& group() const { return fGroup; }
  const QString& key() const { return fKey; }
  // The item's display name in the model's definitions; empty for an unknown item.
  QString displayName() const;
  // The current value in the model; false for an unknown item.
  bool value() const;
  // Stores the value in the model (its callbacks run); false for an unknown item.
  bool setValue(bool value);

 private:
  QVConfig* fModel;
  QString fGroup;
  QString fKey;
};
