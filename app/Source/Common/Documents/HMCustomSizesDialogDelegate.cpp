// The editors of the custom document size presets table.
#include "HMCustomSizesDialogDelegate.h"

#include <QDoubleValidator>
#include <QLineEdit>

HMCustomSizesDialogDelegate::HMCustomSizesDialogDelegate(QObject* parent) : QItemDelegate(parent) {}

QWidget* HMCustomSizesDialogDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                                   const QModelIndex& index) const {
  if (index.column() == 0) {
    auto* editor = new QLineEdit(parent);
    editor->setFrame(false);
    editor->setMaxLength(mNameMaxLength);
    connect(editor, &QLineEdit::editingFinished, this, &HMCustomSizesDialogDelegate::commitAndCloseEditor);
    return editor;
  }
  if (index.column() == 1 || index.column() == 2) {
    auto* editor = new QLineEdit(parent);
    editor->setFrame(false);
    // Sizes are positive: a sign cannot be typed (an empty or zero cell is refused on OK).
    auto* validator = new QDoubleValidator(editor);
    validator->setBottom(0);
    validator->setNotation(QDoubleValidator::StandardNotation);
    editor->setValidator(validator);
    return editor;
  }
  return nullptr;
}

void HMCustomSizesDialogDelegate::commitAndCloseEditor() {
  auto* editor = qobject_cast<QWidget*>(sender());
  if (!editor) return;
  emit commitData(editor);
  emit closeEditor(editor);
}
