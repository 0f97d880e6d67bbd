// The effects panes that lay an asset of the extras over the photo (textures, borders, sun
// flares, weather): the category and name combos, the transform buttons and the extras' Import button over
// the keys of the pane's filter.
#pragma once

#include "KTZAssetMgr.h"
#include "QVCoreStackPane.h"

class QComboBox;
class QAbstractButton;
class ZarvoTransformButtons;

class QVCoreStackPaneAssetOverlay : public QVCoreStackPane {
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
  QVCoreStackItem* filter() const;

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
};
