// The progress window: a column of title, stage text and bar, Cancel at the bottom right.
#include "ZarvoProgressDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

// Lays out the progress window and keeps its bar either busy or counting. The bar starts busy, and
// setStage moves it to a counted range unless setIndeterminate holds it busy. Cancel only emits
// canceled(); the window stays open until its owner closes it.
ZarvoProgressDialog::ZarvoProgressDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      fTitle(new QLabel(this)),
      fStage(new QLabel(this)),
      fBar(new QProgressBar(this)),
      fCancel(new QPushButton(tr("Cancel"), this)) {
  setObjectName("progressWindow");
  fTitle->setObjectName("titleLabel");
  fStage->setObjectName("stageLabel");
  fBar->setObjectName("progressBar");
  fCancel->setObjectName("cancelButton");
  setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
  fBar->setRange(0, 0);
  fBar->setTextVisible(false);
  fBar->setMinimumWidth(320);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(fCancel);
  auto* column = new QVBoxLayout(this);
  column->addWidget(fTitle);
  column->addWidget(fStage);
  column->addWidget(fBar);
  column->addLayout(buttons);
  connect(fCancel, &QPushButton::clicked, this, [this] {
    // Disabled before the signal goes out, so a second click cannot report again; nothing in this
    // class enables it afterwards.
    fCancel->setEnabled(false);
    emit canceled();
  });
}

void ZarvoProgressDialog::setTitle(const QString& title) {
  fTitle->setText(title);
  setWindowTitle(title);
}

void ZarvoProgressDialog::setStage(const QString& text, int value, int count) {
  fStage->setText(text);
  if (fIndeterminate) return;
  // The range goes first because QProgressBar ignores a value outside its current range. Value 7
  // of count 5 shows as 5, and a count of zero or less gives the busy 0 to 0 range.
  fBar->setRange(0, count > 0 ? count : 0);
  fBar->setValue(count > 0 ? qBound(0, value, count) : 0);
}

// Switching back to false leaves the bar busy until the next setStage() supplies a range.
void ZarvoProgressDialog::setIndeterminate(bool indeterminate) {
  fIndeterminate = indeterminate;
  if (indeterminate) fBar->setRange(0, 0);
}

void ZarvoProgressDialog::setCancelShown(bool shown) { fCancel->setVisible(shown); }
