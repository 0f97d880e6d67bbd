// The widget set's view-mode buttons of the left footer: grid, detail, detail with the
// filmstrip, compare and map, one checked at a time; a click announces the mode's index.
#pragma once

#include <QList>
#include <QWidget>

class QButtonGroup;
class QToolButton;

class ZarvoViewModeWidget : public QWidget {
  Q_OBJECT

 public:
  enum ViewMode { GridMode = 0, DetailMode = 1, FilmstripMode = 2, CompareMode = 3, MapMode = 4 };
  static constexpr int kModeCount = 5;

  explicit ZarvoViewModeWidget(QWidget* parent = nullptr);
  ~ZarvoViewModeWidget() override;

  // Checks a mode's button; announces it only when announce is set. An unknown index changes
  // nothing.
  void setViewMode(int mode, bool announce = false);
  int viewMode() const;
  // Shows or hides a mode's button; an unknown index changes nothing.
  void setViewModeVisible(int mode, bool visible);
  // Whether the mode's button is not hidden (whatever its parents are).
  bool isViewModeVisible(int mode) const;
  QToolButton* button(int mode) const { return mode >= 0 && mode < fButtons.size() ? fButtons[mode] : nullptr; }

 signals:
  void viewModeButtonClicked(int mode);

 private:
  QButtonGroup* fGroup = nullptr;
  QList<QToolButton*> fButtons;
};
