// The browse module's metadata pane: the selection's merged metadata shown field by field (camera,
// exposure, size, colour space, dates, the press and location fields), the editable fields each
// changing every selected photo in one undo step, and the metadata presets' combo box.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <string>

#include "BREditMetaDataType.h"
#include "BRMetaDataPaneBase.h"
#include "QVExploreKey.h"
#include "ZarvoPaneControlsWidget.h"

class IBRController;
class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QCompleter;
class QLabel;
class QStringListModel;
class QVExploreMetadataProperties;
class ZarvoComboBox;
class ZarvoGPSValidator;
class ZarvoLineEdit;
class ZarvoPane;
class ZarvoTextEdit;
class ZarvoTokenBox;
class QToolButton;
struct ZarvoTokenBoxUserData;

class BRMetaDataPane : public ZarvoPaneControlsWidget, public BRMetaDataPaneBase {
  Q_OBJECT

 public:
  BRMetaDataPane(IBRController* controller, QWidget* parent);
  ~BRMetaDataPane() override;

  // The section buttons after the stored choice: 0.
  int initialize(IBRController* controller);
  void activatePane() {}
  void deactivatePane() {}
  // The frame the pane is shown in, made on first use.
  ZarvoPane* frame();
  void saveState(QJsonObject& state) const;
  void restoreState(const QJsonObject& state);

  // ---- display ----
  // Every field from the selection's merged record (empty and disabled without one).
  void updateUI();
  void setMetadata(QVExploreMetadataProperties* record, bool refresh) override;
  std::string currentMetadataTemplateGUID() override;
  QVExploreMetadataProperties* currentMetadata() override;
  int applyPreset(const std::string& guid, QVExploreMetadataProperties* preset) override;
  // The texts a record's values are shown as (an empty text for a null record or an absent value).
  static QString exposureText(const QVExploreMetadataProperties* record);
  static QString isoText(const QVExploreMetadataProperties* record);
  static QString dimensionsText(const QVExploreMetadataProperties* record);
  static QString captureDateText(const QVExploreMetadataProperties* record);
  static QString lensText(const QVExploreMetadataProperties* record);
  // The camera's settings in words: field is one of mExposureProgramEdit, mFlashModeEdit,
  // mMeteringModeEdit, mWhiteBalanceEdit, mFocusDistanceEdit; a code with no name is empty.
  static QString cameraSettingText(const QVExploreMetadataProperties* record, const QString& field);
  static QString altitudeText(const QVExploreMetadataProperties* record, bool metric);
  static QString keywordsText(const QVExploreMetadataProperties* record);
  static const QString& mixedText();

  // ---- editing ----
  // A normalised keyword to add ("Beach" from " Beach <<"): bars taken out, trailing "<" dropped.
  static QString normalizeAddKeyword(const QString& text);
  // The keywords typed into the add field, added to the selection.
  void addKeywords(const QStringList& keywords);
  // The most selected photo's recognised keywords as tokens (the hidden ones left out), or why
  // there are none ("Not scanned", "No keywords found"); the scroll place kept unless the photo
  // changed.
  void setAIKeywords(bool photoChanged);
  ZarvoTokenBox* aiKeywordsBox() const { return fAIKeywords; }
  // Focus left a GPS field: a changed text that is no position gets the format box and its old
  // text back. True when the text may go on.
  bool showInvalidGPSWarningIfNecessary(ZarvoLineEdit* edit);

  // ---- presets, as the controller asks ----
  // The listed presets and the one shown, and a refill of the list from the event loop.
  bool listsPreset(const QByteArray& guid) const;
  QByteArray currentPresetGuid() const;
  void scheduleRefreshPresetList();
  int refreshRequests() const { return fRefreshRequests; }
  void setPresetsForTesting(const QList<QByteArray>& guids, const QByteArray& current);

  // The widget of a field by its object name (tests and the trace).
  QWidget* field(const QString& objectName) const;
  ZarvoComboBox* presetsComboBox() const { return fPresets; }

 signals:
  void refreshPresets();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void buildForm();
  void onShowMetaButtonClicked(QAbstractButton* button);
  void showHideSections();
  void onEditingFinished(QWidget* sender);
  void onCopyrightStatusChanged(int row);
  void onAutocompleteActivate();
  // Keyword paths dropped onto the keywords field: added to the selection in one step, whatever
  // each photo carries besides (a field showing "<Mixed>" never replaces the photos' lists).
  void onKeywordsDropped(ZarvoTextEdit* field, const QStringList& paths);
  void onMetadataPresetChanged(int row);
  void onAddClicked(ZarvoTokenBoxUserData* token);
  void onRemoveClicked(ZarvoTokenBoxUserData* token);
  void onAddAllAIKeywords();
  void onExpandAIKeywordsArea();
  void buildAIKeywordsArea(QWidget* holder);
  void markPresetDirty();
  // Sends one field change to the controller: false when refused or declined.
  bool sendChange(BREditMetaDataType type, const QVariant& value);
  void restoreField(QWidget* edit);
  // The user began typing into field: the photos selected now are the ones its edit goes to.
  void noteEditBegun(QWidget* field);
  // A field typed into and not finished when the pane is about to show another selection: its
  // edit is finished for the photos it began on.
  void finishPendingEdit();
  void refillKeywordCompletion();
  void traceShown();
  // The albums of the photo of key as the albums label's links (album GUID as each target,
  // natural name order), and a link's album opened in the browser.
  static QString albumLinksText(const QVExploreKey& key);
  // What the pane shows of the most selected photo alone, read from the catalogue.
  struct PhotoValues {
    bool read = false;  // the photo could be read
    QString colorSpace;
    QDateTime lastEditDate;
  };
  static PhotoValues photoValues(const QVExploreKey& key);
  void openAlbumLink(const QString& guid);
  // The text a field draws (its placeholder when empty).
  QString drawnText(const QString& name) const;

  IBRController* fController = nullptr;
  ZarvoPane* fFrame = nullptr;
  QHash<QWidget*, BREditMetaDataType> fFieldTypes;
  QHash<QString, QWidget*> fFields;
  QStringList fFieldOrder;
  QWidget* fInfoWidget = nullptr;
  QWidget* fExifWidget = nullptr;
  QWidget* fIptcWidget = nullptr;
  QWidget* fLocationWidget = nullptr;
  QButtonGroup* fSections = nullptr;
  QAbstractButton* fExifButton = nullptr;
  QAbstractButton* fIptcButton = nullptr;
  QAbstractButton* fLocationButton = nullptr;
  QAbstractButton* fNoneButton = nullptr;
  ZarvoComboBox* fPresets = nullptr;
  QComboBox* fCopyrightStatus = nullptr;
  QLabel* fLastEditDate = nullptr;
  QLabel* fAlbumsLabel = nullptr;
  QLabel* fCameraSerial = nullptr;
  QLabel* fAltitudeUnits = nullptr;
  ZarvoLineEdit* fAddKeyword = nullptr;
  ZarvoLineEdit* fGps = nullptr;
  ZarvoLineEdit* fLocationGps = nullptr;
  ZarvoGPSValidator* fGPSValidator = nullptr;
  QWidget* fAIHolder = nullptr;
  QWidget* fAIHideable = nullptr;
  QToolButton* fAIDisclosure = nullptr;
  ZarvoTokenBox* fAIKeywords = nullptr;
  QCompleter* fKeywordCompleter = nullptr;
  QStringListModel* fKeywordModel = nullptr;
  int fUpdateDepth = 0;
  QWidget* fPendingField = nullptr;
  QList<QVExploreKey> fEditKeys;
  int fRefreshRequests = 0;
  QVExploreKey fShownKey;
  bool fPresetsForTesting = false;
  bool fPlacesWatched = false;
  QList<QByteArray> fTestingGuids;
  QByteArray fTestingCurrent;
};
