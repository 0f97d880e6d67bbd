// The widget set's view-mode buttons of the left footer: grid, detail, compare and map, one
// checked at a time; a click announces the mode's index.
#pragma once

#include <QList>
#include <QWidget>

class QButtonGroup;
class QToolButton;

class ZarvoViewModeWidget : public QWidget {
  Q_OBJECT

 public:
  enum ViewMode { GridMode = 0, DetailMode = 1, CompareMode = 2, MapMode = 3 };

  explicit ZarvoViewModeWidget(QWidget* parent = nullptr);
  ~ZarvoViewModeWidget() override;

  // Checks a mode's button without announcing it; an unknown index changes nothing.
  void setViewMode(int mode);
  int viewMode() const;
  void setViewModeVisible(int mode, bool visible);
  QToolButton* button(int mode) const { return mode >= 0 && mode < fButtons.size() ? fButtons[mode] : nullptr; }

 signals:
  void viewModeButtonClicked(int mode);

 private:
  QButtonGroup* fGroup = nullptr;
  QList<QToolButton*> fButtons;
};
