// The Cancel and action buttons at the foot of the sharing dialogs.
#include "BRShareDialogButtons.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QShortcut>
#include <QVBoxLayout>

#include "ZarvoButton.h"

// Builds one button row for a caller's dialog and returns plain pointers to buttons that parent
// owns, not the caller. The stretch is added first and takes up the spare width, which pushes both
// buttons to the right.
BRShareDialogButtons BRAddShareDialogButtons(QDialog* dialog, QWidget* parent, QVBoxLayout* layout,
                                             const QString& cancelText, const QString& actionText,
                                             const QString& actionName) {
  BRShareDialogButtons made;
  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  made.cancel = new ZarvoButton(parent);
  made.cancel->setObjectName(QStringLiteral("mCancelBtn"));
  made.cancel->setText(cancelText);
  made.cancel->setMinimumSize(50, 20);
  made.action = new ZarvoButton(parent);
  made.action->setObjectName(actionName);
  made.action->setText(actionText);
  made.action->setMinimumSize(80, 20);
  buttons->addWidget(made.cancel);
  buttons->addWidget(made.action);
  layout->addLayout(buttons);
  QObject::connect(made.cancel, &QAbstractButton::clicked, dialog, &QDialog::reject);
  // A shortcut is active across its parent's window by default, so Escape does not depend on
  // Cancel having the focus. The dialog owns the object and deletes it.
  QObject::connect(new QShortcut(QKeySequence(Qt::Key_Escape), dialog), &QShortcut::activated, dialog,
                   &QDialog::reject);
  return made;
}
