// The Add Metadata pane of the import dialog: a metadata preset, or the fields typed here
// (author and creator, copyright, keywords with completion from the library's keywords,
// description, rating, colour label, GPS, user comment and the IPTC contact, content, image,
// status and copyright fields under "More"), stamped on every imported photo's record.
#pragma once

#include <QString>
#include <QVector>

#include <string>

#include "BRMetaDataPaneBase.h"
#include "ZarvoPaneControlsWidget.h"

class BRImportParams;
class IAddPhotosPrefs;
class IBRController;
class QCompleter;
class QLabel;
class QStringListModel;
class QVExploreMetadataProperties;
class QWidget;
class ZarvoAdvancedWidget;
class ZarvoComboBox;
class ZarvoGPSValidator;
class ZarvoLineEdit;
class ZarvoRatingWidget;
class ZarvoTextEdit;
class ZarvoToolButton;

class BRImportAddMetaDataPane : public ZarvoPaneControlsWidget, public BRMetaDataPaneBase {
  Q_OBJECT

 public:
  // One text field of the form: its control's name, label, group and the record's accessors.
  struct TextField {
    const char* object;
    const char* label;
    const char* group;
    QString (QVExploreMetadataProperties::*get)() const;
    bool (QVExploreMetadataProperties::*has)() const;
    void (QVExploreMetadataProperties::*set)(const QString&, bool);
  };
  // The form's text fields in their order on the form (author, keywords and description are
  // lists or text fields and kept apart).
  static const QVector<TextField>& textFields();
  // The colour labels' keys in the buttons' order.
  static const QStringList& colourKeys();

  BRImportAddMetaDataPane(IBRController* controller, QWidget* parent = nullptr);
  ~BRImportAddMetaDataPane() override;

  QWidget* createHeader();

  // The pane's record into the params when switched on and it holds something; the switch as
  // the params' metadata flag. Always true.
  bool getParams(BRImportParams* params);
  // The params' record shown (its preset chosen, "None" when it names none stored); switched on
  // when switchOn and it holds something, then the switch as the params' flag says.
  void setParams(const BRImportParams* params, bool switchOn);
  // Section "metadata": "MetadataPreset", "ShowMore", "PaneEnabled", "PaneExpanded".
  void setUIPrefs(IAddPhotosPrefs* prefs);
  void getUIPrefs(IAddPhotosPrefs* prefs) const;

  // BRMetaDataPaneBase
  void setMetadata(QVExploreMetadataProperties* record, bool force) override;
  std::string currentMetadataTemplateGUID() override { return fPresetGuid; }
  QVExploreMetadataProperties* currentMetadata() override;
  int applyPreset(const std::string& guid, QVExploreMetadataProperties* preset) override;
  void deletePreset(QComboBox* combo) override;
  void savePresetSelf(const std::string& guid) override;

  // The list rule of author and keywords: commas with what is no word around them split, blanks
  // trimmed, empty parts and repeats dropped.
  static QStringList splitList(const QString& text);
  // Whether the GPS text is refused (not empty and not a position).
  bool isGPSTextInvalid(const QString& text) const;

  // The controls, for the dialog's tests.
  ZarvoLineEdit* field(const QString& objectName) const;
  ZarvoTextEdit* keywordsText() const { return fKeywords; }
  ZarvoTextEdit* descriptionText() const { return fDescription; }
  ZarvoRatingWidget* ratingWidget() const { return fRating; }
  ZarvoToolButton* colourButton(int index) const { return fColours.value(index); }
  ZarvoComboBox* presetsBox() const { return fPresets; }
  ZarvoAdvancedWidget* moreWidget() const { return fMore; }
  QWidget* moreSections() const { return fMoreSections; }
  // Test tooling: "import: field LABEL X Y W H" of each visible field of the form.
  void traceFields() const;

 public slots:
  void onReset();
  // The end of an edit of the sending control (null: none): its rule, the preset's mark, the
  // change signal.
  void onEditingFinished();
  void onGPSTextEdited(const QString& text);
  void onMoreWidget(bool expanded);
  void onColour(int index, bool checked);
  void onAutocompleteActivate(const QString& text);

 signals:
  void paramsChanged();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The form (BRImportAddMetaDataPaneForm.cpp).
  void buildForm();
  void initializeControls();
  void onOnOff(bool on);
  void onPresetChosen(int row);
  // The preset's "*" and the save and update rows after an edit.
  void updatePresetMark(bool compare);
  void setEditText(QWidget* control, const QString& text);
  void markGPS(bool refused);
  void refreshCompletions(const QString& prefix);
  // Whether the library holds the keyword with its levels ("Places|Paris").
  bool isLibraryKeyword(const QString& keyword) const;
  int savePresetWithDialog(std::string& guid);

  QWidget* fBody = nullptr;  // everything below the header: enabled as the switch says
  ZarvoComboBox* fPresets = nullptr;
  ZarvoLineEdit* fAuthor = nullptr;
  ZarvoLineEdit* fCreator = nullptr;
  ZarvoLineEdit* fAddKeyword = nullptr;
  ZarvoLineEdit* fGPS = nullptr;
  ZarvoTextEdit* fKeywords = nullptr;
  ZarvoTextEdit* fDescription = nullptr;
  ZarvoRatingWidget* fRating = nullptr;
  QVector<ZarvoToolButton*> fColours;
  ZarvoAdvancedWidget* fMore = nullptr;
  QWidget* fMoreSections = nullptr;
  QVector<ZarvoLineEdit*> fTextEdits;  // in textFields() order
  QVector<QPair<QLabel*, QWidget*>> fRows;
  ZarvoGPSValidator* fGPSValidator = nullptr;
  QCompleter* fCompleter = nullptr;
  QStringListModel* fCompletions = nullptr;
  std::string fPresetGuid;
  int fEditDepth = 0;
};
