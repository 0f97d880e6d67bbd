// The widget set's view-mode buttons.
#include "ZarvoViewModeWidget.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QToolButton>

ZarvoViewModeWidget::ZarvoViewModeWidget(QWidget* parent) : QWidget(parent) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  fGroup = new QButtonGroup(this);
  fGroup->setExclusive(true);
  const char* const tips[] = {QT_TR_NOOP("Grid"), QT_TR_NOOP("Detail"), QT_TR_NOOP("Filmstrip"), QT_TR_NOOP("Compare"),
                              QT_TR_NOOP("Map")};
  for (int mode = 0; mode < kModeCount; ++mode) {
    auto* button = new QToolButton(this);
    button->setCheckable(true);
    button->setToolTip(tr(tips[mode]));
    fGroup->addButton(button, mode);
    layout->addWidget(button);
    fButtons.append(button);
  }
  connect(fGroup, &QButtonGroup::idClicked, this, &ZarvoViewModeWidget::viewModeButtonClicked);
}

ZarvoViewModeWidget::~ZarvoViewModeWidget() = default;

void ZarvoViewModeWidget::setViewMode(int mode, bool announce) {
  QToolButton* target = button(mode);
  if (!target) return;
  target->setChecked(true);
  if (announce) emit viewModeButtonClicked(mode);
}

int ZarvoViewModeWidget::viewMode() const { return fGroup->checkedId(); }

void ZarvoViewModeWidget::setViewModeVisible(int mode, bool visible) {
  if (QToolButton* target = button(mode)) target->setVisible(visible);
}

bool ZarvoViewModeWidget::isViewModeVisible(int mode) const {
  QToolButton* target = button(mode);
  return target && !target->isHidden();
}
