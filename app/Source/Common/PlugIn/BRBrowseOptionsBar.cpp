// The options bar's widgets: the count label at its right end.
#include "BRBrowseOptionsBar.h"

#include <QHBoxLayout>
#include <QLabel>

BRBrowseOptionsBar::BRBrowseOptionsBar(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("BRBrowseOptionsBar"));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(6, 2, 6, 2);
  layout->addStretch(1);
  mNumberOfItems = new QLabel(this);
  mNumberOfItems->setObjectName(QStringLiteral("numberOfItems"));
  layout->addWidget(mNumberOfItems);
}

BRBrowseOptionsBar::~BRBrowseOptionsBar() = default;

void BRBrowseOptionsBar::setNumberOfItemsText(const QString& text) { mNumberOfItems->setText(text); }

QString BRBrowseOptionsBar::numberOfItemsText() const { return mNumberOfItems->text(); }
