// The sharpening styles: an export's output sharpening kept as named styles of the preset
// service, listed in natural order, with the style combo box and its save, rename and delete.
#pragma once

#include <QString>

#include <string>
#include <vector>

class HMExportSharpeningParams;
class QComboBox;
class QVNDPresetCategory;
class QWidget;

class HMExportSharpeningParamsStyleFactory {
 public:
  static const char* const kSharpenStyleCategoryGuid;
  static const char* const kStyleCategoryName;
  static const char* const kStylePluginID;
  static const char* const kContext;
  // The commands under the styles in a combo box (set by initializeStrings).
  static QString kUpdatePresetText;
  static QString kRenamePresetText;
  static QString kSaveNewPresetText;
  static QString kDeletePresetText;

  // The category of that id (one reference), made on first use: 0; the service's code.
  static int getStyleCategory(const std::string& categoryGuid, QVNDPresetCategory*& outCategory);
  // Every style as settings (one reference each, their style id and name set), in the natural
  // order of their names, letter case aside: 0; 1026 for a style without data, 1001 for data
  // that is no JSON (the settings read so far stay, unsorted).
  static int getStyles(std::vector<HMExportSharpeningParams*>& outStyles);
  // One style (one reference; null when there is none): 0; 1005 for an empty id; 1026; 1001.
  static int getStyle(const std::string& guid, HMExportSharpeningParams*& outStyle);
  static bool presetNameExists(const QString& name);
  // The styles (checkable, their ids as item data) and, withCommands, a separator and the four
  // commands (all but Save New disabled without styles): 0; the listing's code (box untouched).
  static int populateComboBox(QComboBox* box, bool withCommands);
  // Saves the settings as the style of their id (a new id when none, set on them) and name,
  // marked the program's own when factory: 0; 1005 for no settings or no name; the service's code.
  static int saveStyle(HMExportSharpeningParams* settings, bool factory);
  // Name dialogs (a name no style has; the present name counts as taken), then saveStyle.
  static int saveWithDialog(HMExportSharpeningParams* settings, bool factory, bool& saved, QWidget* parent);
  static int renameStyle(HMExportSharpeningParams* settings, bool& changed, QWidget* parent);
  // Asks which style goes and deletes it (guid the one chosen, empty on Cancel).
  static int deleteStyleWithDialog(std::string& guid, bool& deleted, QWidget* parent);
  static int deleteStyle(const std::string& guid);
  // The program's own styles ("Screen Low", the other screen and the paper strengths), handed to
  // the preset service (held in memory, never written; again is harmless): 0; the service's code.
  static int installFactoryStyles();
  // The style a preset without one is sharpened for.
  static QString defaultStyleName();
  static void initializeStrings();
};
