// The effects panes that lay an asset of the extras over the photo (textures, borders, sun
// flares, weather): the category and name combos (an entry highlighted in an open list shown on
// the photo), the transform buttons, the extras' Import button, the colourize colour and the fit
// to canvas over the keys of the pane's filter.
#pragma once

#include <QList>

#include "KTZAssetMgr.h"
#include "QVCoreStackPaneColorWells.h"

class QComboBox;
class QAbstractButton;
class QVCoreStackCmdBundleChange;
class ZarvoColorPickerButton;
class ZarvoHSliderEditWidget;
class ZarvoTransformButtons;

class QVCoreStackPaneAssetOverlay : public QVCoreStackPaneColorWells {
  Q_OBJECT

 public:
  // The pane's asset kind, its filter and the filter's keys of the chosen asset and its transform.
  struct Keys {
    KTZAssetMgr::Kind kind = KTZAssetMgr::kTextures;
    KTZAssetMgr::KTZAssetMgrUIHint page = 7;  // the Extras Manager's tab
    const char* filterID = "";
    CFStringRef category = nullptr, name = nullptr, user = nullptr;
    CFStringRef rotation = nullptr, flipHorizontal = nullptr, flipVertical = nullptr;
  };
  // The keys of a filter that keeps its picture as the texturizer does (the textures' and the sun
  // flares' filters).
  static Keys texturizerKeys(KTZAssetMgr::Kind kind, KTZAssetMgr::KTZAssetMgrUIHint page, const char* filterID);

  ~QVCoreStackPaneAssetOverlay() override;

  int reload() override;
  void itemDescChanged(QVCoreStackPaneItemDesc* desc) override;
  void checkBoxAboutToChange(QVCoreStackPaneItemDesc* desc, bool checked) override;
  // The table's edit fields, the colourize hue fill's right after the hue shift's ("hueSlider").
  void setTabFocusList(const QList<QWidget*>& widgets) override;

  // Turns the asset a quarter clockwise (kind 0) or mirrors it left to right (1) or top to bottom
  // (2): one undo step each.
  void rotateAndFlip(int kind);

 protected:
  QVCoreStackPaneAssetOverlay(const Keys& keys, QWidget* parent);
  // The form's widgets, once set up: traced for the program tests and wired.
  void bindAssetWidgets(QAbstractButton* import, QComboBox* categories, QComboBox* names,
                        ZarvoTransformButtons* transform);
  // The transform buttons alone (rotate clockwise and the flips), traced and wired to rotateAndFlip.
  void bindTransformButtons(ZarvoTransformButtons* transform);
  // The base's initialisation, the category combo filled, the extras' messages registered, then
  // the control table and a reload; the first failing code (logged unless 1007).
  int initializeOverlay(_QVCoreStackPaneParams& params, const char* ctrls);
  // The colourize row: `box` (table-bound) enables `widget`, which holds the dropper (the
  // composite eyedropper when `composite`), the colour well of the filter's key `colorKey` (three
  // shares), its hue fill slider and the amount slider (its track running to the colour); `step`
  // names the colour's undo step.
  void bindColorize(QAbstractButton* box, QWidget* widget, QAbstractButton* dropper, ZarvoColorPickerButton* well,
                    ZarvoHSliderEditWidget* hueFill, ZarvoHSliderEditWidget* amount, const char* colorKey,
                    bool composite, const QString& step);
  // The fit-to-canvas box (table-bound to the filter's `key`): a hand toggle ends the bundle's
  // automatic fit; each reload shows the stored fit.
  void bindFitToCanvas(QAbstractButton* box, const char* key);

 private slots:
  void overlayAssetsChanged();
  void overlayAssetsDlgClosed();

 private:
  KTZAssetCollection* collection();
  // The kind's categories into the category combo; a stored asset found again (or the first of
  // its kind) by the kind's reload; the kind's word in an undo step's name.
  void fillCategories();
  void reloadStored(QString& category, QString& name, bool& user);
  QString stepName() const;
  void fillNames(const QString& category, bool user);
  void onCategoryActivated(int index);
  void onNameActivated(int index);
  // An entry highlighted in an open list: the name's asset, or the category's asset of the same
  // name (else its first), shown on the photo, no step; the list closing without a choice takes it
  // back.
  void onCategoryHighlighted(int index);
  void onNameHighlighted(int index);
  void onListHidden();
  // Writes the asset into the filter, no step.
  void writeAsset(const QString& category, const QString& name, bool user);
  void updateColorizeWidget();
  void onImportClicked();
  // Makes category, name and side the bundle's asset, one undo step named by history and the
  // name; true when it changed.
  bool setAsset(const QString& category, const QString& name, bool user, const QString& history);
  QString text(CFStringRef key) const;

  Keys mKeys;
  QAbstractButton* mImport = nullptr;
  QComboBox* mCategories = nullptr;
  QComboBox* mNames = nullptr;
  bool mRegistered = false;
  QAbstractButton* mColorize = nullptr;
  QWidget* mColorizeWidget = nullptr;
  ZarvoHSliderEditWidget* mColorizeAmount = nullptr;
  ZarvoHSliderEditWidget* mHueFill = nullptr;
  QAbstractButton* mFitToCanvas = nullptr;
  const char* mFitKey = nullptr;
  // The category and side the name list holds.
  QString mListedCategory;
  bool mListedUser = false;
  // The change shown while a list is open (none at rest).
  QVCoreStackCmdBundleChange* mPreview = nullptr;
};
