// The widget set's titled pane.
#include "ZarvoPane.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

ZarvoPane::ZarvoPane(QWidget* parent) : QWidget(parent), fHeading(new QLabel(this)), fLayout(new QVBoxLayout(this)) {
  fLayout->setContentsMargins(0, 0, 0, 0);
  fLayout->setSpacing(2);
  QFont bold = fHeading->font();
  bold.setBold(true);
  fHeading->setFont(bold);
  fLayout->addWidget(fHeading);
}

ZarvoPane::~ZarvoPane() = default;

void ZarvoPane::setControlsWidget(QWidget* controls) {
  if (fControls) {
    fControls->removeEventFilter(this);
    fLayout->removeWidget(fControls);
  }
  fControls = controls;
  if (!controls) {
    fHeading->clear();
    return;
  }
  controls->setParent(this);
  fLayout->addWidget(controls);
  controls->installEventFilter(this);
  controls->show();
  fHeading->setText(controls->windowTitle());
}

QString ZarvoPane::heading() const { return fHeading->text(); }

bool ZarvoPane::eventFilter(QObject* watched, QEvent* event) {
  if (watched == fControls && event->type() == QEvent::WindowTitleChange)
    fHeading->setText(fControls->windowTitle());
  return QWidget::eventFilter(watched, event);
}
