// The widget set's web view stand-in.
#include "ZarvoBrowserView.h"

#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Holds one URL: load() stores it, shows it and enables the button only if it is valid, and a
// click passes it to QDesktopServices.
ZarvoBrowserView* ZarvoBrowserView::createBrowserView(int type, QWidget* parent) {
  return type == 0 ? new ZarvoBrowserView(parent) : nullptr;
}

ZarvoBrowserView::ZarvoBrowserView(QWidget* parent)
    : QWidget(parent), fAddress(new QLabel(this)), fOpen(new QPushButton(tr("Open in Browser"), this)) {
  auto* layout = new QVBoxLayout(this);
  layout->addStretch(1);
  fAddress->setAlignment(Qt::AlignCenter);
  // Without this the label would guess the format and could render markup found in an address.
  fAddress->setTextFormat(Qt::PlainText);
  fAddress->setWordWrap(true);
  fAddress->setTextInteractionFlags(Qt::TextSelectableByMouse);
  layout->addWidget(fAddress);
  layout->addWidget(fOpen, 0, Qt::AlignCenter);
  layout->addStretch(1);
  fOpen->setEnabled(false);
  connect(fOpen, &QPushButton::clicked, this, [this] {
    if (fUrl.isValid())
      QDesktopServices::openUrl(fUrl);
  });
}

ZarvoBrowserView::~ZarvoBrowserView() = default;

void ZarvoBrowserView::load(const QUrl& url) {
  fUrl = url;
  // The display form leaves out a password, while the button opens the full URL.
  fAddress->setText(url.toDisplayString());
  fOpen->setEnabled(url.isValid());
}
