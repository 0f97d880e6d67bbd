// Placeholder for the overall-settings pane at the top of a personality's column until the pane
// framework lands: a row with the personality's reset button ("Reset " and what it resets as
// its tool tip), enabled while the column holds panes.
#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QToolButton;

class PendingOverallSettingsPane : public QWidget {
  Q_OBJECT

 public:
  explicit PendingOverallSettingsPane(QWidget* parent = nullptr);

  // What the reset button does (the persona's reset).
  void setResetAction(std::function<void()> action) { fReset = std::move(action); }
  void setResetButtonTooltip(const QString& text);
  // The "Filters" button (shown once an action is set) opens the add-filter picker; a second
  // press while the picker runs does nothing.
  void setFiltersAction(std::function<void()> action);
  // A widget of the persona's shown under the pane's row (the portrait's faces toolbar); the pane
  // takes it as its child.
  void setExtraWidget(QWidget* widget);
  QToolButton* filtersButton() const { return fFiltersButton; }
  QString resetButtonTooltip() const;
  QToolButton* resetButton() const { return fResetButton; }
  // Enables the buttons only while the column holds at least one pane.
  void enableDisableControls(int paneCount);
  void shutdown() {}

 private:
  QToolButton* fResetButton = nullptr;
  QToolButton* fFiltersButton = nullptr;
  std::function<void()> fReset;
  std::function<void()> fFilters;
  bool fFiltersOpen = false;
};
