// Placeholder for the edit view until the edit view lands: it keeps the sub-views the personas
// give it and records each call the edit controller makes, answering 0; a test can make the
// personality switch fail. The preview it reports is the host's main preview.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "IQVModuleView.h"
#include "KTZHostTypes.h"

class KTZHost;
class PCController;
class PCSubView;

class PCView : public IQVModuleView {
  Q_OBJECT

 public:
  explicit PCView(const QString& personalityID);
  ~PCView() override;

  int setupUI(KTZHost* host);
  // Takes a reference.
  void addSubView(PCSubView* subView);
  int subViewCount() const { return int(fSubViews.size()); }
  int initialize(PCController* controller, QObject* unused);
  int activate(const QString& personalityID);
  int deactivate();
  int switchPersonality(const QString& personalityID);
  void createPanels();
  void showPanels(KTZHost* host);
  void hidePanels(KTZHost* host);
  void destroyPanels();
  void cleanup(bool displayUI);
  int reload(bool migrated);
  void setModal(KTZModalState state);
  void setSoloMode(bool solo);
  QString personalityID() const { return fPersonalityID; }

  QWidget* mainWindow() const override;

  // Tests: the calls in order ("activate <id>", "switchPersonality <id>", ...), and a result the
  // next switches answer.
  QStringList calls;
  int switchResultForTesting = 0;

 public slots:
  void zoomFitSlot() override;
  void setPreviewZoomSlot(QVPreviewZoomStop) override {}
  void applySlot() override {}
  void cancelSlot() override {}
  void zoomInSlot() override;
  void zoomOutSlot() override;
  void zoomActualSizeSlot() override;
  void onPreviewToggle() override {}
  void onTogglePreviewCompareMode() override {}
  void onTogglePreviewMapMode() override {}
  void onBlackBackgroundSlot() override {}
  void onDarkGrayBackgroundSlot() override {}
  void onLightGrayBackgroundSlot() override {}
  void onWhiteBackgroundSlot() override {}
  void selectLocalAdjustmentsTab() override {}
  void selectPortraitTab() override {}
  void setPreviewEnabled(bool, bool) override {}
  void onDocLoaded() override { calls << QStringLiteral("onDocLoaded"); }
  void debugCreateUndoDockWidget() override {}
  void debugCreateOverrideUndoDockWidget() override {}

 private:
  QString fPersonalityID;
  KTZHost* fHost = nullptr;
  PCController* fController = nullptr;
  QList<PCSubView*> fSubViews;  // one reference each
};
