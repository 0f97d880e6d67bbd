// The widget set's group buttons.
#include "ZarvoGroupButtonsWidget.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QToolButton>

// Builds one hidden, checkable button per group up front, of which a module later shows a subset
// by flags. Clicks and calls from code both end in selectButton, which checks the button, records
// its group and emits, so listeners hear of either in the same way.
ZarvoGroupButtonsWidget::ZarvoGroupButtonsWidget(QWidget* parent) : QWidget(parent) {
  fLayout = new QHBoxLayout(this);
  fLayout->setContentsMargins(0, 0, 0, 0);
  fLayout->setSpacing(1);
  fGroup = new QButtonGroup(this);
  fGroup->setExclusive(true);
  const struct {
    GroupButton which;
    const char* title;
  } groups[] = {{PresetsGroupButton, QT_TR_NOOP("Presets")},
                {FiltersGroupButton, QT_TR_NOOP("Filters")},
                {LayersGroupButton, QT_TR_NOOP("Layers")},
                {BrowseGroupButton, QT_TR_NOOP("Browse")},
                {ResizePresetsGroupButton, QT_TR_NOOP("Presets")}};
  for (const auto& group : groups) {
    auto* button = new QToolButton(this);
    button->setText(tr(group.title));
    button->setCheckable(true);
    button->hide();
    fGroup->addButton(button);
    fLayout->addWidget(button);
    fButtons.insert(group.which, button);
    const GroupButton which = group.which;
    // Bound to clicked, which setChecked does not send, so the check made in selectButton does not
    // call it again.
    connect(button, &QToolButton::clicked, this, [this, which] { selectButton(which); });
  }
  fLayout->addStretch(1);
}

ZarvoGroupButtonsWidget::~ZarvoGroupButtonsWidget() = default;

void ZarvoGroupButtonsWidget::setGroupButtons(GroupButtons buttons) {
  fShown = buttons;
  // Only visibility changes: a button hidden here can stay checked, with fSelected still naming
  // its group.
  for (auto it = fButtons.cbegin(); it != fButtons.cend(); ++it) it.value()->setVisible(buttons.testFlag(it.key()));
}

void ZarvoGroupButtonsWidget::selectButton(GroupButton which) {
  QAbstractButton* target = button(which);
  if (!target) return;
  target->setChecked(true);
  fSelected = which;
  emit groupButtonSelected(which);
}
