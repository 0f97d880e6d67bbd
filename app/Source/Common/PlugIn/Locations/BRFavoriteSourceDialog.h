// The modal dialog offered for a catalogued folder whose folder is missing: Locate picks where it
// went (accepted with that folder), Delete accepts with the delete mark, Cancel rejects.
#pragma once

#include <QDialog>

#include "QVQtPath.h"

class QLabel;
class QPushButton;

class BRFavoriteSourceDialog : public QDialog {
  Q_OBJECT

 public:
  BRFavoriteSourceDialog(QWidget* parent, const QVQtPath& lookedFor);

  // Its text holds FAVORITE_SOURCE_NAME; a caller that wants the folder's name sets the text.
  QLabel* locateFavoriteLabel() const { return mLocateFavoriteLabel; }
  QPushButton* locateFavoriteButton() const { return mLocateFavoriteButton; }
  QPushButton* deleteButton() const { return mDeleteButton; }
  const QVQtPath& favoriteSource() const { return mFavoriteSource; }
  bool wasDeletePressed() const { return mDeletePressed; }

 public slots:
  void onLocateFavoriteClicked();
  void onDeleteFavoriteClicked();
  void onCancelClicked() { done(0); }

 private:
  QLabel* mLocateFavoriteLabel = nullptr;
  QPushButton* mLocateFavoriteButton = nullptr;
  QPushButton* mDeleteButton = nullptr;
  QVQtPath mFavoriteSource;
  QVQtPath mLookedFor;
  bool mDeletePressed = false;
};
