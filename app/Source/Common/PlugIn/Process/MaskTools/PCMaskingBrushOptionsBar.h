// The masking brush's option bar: the widget set's masking bar whose every change goes to the
// tool controller for the current masking tool, which shows the tool controller's values, picks
// custom tips from the extras and keeps brush styles (a style's record: every brush setting).
#pragma once

#include <QIcon>
#include <QPointer>

#include "IQVModuleToolCtrlr.h"
#include "IQVStyleMgrDelegate.h"
#include "QVAssetTreeView.h"
#include "QVStylesMgr.h"
#include "ZarvoMaskingBrushOptionsBar.h"

class IQVModuleCtrlr;
class QAction;
class QShowEvent;
class ZarvoMenu;

class PCMaskingBrushOptionsBar : public ZarvoMaskingBrushOptionsBar, public IQVStyleMgrDelegate {
  Q_OBJECT

 public:
  static constexpr int kDefaultSize = 200;
  static constexpr int kDefaultFeather = 50;
  static constexpr int kDefaultOpacity = 100;
  static constexpr int kDefaultFlow = 100;
  static constexpr int kDefaultAngle = 0;
  // What a double click on the caption of the transition, threshold and spacing sets.
  static constexpr int kTransitionOnDoubleClick = 10;
  static constexpr int kThresholdOnDoubleClick = 4;
  static constexpr int kSpacingOnDoubleClick = 50;
  // The feather a custom tip and the circle brush set when picked.
  static constexpr int kFeatherForCustomTip = 0;
  static constexpr int kFeatherForCircle = 25;
  // The style current until one is picked; the styles' category and plug-in.
  static const QString kDefaultFactoryStyle;
  static const QString kStyleCategoryKey;
  static const QString kStylePluginID;

  // module: the edit module's controller (invert and reset; not owned, it outlives the bar);
  // tools: its tool controller (likewise).
  PCMaskingBrushOptionsBar(IQVModuleCtrlr* module, IQVModuleToolCtrlr* tools, QWidget* parent = nullptr);
  ~PCMaskingBrushOptionsBar() override;

  // Every control from the tool controller, without writing back; the erase-mode switch off.
  void updateControls() override;
  void setupBrushSizes() override;

  // The styles (IQVStyleMgrDelegate): the record holds the sixteen brush settings as one JSON
  // object; reading it applies each key present (the tip through the picker's road, the circle
  // brush when the tip is gone); a record that does not parse changes nothing and compares equal.
  QString currentStyleID() override { return fCurrentStyleID; }
  void setCurrentStyleID(const QString& id) override { fCurrentStyleID = id; }
  int createCurrentStyleData(CFDataRef& outData) override;
  bool isEqualWithCurrent(CFDataRef data) override;
  bool isStyleVisibleToUser() override { return true; }
  void updateStyleText(const QString& id, const QString& name, bool modified) override;
  QString defaultStyleID() override { return kDefaultFactoryStyle; }
  virtual int loadStyleData(CFDataRef data);
  QVStylesMgr* stylesManager() { return &fStyles; }
  ZarvoMenu* stylesMenu() const { return fStylesMenu; }
  // The styles menu's entry as chosen: a command, or a style's uuid to load.
  void onStyleMenuTriggered(QAction* action);

  // The tip picker (rebuilt whenever the extras change) and a pick in it: the tip's category,
  // side, name shown, icon and stored name; an empty category is the circle brush.
  QVAssetTreeView* brushPicker() const { return fPicker; }
  void onCustomBrushChanged(const QString& category, bool user, const QString& assetName, const QIcon& icon,
                            const QVariant& data);

 public slots:
  void onCustomBrushAssetsChanged();

 signals:
  // The bar's values no longer match the brush style picked.
  void brushStyleChanged();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // The current tool when it is one of the masking family, else the masking brush.
  IQVModuleToolCtrlr::toolEnumerations tool() const;

  IQVModuleCtrlr* fModule = nullptr;
  IQVModuleToolCtrlr* fTools = nullptr;
  QIcon fCircleIcon;
  QVStylesMgr fStyles;
  ZarvoMenu* fStylesMenu = nullptr;
  QString fCurrentStyleID;
  QPointer<QVAssetTreeView> fPicker;
};
