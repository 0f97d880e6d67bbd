// Placeholder for a personality tab's pair of columns until the pane framework lands: the
// overall-settings column on top and, in a scroll area below it, the pane column.
#pragma once

#include <QString>
#include <QWidget>

class ZarvoPanes;
class ZarvoScrollArea;

class PendingOverallSettingsWidget : public QWidget {
  Q_OBJECT

 public:
  PendingOverallSettingsWidget(QWidget* parent, const QString& name);

  ZarvoPanes* overallSettingsPanes() const { return fOverall; }
  ZarvoPanes* panes() const { return fPanes; }
  ZarvoScrollArea* scrollArea() const { return fScroll; }

 private:
  ZarvoPanes* fOverall = nullptr;
  ZarvoPanes* fPanes = nullptr;
  ZarvoScrollArea* fScroll = nullptr;
};
