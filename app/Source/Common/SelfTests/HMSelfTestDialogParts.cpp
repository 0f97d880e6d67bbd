// The self-tests' dialog rows and their traces.
#include "HMSelfTestDialogParts.h"

#include <QBoxLayout>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

#include "HMPlaceTrace.h"

namespace HMSelfTestDialogParts {

// Builds the folder rows of the self-tests' dialogs and registers dialogs and fields with
// HMPlaceTrace under names that begin with "selftest:". addFolderRow() hands its text box and
// button back through two pointers that must not be null, and passes the button on to
// traceField(). The widgets are children of the row and the row a child of owner, so Qt deletes
// them together with it.
void addFolderRow(QWidget* owner, QBoxLayout* layout, const QString& objectName, const QString& label,
                  const QString& textName, const QString& buttonName, QTextEdit** outText, QPushButton** outButton) {
  auto* row = new QWidget(owner);
  row->setObjectName(objectName);
  row->setMaximumHeight(40);
  auto* line = new QHBoxLayout(row);
  line->setContentsMargins(0, 0, 0, 0);
  auto* caption = new QLabel(label, row);
  caption->setFixedWidth(100);
  caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  auto* text = new QTextEdit(row);
  text->setObjectName(textName);
  text->setMinimumSize(800, 24);
  text->setMaximumHeight(32);
  text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Disabled so that nobody can type a path; showPath() can still fill it from code.
  text->setEnabled(false);
  auto* button = new QPushButton(QObject::tr("Select..."), row);
  button->setObjectName(buttonName);
  button->setFocusPolicy(Qt::TabFocus);
  line->addWidget(caption);
  line->addWidget(text, 1);
  line->addWidget(button);
  layout->addWidget(row);
  *outText = text;
  *outButton = button;
  traceField(button, buttonName);
}

void traceDialog(QDialog* dialog) {
  // windowTitle() returns a copy, so the replacement changes the traced name and leaves the
  // dialog's own title as it is.
  HMPlaceTrace::watch(dialog, QStringLiteral("selftest: dialog %1").arg(dialog->windowTitle().replace(' ', '-')));
}

void traceField(QWidget* field, const QString& name) {
  HMPlaceTrace::watch(field, QStringLiteral("selftest: field %1").arg(name));
}

void showPath(QTextEdit* field, const QString& path) {
  if (field) field->setPlainText(path);
}

}  // namespace HMSelfTestDialogParts
