// The widget set's info tab of the navigator pane: one photo's summary lines (name, type,
// camera, lens, date, exposure values, size, sync origin), the rating, label and like widgets,
// and below them the expandable list of the photo's develop settings.
#pragma once

#include <QMap>
#include <QString>
#include <QWidget>

#include "CBaseCore.h"
#include "QVCoreStackPath.h"

class QLabel;
class QListWidget;
class QToolButton;
class ZarvoColorButton;
class ZarvoLikeDislikeWidget;
class ZarvoRatingWidget;

class ZarvoInfoNavigator : public QWidget {
  Q_OBJECT

 public:
  // The heights the pane steps by: the expanded settings list, and the settings view's header.
  static constexpr int kBestHeight = 160;
  static constexpr int kDisplaySettingsViewHeight = 24;

  explicit ZarvoInfoNavigator(QWidget* parent = nullptr);
  ~ZarvoInfoNavigator() override;

  void setFileName(const QString& text);
  void setFileType(const QString& text);
  void setCameraMakeModel(const QString& text);
  void setFocalLengthAndLens(const QString& text);
  void setCaptureDateTime(const QString& text);
  void setCloudStatus(const QString& text);
  void setISO(const QString& text);
  void setShutterSpeed(const QString& text);
  void setAperture(const QString& text);
  void setExposure(const QString& text);
  void setDimensions(const QString& text);
  void setFileSize(const QString& text);
  void showUserMetadataWidgets(bool show);
  void setColorLabel(const QString& label);
  void setUserRating(int rating);
  // 0 none, 1 liked, 2 disliked.
  void setLikeDislike(int flag);
  // Every line empty (the sync origin too); the user widgets and the settings list stay.
  void clear();
  // The text of a line by its setter's name without "set" ("FileName", "ISO" ...).
  QString line(const QString& name) const { return fLines.value(name); }
  bool userMetadataWidgetsShown() const { return fUserMetadataShown; }

  // The develop settings list: the model it shows (one reference held; null: none).
  void setPhotoSettingsModel(CBaseCore* model);
  CBaseCore* photoSettingsModel() const { return fModel.get(); }
  // Expands or collapses the list; reports the new state through displaySettingsExpandedChanged
  // when it changes.
  void setExpanded(bool expanded);
  bool isExpanded() const { return fExpanded; }
  void setDisplaySettingsHidden(bool hidden);
  bool displaySettingsHidden() const { return fSettingsHidden; }
  // The height the pane grows by for the expanded list, and the height of the settings view.
  int bestHeight() const { return kBestHeight; }
  int displaySettingsViewHeight() const { return kDisplaySettingsViewHeight; }

  ZarvoRatingWidget* ratingWidget() const { return fRating; }
  ZarvoLikeDislikeWidget* likeDislikeWidget() const { return fLikeDislike; }
  ZarvoColorButton* colorButton() const { return fColor; }

 signals:
  void displaySettingsExpandedChanged(bool expanded);
  // The user picked an entry of the settings list.
  void displaySettingChosen(const QVCoreStackPath& path);

 private:
  void SetLine(const QString& name, const QString& text);

  QMap<QString, QString> fLines;
  QMap<QString, QLabel*> fLabels;
  ZarvoRatingWidget* fRating = nullptr;
  ZarvoLikeDislikeWidget* fLikeDislike = nullptr;
  ZarvoColorButton* fColor = nullptr;
  QToolButton* fSettingsHeader = nullptr;
  QListWidget* fSettingsList = nullptr;
  QVRef<CBaseCore> fModel;
  bool fUserMetadataShown = true;
  bool fExpanded = false;
  bool fSettingsHidden = false;
};
