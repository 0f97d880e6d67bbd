// The dialog that deletes one of a filter pane's user styles.
#include "QVCoreDeleteStyleDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "QVCoreStackPane.h"

// The list is filled once, here, so styles added or removed while the dialog is open do not show.
// Without a pane it holds the prompt alone and Delete can never be enabled.
QVCoreDeleteStyleDialog::QVCoreDeleteStyleDialog(QWidget* parent, QVCoreStackPane* pane) : QDialog(parent) {
  setObjectName(QStringLiteral("deleteStyleDialog"));
  setWindowTitle(tr("Delete Style"));
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  fStyles = new QComboBox(this);
  fStyles->setObjectName(QStringLiteral("deleteStyleList"));
  // The prompt carries an empty id, which is how presetStyleID and the Delete button tell it from
  // a style.
  fStyles->addItem(tr(" - Select Style to Delete - "), QString());
  QList<QPair<QString, QString>> user, factory;
  if (pane) pane->getStylesByType(user, factory);
  for (const QPair<QString, QString>& style : user) {
    // A pair with both strings empty stands for a divider between groups; inserting it at count()
    // puts it at the end.
    if (style.first.isEmpty() && style.second.isEmpty())
      fStyles->insertSeparator(fStyles->count());
    else
      fStyles->addItem(style.first, style.second);
  }
  layout->addWidget(fStyles);
  auto* warning = new QLabel(tr("Are you sure you want to delete the selected style? This can not be undone."), this);
  warning->setWordWrap(true);
  layout->addWidget(warning);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
  fDelete = buttons->addButton(tr("Delete"), QDialogButtonBox::AcceptRole);
  fDelete->setObjectName(QStringLiteral("deleteStyleDelete"));
  // The prompt became current before the connect below existed, so the starting state has to be
  // set by hand.
  fDelete->setEnabled(false);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(fStyles, &QComboBox::currentIndexChanged, this, [this] { fDelete->setEnabled(!presetStyleID().isEmpty()); });
}

QVCoreDeleteStyleDialog::~QVCoreDeleteStyleDialog() = default;

// Answers from the current item's data, so it is still valid after exec() returns and while the
// dialog lives.
QString QVCoreDeleteStyleDialog::presetStyleID() const { return fStyles->currentData().toString(); }
