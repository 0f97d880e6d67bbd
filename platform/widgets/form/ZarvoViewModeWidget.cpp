// The widget set's view-mode buttons.
#include "ZarvoViewModeWidget.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QIcon>
#include <QToolButton>

#include "QVWidgets.h"
#include "QVWidgetsStyle.h"

ZarvoViewModeWidget::ZarvoViewModeWidget(QWidget* parent) : QWidget(parent) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  fGroup = new QButtonGroup(this);
  fGroup->setExclusive(true);
  const char* const tips[] = {QT_TR_NOOP("Grid"), QT_TR_NOOP("Detail"), QT_TR_NOOP("Filmstrip"), QT_TR_NOOP("Compare"),
                              QT_TR_NOOP("Map")};
  // The widget set's pictures (scripts/make-module-icons.py draws them).
  const char* const pictures[] = {":/QVWidgets/ViewModes/ViewModeGrid.png", ":/QVWidgets/ViewModes/ViewModeDetail.png",
                                  ":/QVWidgets/ViewModes/ViewModeFilmstrip.png",
                                  ":/QVWidgets/ViewModes/ViewModeCompare.png", ":/QVWidgets/ViewModes/ViewModeMap.png"};
  for (int mode = 0; mode < kModeCount; ++mode) {
    auto* button = new QToolButton(this);
    button->setCheckable(true);
    button->setToolTip(tr(tips[mode]));
    button->setIcon(QVWidgetsLoadIcon(QString::fromLatin1(pictures[mode]), QColor(), QColor(), QVWidgetsDisabledColor()));
    button->setIconSize(QSize(16, 16));
    button->setAutoRaise(true);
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
