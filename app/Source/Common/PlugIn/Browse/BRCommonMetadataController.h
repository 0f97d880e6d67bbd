// The main window's star rating, like/dislike and colour-label controls as the browse grid drives
// them: they show the selected photos' values (mixed where they differ) and edit every one.
#pragma once

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QString>

#include "BrowserItem.h"
#include "QVExploreKey.h"

class BRController;
class QVExploreMetadataProperties;
class ZarvoColorButton;
class ZarvoLikeDislikeWidget;
class ZarvoRatingWidget;

class BRCommonMetadataController : public QObject {
  Q_OBJECT

 public:
  // The value of a rating or flag on which the selected photos differ.
  static constexpr int kMixed = -2;

  explicit BRCommonMetadataController(BRController* controller);
  ~BRCommonMetadataController() override;

  // Connect or disconnect the three controls (each only when the state changes); 0.
  int activate();
  int deactivate();
  bool isActive() const { return fActive; }

  // The selection changed (or its photos' values did): the controls show them again.
  void selectionDidChange();
  // Sets the controls from the selection's merged record: the rating, flag and label all the
  // selected photos share, mixed where they differ, none for an empty selection.
  void updateMetadata();
  // The selected keys of the current view (empty without a browse controller).
  QList<QVExploreKey> getAllSelectedKeys() const;
  // The most selected key of the grid; empty without one.
  QVExploreKey getMostSelectedKey() const;
  // The photo's record (one reference for the caller) for a valid key; 0 and out untouched for
  // an invalid one; the catalogue's code otherwise (logged unless 1007).
  int getMetadataForKey(const QVExploreKey& key, QVExploreMetadataProperties*& out);
  // The colour button shows label's colour (none for "", "None" or a mixed label).
  void updateColorButton(const QString& label);

 signals:
  void updateMetadataGUISignal(int rating, int flag, const QString& label);

 public slots:
  void onRatingWidgetChanged(int rating);
  void onLikeDislikeWidgetChanged(int flag);
  void onColorButtonPressed();
  void onColorWidgetChanged();
  void onUpdateMetadataGUI(int rating, int flag, const QString& label);

 private:
  ZarvoRatingWidget* ratingWidget() const;
  ZarvoLikeDislikeWidget* likeDislikeWidget() const;
  ZarvoColorButton* colorButton() const;
  // With the start-up trace, once per control: its place each time it is painted at a new one.
  void tracePlaces();

  BRController* fController;
  bool fActive = false;
  bool fTraced = false;
  QList<QMetaObject::Connection> fConnections;
};
