// A counted handle on one switch item of the debug configuration model.
#include "QVConfigItemBool.h"

#include "QVConfigItemLookup.h"

QVConfigItemBool::QVConfigItemBool(QVConfig* model, const QString& group, const QString& key)
    : fModel(model), fGroup(group), fKey(key) {}

QString QVConfigItemBool::displayName() const {
  QVConfigItem item;
  return QVConfigItemLookup::find(fModel, fGroup, fKey, &item) ? item.displayName : QString();
}

bool QVConfigItemBool::value() const { return fModel && fModel->valueBool(fGroup, fKey, false); }

bool QVConfigItemBool::setValue(bool value) { return fModel && fModel->setValue(fGroup, fKey, value); }
