// The widget set's navigator pane: the tab header over one content widget, with a signal per
// tab chosen.
#pragma once

#include <QPointer>
#include <QWidget>

class QVBoxLayout;
class ZarvoNavigatorLoupeHeader;

class ZarvoNavigatorLoupePane : public QWidget {
  Q_OBJECT

 public:
  explicit ZarvoNavigatorLoupePane(QWidget* parent = nullptr);
  ~ZarvoNavigatorLoupePane() override;

  ZarvoNavigatorLoupeHeader* header() const { return fHeader; }
  // The content below the header (the pane becomes its parent).
  void setContentWidget(QWidget* content);
  QWidget* contentWidget() const { return fContent; }

 public slots:
  // Selects the navigator tab.
  void selectNavigator();

 signals:
  void navigatorSelected();
  void histogramSelected();
  void infoSelected();
  void historySelected();
  void snapshotsSelected();

 private:
  ZarvoNavigatorLoupeHeader* fHeader = nullptr;
  QVBoxLayout* fLayout = nullptr;
  QPointer<QWidget> fContent;
};
