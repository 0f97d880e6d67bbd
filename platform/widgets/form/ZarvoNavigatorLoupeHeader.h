// The widget set's header of the navigator pane: five tab buttons (navigator 1, histogram 3,
// info 4, history 5, snapshots 6), each of which can be hidden; one is selected at a time. A
// header narrower than its labels draws them in a smaller type, never cut.
#pragma once

#include <QMap>
#include <QWidget>

class QToolButton;

class ZarvoNavigatorLoupeHeader : public QWidget {
  Q_OBJECT

 public:
  explicit ZarvoNavigatorLoupeHeader(QWidget* parent = nullptr);
  ~ZarvoNavigatorLoupeHeader() override;

  void hideNavigatorPaneButton(bool hide);
  void hideHistogramPaneButton(bool hide);
  void hideInfoPaneButton(bool hide);
  void hideHistoryPaneButton(bool hide);
  void hideSnapshotsPaneButton(bool hide);
  void setButtonsEnabled(bool enabled);
  // Selects a tab by its mode and reports it as if clicked; an unknown mode does nothing.
  void selectTab(int mode);
  int selectedTab() const { return fSelected; }
  // The tab button of a mode (null for an unknown one), and whether it is hidden.
  QToolButton* tabButton(int mode) const { return fButtons.value(mode); }
  bool isTabHidden(int mode) const;
  // The point size the labels are drawn in at the header's width.
  qreal labelPointSize() const;

 signals:
  void tabSelected(int mode);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void HideButton(int mode, bool hide);
  // The largest type, from the widget's own down to 6 points, in which the shown labels fit.
  void FitLabels();

  QMap<int, QToolButton*> fButtons;
  int fSelected = 0;
};
