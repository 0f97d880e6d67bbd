// The developer's button dialog.
#include "QVTestUIButtonsDialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QVBoxLayout>

#include "ZarvoNestedToolButton.h"
#include "ZarvoToolButton.h"

QVTestUIButtonsDialog::QVTestUIButtonsDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("QVTestUIButtonsDialog"));
  setWindowTitle(tr("Test UI Buttons"));
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout();
  const QStringList states = {tr("Enabled"), tr("Disabled"), tr("Checked")};
  for (int column = 0; column < states.size(); ++column) grid->addWidget(new QLabel(states[column], this), 0, column + 1);
  const auto fillRow = [&](int row, const QString& kind, const auto& make) {
    grid->addWidget(new QLabel(kind, this), row, 0);
    for (int column = 0; column < states.size(); ++column) {
      QToolButton* button = make();
      button->setText(kind);
      button->setCheckable(column == 2);
      button->setChecked(column == 2);
      button->setEnabled(column != 1);
      grid->addWidget(button, row, column + 1);
    }
  };
  fillRow(1, QStringLiteral("ZarvoToolButton"), [this] { return new ZarvoToolButton(this); });
  fillRow(2, QStringLiteral("ZarvoNestedToolButton"), [this] { return new ZarvoNestedToolButton(QImage(), this); });
  layout->addLayout(grid);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

QVTestUIButtonsDialog::~QVTestUIButtonsDialog() = default;
