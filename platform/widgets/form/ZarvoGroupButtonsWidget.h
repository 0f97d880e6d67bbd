// The widget set's group buttons of the left panel: a row of buttons, one per browser group
// (presets, filters, layers ...); a module chooses which show and which one is selected.
#pragma once

#include <QFlags>
#include <QMap>
#include <QWidget>

class QAbstractButton;
class QButtonGroup;
class QHBoxLayout;

class ZarvoGroupButtonsWidget : public QWidget {
  Q_OBJECT

 public:
  enum GroupButton {
    NoGroupButton = 0x0,
    PresetsGroupButton = 0x1,
    FiltersGroupButton = 0x2,
    LayersGroupButton = 0x4,
    BrowseGroupButton = 0x8,
    ResizePresetsGroupButton = 0x10,
  };
  Q_DECLARE_FLAGS(GroupButtons, GroupButton)
  Q_FLAG(GroupButtons)

  explicit ZarvoGroupButtonsWidget(QWidget* parent = nullptr);
  ~ZarvoGroupButtonsWidget() override;

  // Shows the buttons named in buttons, hides the others.
  void setGroupButtons(GroupButtons buttons);
  GroupButtons groupButtons() const { return fShown; }
  // The button of a single group; null for none or a combination.
  QAbstractButton* button(GroupButton which) const { return fButtons.value(which, nullptr); }
  // The same under the framework's name.
  QAbstractButton* toolButton(GroupButton which) const { return button(which); }
  // Checks a group's button and announces it.
  void selectButton(GroupButton which);
  GroupButton selectedButton() const { return fSelected; }

 signals:
  void groupButtonSelected(ZarvoGroupButtonsWidget::GroupButton which);

 private:
  QHBoxLayout* fLayout = nullptr;
  QButtonGroup* fGroup = nullptr;
  QMap<GroupButton, QAbstractButton*> fButtons;
  GroupButtons fShown;
  GroupButton fSelected = NoGroupButton;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(ZarvoGroupButtonsWidget::GroupButtons)
