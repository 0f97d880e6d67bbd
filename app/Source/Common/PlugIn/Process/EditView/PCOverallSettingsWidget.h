// A personality tab's pair of pane columns: the overall-settings column on top and, in a scroll
// area below it, the column of the persona's filter panes.
#pragma once

#include <QString>
#include <QWidget>

class ZarvoPanes;
class ZarvoScrollArea;

class PCOverallSettingsWidget : public QWidget {
  Q_OBJECT

 public:
  PCOverallSettingsWidget(QWidget* parent, const QString& name);

  ZarvoPanes* overallSettingsPanes() const { return fOverall; }
  ZarvoPanes* panes() const { return fPanes; }
  ZarvoScrollArea* scrollArea() const { return fScroll; }

 private:
  ZarvoPanes* fOverall = nullptr;
  ZarvoPanes* fPanes = nullptr;
  ZarvoScrollArea* fScroll = nullptr;
};
