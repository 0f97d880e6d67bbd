// The missing-source dialogs' shared layout.
#include "BRMissingSourceForm.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Creates the widgets and layouts common to the missing-source dialogs and returns plain pointers
// to the three that callers need. The dialog owns everything through Qt parentage, so the returned
// struct can be dropped. The button box comes back empty: the caller chooses its standard buttons
// and connects all signals.
BRMissingSourceForm BRMakeMissingSourceForm(QDialog* dialog, const QString& labelName, const QString& text,
                                            const QString& locateName, const QString& locateText) {
  BRMissingSourceForm form;
  dialog->setWindowModality(Qt::ApplicationModal);
  dialog->resize(424, 144);
  auto* column = new QVBoxLayout(dialog);
  form.label = new QLabel(text, dialog);
  form.label->setObjectName(labelName);
  form.label->setWordWrap(true);
  form.label->setMinimumWidth(400);
  column->addWidget(form.label);
  auto* frame = new QFrame(dialog);
  auto* row = new QHBoxLayout(frame);
  row->setContentsMargins(0, 0, 0, 0);
  form.locate = new QPushButton(locateText, frame);
  form.locate->setObjectName(locateName);
  // Push buttons in a dialog are auto-default unless told otherwise; turning it off keeps Enter
  // from opening the folder picker through Locate.
  form.locate->setAutoDefault(false);
  row->addWidget(form.locate);
  // The stretch takes the spare width, keeping Locate at one end of the row and the button box at
  // the other.
  row->addStretch(1);
  form.buttons = new QDialogButtonBox(frame);
  form.buttons->setObjectName(QStringLiteral("mButtonBox"));
  row->addWidget(form.buttons);
  column->addWidget(frame);
  return form;
}
