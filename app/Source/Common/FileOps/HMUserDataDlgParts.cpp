// The user-data dialogs' shared frame, note and path row.
#include "HMUserDataDlgParts.h"

#include <QCoreApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "QVTheme.h"
#include "ZarvoButton.h"
#include "ZarvoLabel.h"

namespace HMUserDataDlgParts {

// Builds the dialogs' common layout from the top down. frame comes first, since it puts the outer
// vertical layout on the dialog; the other functions append to that layout, so their rows appear
// in the order of the calls. The widgets are children of the dialog, which deletes them; the
// returned pointers let the caller fill, enable or connect them.
QVBoxLayout* frame(QDialog* dialog, const QString& objectName, const QString& title, int width, int height) {
  dialog->setObjectName(objectName);
  dialog->setWindowTitle(title);
  dialog->setStyleSheet(
      QStringLiteral("%1 { background-color: %2; }").arg(objectName, QVTheme::toString(QVTheme::BACKGROUND_COLOR)));
  dialog->resize(width, height);
  auto* outer = new QVBoxLayout(dialog);
  outer->setContentsMargins(12, 12, 12, 12);
  return outer;
}

ZarvoLabel* addNote(QDialog* dialog, QVBoxLayout* outer, const QString& text) {
  auto* note = new ZarvoLabel(dialog);
  note->setObjectName(QStringLiteral("mLabel"));
  note->setWordWrap(true);
  note->setMinimumHeight(50);
  note->setText(text);
  outer->addWidget(note);
  return note;
}

ZarvoLabel* addPathRow(QDialog* dialog, QVBoxLayout* outer, const QString& label, ZarvoButton** outChoose) {
  auto* row = new QHBoxLayout();
  row->setContentsMargins(0, 8, 0, 0);
  auto* name = new ZarvoLabel(dialog);
  name->setText(label);
  row->addWidget(name);
  auto* path = new ZarvoLabel(dialog);
  path->setObjectName(QStringLiteral("mPath"));
  path->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  path->setMinimumWidth(120);
  // Stretch 1 gives this label the row's spare width.
  row->addWidget(path, 1);
  auto* choose = new ZarvoButton(dialog);
  choose->setObjectName(QStringLiteral("mChoose"));
  choose->setText(QCoreApplication::translate("HMUserDataDlgParts", "Choose..."));
  // A push button in a QDialog is auto-default unless told otherwise, and Enter would press it
  // when it has the focus.
  choose->setAutoDefault(false);
  row->addWidget(choose);
  outer->addLayout(row);
  // outChoose may be null when the caller does not need the button.
  if (outChoose) *outChoose = choose;
  return path;
}

// The click handler keeps the accepted pointer, so the bool must outlive the dialog's use. Cancel
// does not write it; the caller sets it to false beforehand.
ZarvoButton* addButtons(QDialog* dialog, QVBoxLayout* outer, const QString& objectName, const QString& text,
                        bool* accepted) {
  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  auto* cancel = new ZarvoButton(dialog);
  cancel->setObjectName(QStringLiteral("mCancel"));
  cancel->setText(QCoreApplication::translate("HMUserDataDlgParts", "Cancel"));
  cancel->setAutoDefault(false);
  buttons->addWidget(cancel);
  auto* action = new ZarvoButton(dialog);
  action->setObjectName(objectName);
  action->setText(text);
  action->setDefault(true);
  action->setEnabled(false);
  buttons->addWidget(action);
  outer->addLayout(buttons);
  QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
  QObject::connect(action, &QPushButton::clicked, dialog, [dialog, accepted] {
    *accepted = true;
    // The flag is already set when accept emits its signals.
    dialog->accept();
  });
  return action;
}

}  // namespace HMUserDataDlgParts
