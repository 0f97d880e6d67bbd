// The base of every filter pane: a collapsible pane of the edit module's column bound to one
// bundle of the edit stack through a control table; live preview while a control moves and one
// undo step when it settles; the header's rename, on/off, delete and reset.
#pragma once

#include <initializer_list>

#include <CoreFoundation/CoreFoundation.h>

#include <QColor>
#include <QJsonArray>
#include <QJsonDocument>
#include <QList>
#include <QMap>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QString>

#include <functional>

#include "CBaseCore.h"
#include "KTZAssetMgr.h"
#include "QVCoreStackPaneTable.h"
#include "QVStylesMgr.h"
#include "ZarvoPaneControlsWidget.h"
#include "ZarvoToolButtonGroup.h"

class IQVModuleCtrlr;
class PCEmitter;
class PCMagicDropperToolCtrlr;
class QAbstractButton;
class KTZAssetCollection;
class PCAIQuickMaskCategoryViewCtrlr;
class KTZUndoStack;
class QComboBox;
class QSlider;
class QJsonObject;
class QLabel;
class QAction;
class QMenu;
class QVColor;
class QVNDPresetWrapper;
class QVCoreStackBundle;
class QVCoreStackCmdBundleChange;
class QVCoreStackCtrlr;
class QVCoreStackGroup;
class QVCoreStackItem;
class QVCoreStackOptionsWidget;
class QVCoreStackPaneItemDesc;
class QToolButton;
class ZarvoHSliderEditWidgetBase;
class ZarvoResetToolButton;
class ZarvoSteppedHSliderDoubleEditWidgetBase;
class ZarvoSteppedHSliderEditWidgetBase;
class ZarvoToolButton;
class ZarvoComboBox;

// One entry of a pane's styles menu: a style (its uuid), a command, or a separator (empty text).
struct QVCoreStackPaneStyleEntry {
  QString text;
  QString id;
  bool enabled = true;
  bool checked = false;
};

// The record with which the pane column initialises or rebinds a pane.
struct _QVCoreStackPaneParams {
  QVCoreStackBundle* bundle = nullptr;
  QVCoreStackCtrlr* stackCtrlr = nullptr;
  KTZUndoStack* undoStack = nullptr;
  IQVModuleCtrlr* moduleCtrlr = nullptr;
  bool liveRefreshAll = false;
  int bundlePaneID = 0;
  QString styleCategoryID;
  QString styleCategoryName;
  QString pluginID;
  bool movable = false;
};

class QVCoreStackPane : public ZarvoPaneControlsWidget, public CBaseCore {
  Q_OBJECT

 public:
  explicit QVCoreStackPane(QWidget* parent = nullptr);
  ~QVCoreStackPane() override;

  // Tests: answers the mask colour's dialog in place of the person (given the colour in force; an
  // invalid colour cancels). None: the colour dialog asks.
  static void setMaskColorDialogForTesting(std::function<QColor(const QColor&)> dialog);

  // --- Life (the pane column drives it) ---
  virtual int initialize(_QVCoreStackPaneParams& params);
  // Rebinds a live pane to another bundle of its kind; the caller reloads it. 0.
  virtual int reinitialize(_QVCoreStackPaneParams& params);
  // Shows the bundle's values in the controls. 0.
  virtual int reload();
  // Unbinds the pane (the column keeps the panes of fixed bundles this way).
  virtual void shutdown();
  // The header's widgets (the frame takes them); null for none.
  virtual QWidget* leftWidget();
  virtual QWidget* rightWidget();
  virtual bool containsBundle(QVCoreStackBundle* bundle) { return bundle && bundle == fBundle; }
  virtual bool styleNameCompare(const QString& a, const QString& b, bool x, bool y) const;
  // The mask's picture in the options and on the header's mask button (only with the edit
  // module's "pane_thumbnails" switch on); the record's plain white mask until masks render.
  virtual void updateMaskingOptionsThumbnail();
  virtual QSize maskingOptionsThumbnailSize() const;
  virtual bool hasThumbnail() const { return false; }
  // The header's picture of what the pane edits (a pane with a thumbnail): shown at its own size;
  // a null pixmap hides it.
  virtual void setThumbnail(const QPixmap& pixmap);
  QLabel* thumbnailLabel() const;
  virtual bool hasBlendingOptionsButton() const { return true; }
  // Whether the pane offers masking options (the header's mask button): its bundle has blending
  // options, or a mask that keeps painted pixels.
  bool hasMaskingOptions() const;
  // Opening a bundle's masking options: while the pane is shown, the tool that paints that mask is
  // selected by the bundle's group (the masking brush for effects, the overall settings, layers,
  // faces and the sky; the adjustment tool for local adjustments); none for a bundle without a
  // mask. Its mask record comes with its kind, so there is none to make.
  void makeMask(QVCoreStackBundle* bundle);
  virtual bool hasResetButton() const { return true; }
  virtual bool hasDeleteButton() const { return true; }
  virtual KTZUndoStack* undoStack() { return fUndoStack; }

  void setBundle(QVCoreStackBundle* bundle);
  // The kind a pane stands for before a bundle binds it (the develop column's fixed panes).
  void setBundleClassID(const QString& classID) { fBundleClassID = classID; }
  int updateItemsBundle(QVCoreStackBundle* bundle);
  // The document changed: the module controller, else the stack controller, renders again.
  void docModelChanged(bool live);
  // The mask record's values shown in the masking half.
  void updateMaskingOptionsSliders();
  // The colour as the bundle's custom blending range (apply type "Custom"); false without a
  // blending-options item.
  static bool setBlendingOptionsApplyColor(QVCoreStackBundle* bundle, const QVColor& color);
  // The masking half's paste button: enabled while the module controller (without one, the mask
  // clipboard) can paste a mask onto the pane's bundle.
  virtual void enableDisablePasteButton();
  QVCoreStackOptionsWidget* optionsWidget() const { return fOptionsWidget; }
  void zoomFit();
  bool isCurrentStyleModified() const { return fStyleModified; }

  QVCoreStackBundle* bundle() const { return fBundle; }
  QVCoreStackCtrlr* stackCtrlr() const { return fStackCtrlr; }
  // The edit module's controller the pane reports to (null in a pane shown without the module).
  IQVModuleCtrlr* moduleCtrlr() const { return fModuleCtrlr; }
  QVCoreStackGroup* group() const { return fGroup; }
  int bundlePaneID() const { return fBundlePaneID; }
  bool bundleFixed() const { return fBundleFixed; }
  const QString& bundleClassID() const { return fBundleClassID; }
  bool movable() const { return fMovable; }
  bool inLiveUpdate() const { return fInLiveUpdate; }
  void setUndoOnOffChanges(bool on) { fUndoOnOffChanges = on; }
  // The header name follows the bundle (its user name where the kind allows one).
  void updateHeaderName();
  void setHeaderNameFromBundleInfo(const QString& displayName, bool namesEditable);

  // --- The control table ---
  int initCtrls(QVCoreStackBundle* bundle, const char* jsonText);
  int initCtrls(QVCoreStackBundle* bundle, const QJsonDocument& doc);
  int loadItemType(const QJsonObject& entry, QVCoreStackPaneItemDesc* desc);
  int loadStackItem(const QJsonObject& entry, QVCoreStackBundle* bundle, QVCoreStackPaneItemDesc* desc);
  int loadWidget(const QJsonObject& entry, QVCoreStackPaneItemDesc* desc);
  static CFDictionaryRef findParamsForKey(CFDictionaryRef filterInfo, CFStringRef key);
  // A scaled value as the panes show it: rounded half away from zero.
  static int roundAway(double value);
  void setupRegularSlider(QVCoreStackPaneItemDesc* desc, ZarvoHSliderEditWidgetBase* slider);
  int appendMaskingAndBlendingOptions(QJsonArray& table);
  static void populateSliderRange(ZarvoSteppedHSliderDoubleEditWidgetBase* slider, float min, float max, double step);
  static void populateSteppedSliderRanges(ZarvoSteppedHSliderEditWidgetBase* slider, const QList<int>& stops,
                                          int stepsPerSegment);
  // A control table from a template whose entries may name the placeholder filter
  // "QVCoreFilter_NeedToSet": those take firstClassID when useFirst, else secondClassID; other
  // entries stay as they are. A template that does not parse gives an empty table.
  static void createControlInfo(bool useFirst, const char* jsonText, const QString& firstClassID,
                                const QString& secondClassID, QJsonDocument& outDoc);
  // --- Asset pickers (QVCoreStackPaneAssets.cpp): the extras of each kind, borrowed from the
  // asset manager on first use and given back when the pane goes ---
  // The manager the collections come from: the module controller's, or the one set here.
  KTZAssetMgr* assetMgr() const { return fAssetMgr; }
  void setAssetMgr(KTZAssetMgr* manager);
  KTZAssetCollection* getTexturesAsset() { return assetCollection(KTZAssetMgr::kTextures); }
  KTZAssetCollection* getBordersAsset() { return assetCollection(KTZAssetMgr::kBorders); }
  KTZAssetCollection* getColorTableAsset() { return assetCollection(KTZAssetMgr::kColorTables); }
  KTZAssetCollection* getSunFlareAsset() { return assetCollection(KTZAssetMgr::kSunFlares); }
  KTZAssetCollection* getSkyAsset() { return assetCollection(KTZAssetMgr::kSkies); }
  // The kind's categories, the program's, then the heading ("--- My Textures ---" ...) over the user's.
  void populateTexturesCategoryComboBox(QComboBox* combo) { populateCategoryComboBox(KTZAssetMgr::kTextures, combo); }
  void populateBordersCategoryComboBox(QComboBox* combo) { populateCategoryComboBox(KTZAssetMgr::kBorders, combo); }
  void populateColorTableCategoryComboBox(QComboBox* combo) {
    populateCategoryComboBox(KTZAssetMgr::kColorTables, combo);
  }
  void populateSunFlareCategoryComboBox(QComboBox* combo) { populateCategoryComboBox(KTZAssetMgr::kSunFlares, combo); }
  void populateSkyCategoryComboBox(QComboBox* combo) { populateCategoryComboBox(KTZAssetMgr::kSkies, combo); }
  // The items of one category and side.
  void populateTexturesNameComboBox(const QString& category, bool user, QComboBox* combo) {
    populateNameComboBox(KTZAssetMgr::kTextures, category, user, combo);
  }
  void populateBordersNameComboBox(const QString& category, bool user, QComboBox* combo) {
    populateNameComboBox(KTZAssetMgr::kBorders, category, user, combo);
  }
  void populateColorTableNameComboBox(const QString& category, bool user, QComboBox* combo) {
    populateNameComboBox(KTZAssetMgr::kColorTables, category, user, combo);
  }
  void populateSunFlareNameComboBox(const QString& category, bool user, QComboBox* combo) {
    populateNameComboBox(KTZAssetMgr::kSunFlares, category, user, combo);
  }
  void populateSkyNameComboBox(const QString& category, bool user, QComboBox* combo) {
    populateNameComboBox(KTZAssetMgr::kSkies, category, user, combo);
  }
  // A stored selection (category, name, user) resolved again in a freshly borrowed collection (after
  // the extras changed): found, its name refreshed; else the first item of the first category that
  // holds one; an empty collection, or none lent (1026, logged), leaves it as it was.
  void reloadTexturesAsset(QString& category, QString& name, bool& user) {
    reloadAsset(KTZAssetMgr::kTextures, category, name, user);
  }
  void reloadBordersAsset(QString& category, QString& name, bool& user) {
    reloadAsset(KTZAssetMgr::kBorders, category, name, user);
  }
  void reloadColorTableAsset(QString& category, QString& name, bool& user) {
    reloadAsset(KTZAssetMgr::kColorTables, category, name, user);
  }
  void reloadSunFlareAsset(QString& category, QString& name, bool& user) {
    reloadAsset(KTZAssetMgr::kSunFlares, category, name, user);
  }
  void reloadSkyAsset(QString& category, QString& name, bool& user) {
    reloadAsset(KTZAssetMgr::kSkies, category, name, user);
  }
  // Fills a combo holding at most one entry with "None" (empty data) and the film grains of the
  // film-grain folder (data: the name and the files' suffix); a fuller combo is left as it is.
  void populateFilmGrainComboBox(ZarvoComboBox& combo);
  // Names and titles the captions of the form's sliders (a stepped slider's is its positions').
  void nameCaptions(const QVCoreStackPaneTable::Caption* captions, size_t count, const char* context);
  // Watches the numeric fields of the named sliders for the program's trace ("pane: edit NAME X Y
  // W H"), so that scripts can type into them.
  void traceEditFields(const char* const* sliders, size_t count);
  // The bindings in table order.
  QList<QVCoreStackPaneItemDesc*> bindings() const { return fOrder; }

  // --- Look-ups ---
  QVCoreStackPaneItemDesc* itemForWidget(QWidget* widget) const;
  QVCoreStackPaneItemDesc* itemForKey(const QString& objectName) const;
  QVCoreStackPaneItemDesc* itemForStackItemAndKey(QVCoreStackItem* item, CFStringRef key) const;

  // --- Combo values ---
  int comboBoxIndexToValue(QComboBox* combo, int index) const;
  // -1 when the combo carries value properties and none names the value (logged once).
  int comboBoxValueToIndex(QComboBox* combo, int value) const;

  // Test tooling: the number of parameter writes from controls so far (the trace's serial).
  static quint64 inputSerial();

  // --- Styles (QVCoreStackPaneStyles.cpp): named settings of the pane's kind in the preset
  // service's category of the kind; the program's and the user's ---
  static const QString kUpdateStyleCommand;  // "update_style_menu_command"
  static const QString kSaveStyleCommand;    // "save_style_menu_command"
  static const QString kDeleteStyleCommand;  // "delete_style_menu_command"
  // The version style data carries ("Version").
  static constexpr int kStyleDataVersion = 11;
  // Makes the kind's style category when the service has none: 0; 1005 for an empty name or id;
  // the service's code.
  int startupNDService(const QString& categoryName, const QString& categoryID);
  bool isStyleVisibleToUser() const;
  const QString& styleCategoryID() const { return fStyleCategoryID; }
  // New references, or null.
  QVNDPresetWrapper* findStyleByIDCopy(const QString& uuid);
  QVNDPresetWrapper* findDefaultStyleCopy();
  QVNDPresetWrapper* findStyleByNameCopy(const QString& name, bool factory);
  // The bundle's settings as style data: an XML property list with "Version" 11 (the caller
  // releases it); null without a bundle.
  CFDataRef createCurrentStyleData();
  // The same of any bundle (the program's styles are made from fresh bundles of their kind).
  static CFDataRef createStyleData(const QVCoreStackBundle* bundle);
  // The settings a style's data holds (the caller releases them), or null for data that is
  // damaged, too large, of another version or another kind (one log line). A develop pane's style
  // comes without blending options.
  virtual CFDictionaryRef createStyleFromPreset(QVNDPresetWrapper* style);
  CFDictionaryRef createStyleFromStyleID(const QString& uuid);
  // The category's (name, uuid) pairs, the user's and the program's; an empty pair follows a style
  // that wants a separator after it.
  void getStylesByType(QList<QPair<QString, QString>>& user, QList<QPair<QString, QString>>& factory);
  // The styles menu: the user's styles, the default, the program's, then the three commands.
  virtual QList<QVCoreStackPaneStyleEntry> createMenuMapForStyles();
  void addMenuToMap(QList<QVCoreStackPaneStyleEntry>& entries, const QString& text, const QString& id, bool enabled);
  void initStylesMenu(QMenu* menu);
  static bool isEditingStyleMenuCommand(const QString& id);
  // Saves the settings as a new user style and selects it: 0 and its uuid; 1002 when none was
  // made; 1016 without its uuid; the service's code.
  int createStyle(const QString& name, QString& outID);
  QVNDPresetWrapper* createNewUserStyle(const QString& name, CFDataRef data);
  bool deleteUserStyle(const QString& uuid);
  // Whether a user or program style of the pane's kind has the name (the pane's name rule).
  bool isStyleExists(const QString& name);
  // The manager every look-up of the pane's styles goes through.
  QVStylesMgr* stylesManager() { return &fStyles; }
  QStringList pluginIDsForGroup() const;
  void updateStyleModifiedState();
  // Binds the form's first tool button group: a button whose text names one of the program's
  // styles stands for it, the button with a menu opens the styles menu, any other is disabled.
  void initializeStyleButtonsIfNecessary();
  ZarvoToolButtonGroup* styleButtonGroup() const { return fStyleButtons; }
  // The name of the bundle's style as the last recomputation found it (empty: none).
  const QString& currentStyleName() const { return fStyleName; }

  // The masking options a caption resets.
  enum MaskOption {
    kMaskOptionDensity,
    kMaskOptionFeather,
    kMaskOptionLevels,
    kMaskOptionWindow,
    kMaskOptionTolerance
  };

 signals:
  void modelChanged(QVCoreStackPaneItemDesc* desc);
  // The bundle's style and whether the settings differ from it (after each recomputation).
  void selectedStyleChanged(const QString& id, const QString& name, bool modified);

 public slots:
  // Styles: a preview while a style is hovered (a command id drops it), the commit of the
  // preview as one step, a chosen menu entry (true for a command), the menu closed.
  void onStyleChanging(const QString& id);
  void onStyleChanged(const QString& id);
  void onStyleChangedWithLabel(const QString& id, const QString& label);
  bool onStyleMenuTriggered(QAction* action);
  bool onStyleMenuTriggeredWithName(QAction* action, const QString& label);
  void onStyleMenuDismissed(const QString& id = QString());
  virtual void onStyleUpdateButtonTextIfModified(QVCoreStackPaneItemDesc* desc);
  virtual void onUpdateSelectedStyle(const QString& id, const QString& name, bool modified);
  void doUpdateStyle();
  void doSaveStyle();
  void doDeleteStyle();
  virtual void onLabelHoldReleased();
  virtual void slider_valueChanged(int position);
  virtual void slider_valueChanging(int position);
  virtual void checkbox_StateChanged(int state);
  virtual void onDeleteClicked();
  virtual void onResetClicked();
  virtual void onLabelDoubleClicked();
  virtual void onOffChangedSlot(bool on);
  // The header's mask and blend buttons show one half of the options at a time.
  void onMaskingOrBlendingOptionsClicked();
  // The masking half's copy (the record onto the process's mask clipboard, no step) and paste
  // (the clipboard's record into the bundle's, one "Paste Mask" step).
  void onMaskingOptionsCopyButtonClicked();
  void onMaskingOptionsPasteButtonClicked();
  // The masking half's right click: the module's Mask menu there, for this pane's bundle as the
  // target, in the widget set's look; the paste button follows it after.
  void onMaskingContextMenu(const QPoint& global);
  // The blending range's dropper: the button starts (true) or ends (false) a one-shot eyedropper
  // session; while it is checked a moving pick previews its colour as the custom range and the
  // pick is one "Blend Range Color" step that adds "Custom"; the session's end unchecks it and
  // drops a pick left unfinished.
  virtual void onBlendingOptionsRangeDropperClicked(bool checked);
  virtual void onBlendingOptionsRangeDropperChanging(const QVColor& color);
  virtual void onBlendingOptionsRangeDropperChanged(const QVColor& color);
  virtual void onBlendingOptionsRangeDropperClear();
  // The colour range's dropper: the same session; while its button is checked a moving pick
  // previews the colour as the mask's colour range and the pick is one step.
  virtual void onMaskingOptionsRangeDropperClicked(bool checked);
  virtual void onMaskingOptionsRangeDropperChanging(const QVColor& color);
  virtual void onMaskingOptionsRangeDropperChanged(const QVColor& color);
  virtual void onMaskingOptionsRangeDropperClear();
  // A masking option's caption: a double-click resets the option as one step (levels' three values
  // and window's two together); held, the option shows its reset value until released, no step.
  void onMaskingOptionLabelDoubleClicked(MaskOption option);
  void onMaskingOptionLabelHoldPressed(MaskOption option);
  void onLabelHoldPressed();
  void slider_valueChangedDouble(double value);
  void slider_valueChangingDouble(double value);
  void comboBoxCurrentIndexChanged(int index);
  void comboBoxHighlighted(int index);
  void comboBoxHidePopup();

 protected:
  // Pushes a finished command on the module's undo stack (dropped without one).
  void pushOrDrop(QVCoreStackCmdBundleChange* command);
  // A pane's tool button: checked begins the module's one-shot session of the tool, unchecked ends
  // it. Answers the signal hub once the session has begun, for the caller to connect the session's
  // signals (after the begin, so the end of an earlier session does not reach them); else null, and
  // without a module to run the session the button is unchecked.
  PCEmitter* toggleToolSession(QAbstractButton* button, bool checked, int tool);
  // The magic dropper's session in its six colour bands, reading what this pane's effect is given
  // (the effect's own render may hold no colour): the dropper once `button` began it, with the
  // signal hub in `hub`; else null (the button unchecked when no dropper could be had).
  PCMagicDropperToolCtrlr* beginBandDropper(QAbstractButton* button, PCEmitter** hub);
  // A centring session's point: the first of a drag opens `pending` with the bundle's state
  // before it; each one is written by `place` at once (the photo follows the drag).
  void moveCenterPoint(const std::function<void()>& place, QVCoreStackCmdBundleChange*& pending);
  // The drag's release: the open change (if any) pushed as one step named `label`, then the
  // session ended if `button` is still checked.
  void settleCenterPoint(QVCoreStackCmdBundleChange*& pending, const QString& label, QAbstractButton* button);
  // A change shown and not settled (a list closed without a choice) taken back: the settings
  // before it put back, no step.
  void takeBackCenterPoint(QVCoreStackCmdBundleChange*& pending);
  // The same, the step's text given by `describe`.
  void settleCenterPoint(QVCoreStackCmdBundleChange*& pending,
                         const std::function<void(QVCoreStackCmdBundleChange&)>& describe, QAbstractButton* button);
  // The session's end: `button` unchecked, the hub's centre and clearing signals no longer reach
  // this pane.
  void endCenterSession(QAbstractButton* button);
  // A range dropper's button: checked, a one-shot eyedropper session whose picks reach changing and
  // changed and whose end reaches clear; unchecked, the session ended.
  using DropperPick = void (QVCoreStackPane::*)(const QVColor&);
  using DropperEnd = void (QVCoreStackPane::*)();
  void startRangeDropper(bool checked, QList<QMetaObject::Connection>& connections, DropperPick changing,
                         DropperPick changed, DropperEnd clear);
  // A range dropper's session ended: its button unchecked, its connections dropped, and a pick left
  // unfinished taken back (then refresh shows the values again).
  void endRangeDropper(QToolButton* button, QList<QMetaObject::Connection>& connections,
                       QVCoreStackCmdBundleChange*& command, bool& picking, const std::function<void()>& refresh);
  // The centre of a slider's handle in the slider's own coordinates, as its style places it.
  static QPoint handleCentre(const QSlider* track);
  // The Qt slider a pane slider (plain or stepped) moves, or null for another widget.
  static QSlider* sliderTrack(QWidget* widget);
  // Traces where each slider's handle is on the screen as the column scrolls and values change
  // (test tooling): "pane: track NAME X Y W H handle DX DY", the handle's centre in the track.
  static void watchSliderTracks(std::initializer_list<QWidget*> sliders);
  void showEvent(QShowEvent* event) override;
  void onHeaderNameChanged(const QString& name) override;

  // What a style holds of the bundle, for a pane that shows part of a bundle: the style the
  // settings came from (the bundle's preset style id), the settings a style is made of (the
  // bundle's whole settings, the caller releases them), loading them into the bundle or a copy
  // of it (0 or the bundle's code), and whether a style's settings fit the pane (0).
  virtual QString paneStyleID() const;
  virtual void setPaneStyleID(const QString& id);
  virtual CFDictionaryRef createStyleSettings();
  virtual int applyStyleSettings(QVCoreStackBundle* target, CFDictionaryRef settings);
  virtual int checkStyleSettings(CFDictionaryRef settings);
  // The style category of a pane whose kind is not its bundle's (made at initialize when set
  // before the base's initialize runs, else by startupNDService).
  void setStyleCategory(const QString& categoryID, const QString& categoryName);
  // Runs during a style preview once the style is loaded; nothing in the base.
  virtual void updateStyleChanging(QVCoreStackBundle* bundle) { Q_UNUSED(bundle); }
  // Loads a style's settings into the bundle, keeping a name the user gave it, and marks the
  // bundle with the style's id: 0 or the bundle's code.
  int loadStyleIntoBundle(CFDictionaryRef settings, const QString& id);
  void dropStylePreview();

  // --- Value handlers' hooks ---
  virtual void handleUndoRedo(QVCoreStackPaneItemDesc* desc);
  virtual void itemDescSetupInfo(QVCoreStackPaneItemDesc* desc);
  virtual void createInfoUndo(CFDictionaryRef& outInfo);
  virtual void sliderValueChanging(QVCoreStackPaneItemDesc* desc) { Q_UNUSED(desc); }
  virtual void itemDescChanged(QVCoreStackPaneItemDesc* desc) { Q_UNUSED(desc); }
  virtual void comboBoxDidHighlight(QVCoreStackPaneItemDesc* desc, int value);
  virtual void comboBoxDidHighlight(QVCoreStackPaneItemDesc* desc, const QString& text);
  virtual void comboBoxChanging(QComboBox* combo, int value);
  virtual void comboBoxChanged(QComboBox* combo);
  virtual void comboBoxChanged(QVCoreStackPaneItemDesc* desc) { Q_UNUSED(desc); }
  virtual void comboBoxDidHide() {}
  virtual void checkBoxAboutToChange(QVCoreStackPaneItemDesc* desc, bool checked) {
    Q_UNUSED(desc);
    Q_UNUSED(checked);
  }
  // Creates the masking and blending options above the pane's controls and wires its masking half.
  virtual void insertMaskingAndBlendingOptionsWidget();
  // (QVCoreStackPaneQuickMask.cpp) The AI mask row's category picker: bound to the row's button
  // and combo, loaded when the masking half opens, its button text refreshed by reload; the row
  // shown with Lumen, where the mask keeps pixels.
  void insertQuickMaskPicker();
  void loadQuickMaskPicker();
  void reloadQuickMaskPicker();
  void updateQuickMaskRow();
  void fillPlainContainers();
  virtual void beginLiveUpdate();
  virtual bool endLiveUpdate();
  bool slider_valueChangedImpl(QVCoreStackPaneItemDesc* desc, int position);
  // One undo step over the pane's bundle that the pane drives itself (not a bound control): the
  // settings before, the change (false: nothing changed, no step), the settings after, the
  // command's text, the step pushed as already applied. True when a step was recorded.
  // The trace's line of a change the pane makes itself, named by its filter, key and value text,
  // and the input mark every render from now on carries.
  void traceInput(const QString& item, const QString& key, const QString& value, bool live) const;
  bool recordBundleStep(const std::function<bool()>& change,
                        const std::function<void(QVCoreStackCmdBundleChange&)>& describe);
  bool slider_valueChangedDoubleImpl(QVCoreStackPaneItemDesc* desc, double value);
  // A press-and-hold of a caption the pane wires itself: the command (already applied) that
  // onLabelHoldReleased() undoes and discards; the pane owns it from here.
  void setHoldCommand(QVCoreStackCmdBundleChange* command);

 private:
  KTZAssetCollection* assetCollection(KTZAssetMgr::Kind kind);
  void populateCategoryComboBox(KTZAssetMgr::Kind kind, QComboBox* combo);
  void populateNameComboBox(KTZAssetMgr::Kind kind, const QString& category, bool user, QComboBox* combo);
  void reloadAsset(KTZAssetMgr::Kind kind, QString& category, QString& name, bool& user);
  void releaseAssets();

  QVCoreStackPaneItemDesc* bindingOfSender() const;
  // A slider's moving and settled steps, the write being its kind's.
  void sliderMoving(const std::function<bool(QVCoreStackPaneItemDesc*)>& write);
  void sliderSettled(const std::function<bool(QVCoreStackPaneItemDesc*)>& write);
  QVCoreStackPaneItemDesc* bindingOfLabel(QObject* label) const;
  // Puts the value bound to a caption back to its default and shows it: the binding, or null when
  // the caption binds nothing or no bundle is shown.
  QVCoreStackPaneItemDesc* resetValueOfLabel(QObject* label);
  void connectBinding(QVCoreStackPaneItemDesc* desc, QList<QWidget*>& focus);
  // The trace's lines (test tooling, with the start-up trace only).
  // The value is read from the model unless given (only with the trace on).
  void traceInput(QVCoreStackPaneItemDesc* desc, bool live, const QString* value = nullptr) const;
  void traceWidgets() const;
  QVCoreStackCmdBundleChange* newCommand() const;
  // Writes the value of a combo's item (its text for a "string" combo).
  void writeComboChoice(QComboBox* combo, QVCoreStackPaneItemDesc* desc, int index);
  // A gesture's command is made: the snapshot goes, the hooks and modelChanged follow.
  void finishGesture(QVCoreStackPaneItemDesc* desc);
  // A masking slider's moving and settled value: live, then one step for the gesture.
  void maskValueChanging(int control, int value);
  void maskValueChanged(int control, int value);
  bool writeMaskValue(int control, int value);
  void pushMaskCommand(QVCoreStackCmdBundleChange* command, const QString& text);
  // The colour range: the check box puts the mask colour in force (opaque) or out of it, the
  // picker chooses the colour (in force at once); one step each.
  void onMaskingOptionsColorRangeCheckBoxChanged(bool checked);
  void onMaskingOptionsColorRangePickerClicked();
  // A command of the option at its reset value, already in the bundle (null without a mask record).
  QVCoreStackCmdBundleChange* resetMaskOption(MaskOption option, QString& text);

  bool fFirstShowPending = true;
  QMap<QWidget*, QVCoreStackPaneItemDesc*> fBindings;  // owned
  QList<QVCoreStackPaneItemDesc*> fOrder;              // the same, in table order
  KTZUndoStack* fUndoStack = nullptr;
  QVCoreStackCtrlr* fStackCtrlr = nullptr;
  QVCoreStackBundle* fBundle = nullptr;  // retained
  QVCoreStackGroup* fGroup = nullptr;
  // The header's buttons belong to the frame's header once it took them.
  QPointer<ZarvoResetToolButton> fResetButton;
  bool fResetConnected = false;
  QPointer<ZarvoToolButton> fDeleteButton;
  bool fLiveRefreshAll = false;
  int fBundlePaneID = 0;
  QString fStyleCategoryID;
  QString fStyleCategoryName;
  QVStylesMgr fStyles;
  bool fMovable = false;
  bool fStyleModified = false;
  bool fInLiveUpdate = false;
  QString fPluginID;
  IQVModuleCtrlr* fModuleCtrlr = nullptr;
  KTZAssetMgr* fAssetMgr = nullptr;
  KTZAssetCollection* fAssets[KTZAssetMgr::kKinds] = {};
  QString fBundleClassID;
  bool fBundleFixed = false;
  bool fUndoOnOffChanges = true;
  bool fNamesEditable = false;
  QString fDisplayName;
  QVCoreStackCmdBundleChange* fHoldCommand = nullptr;
  QVCoreStackCmdBundleChange* fMaskCommand = nullptr;      // the mask gesture under way
  QVCoreStackCmdBundleChange* fBlendingCommand = nullptr;  // a style preview under way
  QString fStyleName;                                      // the bundle's style's name, when shown
  QPointer<ZarvoToolButtonGroup> fStyleButtons;
  QList<QMetaObject::Connection> fDropperConnections;      // the emitter's, while the blending dropper runs
  QList<QMetaObject::Connection> fMaskDropperConnections;  // the emitter's, while the colour-range dropper runs
  bool fMaskDropperCommand = false;                        // fMaskCommand is the colour-range dropper's
  bool fDropperCommand = false;                            // fBlendingCommand is the dropper's
  QVCoreStackOptionsWidget* fOptionsWidget = nullptr;
  PCAIQuickMaskCategoryViewCtrlr* fQuickMask = nullptr;  // owned
  QPointer<QToolButton> fMaskButton;
  QPointer<QLabel> fThumbnailLabel;  // the header's, with a thumbnail
  QPixmap fThumbnail;
  QPointer<QToolButton> fBlendButton;
  mutable bool fComboMismatchLogged = false;
};

// The factory the pane column registers for a pane class.
template <class T>
QVCoreStackPane* createPaneInstance() {
  return new T();
}
