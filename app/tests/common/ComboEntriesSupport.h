// What a combo box lists, as the style and preset tests compare it: each entry's text, " (off)"
// after a disabled one, and "--" for a separator.
#pragma once

#include <QComboBox>
#include <QStandardItemModel>
#include <QString>
#include <QStringList>

namespace apptest {

inline QStringList ComboEntries(QComboBox* box) {
  QStringList texts;
  auto* model = qobject_cast<QStandardItemModel*>(box->model());
  for (int i = 0; i < box->count(); ++i) {
    const bool separator = box->itemData(i, Qt::AccessibleDescriptionRole).toString() == "separator";
    const bool enabled = model && model->item(i) && model->item(i)->isEnabled();
    texts << (separator ? QString("--") : box->itemText(i) + (enabled ? "" : " (off)"));
  }
  return texts;
}

}  // namespace apptest
