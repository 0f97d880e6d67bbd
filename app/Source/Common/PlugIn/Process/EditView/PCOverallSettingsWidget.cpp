// A personality tab's pair of pane columns.
#include "PCOverallSettingsWidget.h"

#include <QVBoxLayout>

#include "ZarvoPanes.h"
#include "ZarvoScrollArea.h"

PCOverallSettingsWidget::PCOverallSettingsWidget(QWidget* parent, const QString& name) : QWidget(parent) {
  setObjectName(name);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  fOverall = new ZarvoPanes(this);
  fOverall->setObjectName(QStringLiteral("mOverallSettingsAddPanes") + name);
  layout->addWidget(fOverall, 0);
  fScroll = new ZarvoScrollArea(this);
  fScroll->setWidgetResizable(true);
  fPanes = new ZarvoPanes();
  fPanes->setObjectName(QStringLiteral("mOverallSettingsPanes") + name);
  fPanes->fTrackScrollAreaWidth = true;
  fScroll->setWidget(fPanes);
  layout->addWidget(fScroll, 100);
}
