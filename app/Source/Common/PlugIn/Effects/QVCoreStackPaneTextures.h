// The effects column's "Textures" pane: a texture of the extras chosen by category and name, laid
// over the photo in a mode at an opacity, scaled, turned and mirrored.
#pragma once

#include "QVCoreStackPane.h"

namespace Ui {
class QVCoreStackPaneTextures;
}

class QVCoreStackPaneTextures : public QVCoreStackPane {
  Q_OBJECT

 public:
  // The control table: mode, opacity, scale and the style row; the pane binds its asset combos and
  // transform buttons itself.
  static const char* const kCtrlsR;

  explicit QVCoreStackPaneTextures(QWidget* parent = nullptr);
  ~QVCoreStackPaneTextures() override;

  int initialize(_QVCoreStackPaneParams& params) override;
  int reload() override;

  // Turns the texture a quarter clockwise (kind 0) or mirrors it left to right (1) or top to bottom
  // (2): one undo step each.
  void rotateAndFlipTexture(int kind);

 private slots:
  void textureAssetsChanged();
  void textureAssetsDlgClosed();

 private:
  void onCategoryActivated(int index);
  void onTextureActivated(int index);
  void onImportButtonClicked();
  // The texture combo filled with the textures of a category and side (each entry's text and data
  // the texture's name).
  void fillTextures(const QString& category, bool user);
  // Makes category, name and side the bundle's texture, one undo step named by history and the
  // texture; true when it changed.
  bool setTexture(const QString& category, const QString& name, bool user, const QString& history);
  QVCoreStackItem* filter() const;

  Ui::QVCoreStackPaneTextures* mUi = nullptr;
  bool mRegistered = false;
};
