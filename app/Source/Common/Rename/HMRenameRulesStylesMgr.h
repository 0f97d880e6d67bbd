// The naming presets: naming rules kept as styles of the preset service, one category per kind
// (file names, generated subfolders), with the combo box of a kind's presets and its commands.
#pragma once

#include <QString>

#include <string>
#include <vector>

class HMRenameRules;
class QComboBox;
class QVNDPresetCategory;
class QVNDPresetWrapper;
class QWidget;

class HMRenameRulesStylesMgr {
 public:
  // The plug-in id of every naming preset and of both categories.
  static const char* const kStylePluginID;
  // The context of every save and deletion the service is asked for.
  static const char* const kContext;
  // The name a new category of either kind gets.
  static const char* const kStyleCategoryName;
  // The kinds: the categories' uuids.
  static const std::string kFileRenameStyleCategoryGuid;
  static const std::string kGenerateSubfoldersStyleCategoryGuid;
  // The commands under a kind's presets in its combo box (empty until initializeStrings).
  static QString kUpdatePresetText;
  static QString kRenamePresetText;
  static QString kSaveNewPresetText;
  static QString kDeletePresetText;

  // The kind's category (one reference), made and saved on first use: 0; the service's code
  // (1006 without a service).
  static int getStyleCategory(const std::string& kind, QVNDPresetCategory*& outCategory);
  // The kind's presets in the service's order (one reference each): 0; the service's code.
  static int createPresetIterator(const std::string& kind, std::vector<QVNDPresetWrapper*>& outPresets);
  // The kind's presets as rules (one reference each, their style id and name set): 0; 1026 for
  // a preset without data; 1001 for data that is no JSON (the rules read so far stay).
  static int getStyles(const std::string& kind, std::vector<HMRenameRules*>& outRules);
  // One preset as rules (one reference; null when there is none): 0; 1005 for an empty id;
  // 1026 for a preset without data; 1001 for data that is no JSON.
  static int getStyle(const std::string& guid, HMRenameRules*& outRules);
  // A blank entry, the kind's presets (checkable, their uuid as item data), a separator and the
  // four commands (all but Save New Preset... disabled without presets): 0; the listing's code
  // (the box left as it was).
  static int populateComboBox(const std::string& kind, QComboBox* box);
  // Whether a preset of the kind has exactly this name.
  static bool presetNameExists(const std::string& kind, const QString& name);
  // Asks for a name (one no preset of the kind has) and saves the rules under it; saved says
  // whether it was. 0 (cancelled too); the save's code.
  static int saveWithDialog(const std::string& kind, HMRenameRules* rules, bool& saved, QWidget* parent);
  // Saves the rules as the kind's preset of their style id (a new id when they have none, set
  // on them) and style name: 0; 1005 for no rules or no name; the service's code.
  static int saveStyle(const std::string& kind, HMRenameRules* rules);
  // Asks for a new name (the present one is refused as taken) and saves the preset under it with
  // the rules' values; changed says whether it was. 0 (cancelled too); the save's code.
  static int renameStyle(const std::string& kind, HMRenameRules* rules, bool& changed, QWidget* parent);
  // Asks which preset of the kind goes and deletes it; guid is the one chosen (empty on
  // Cancel), deleted whether it went. 0; the service's code.
  static int deleteStyleWithDialog(const std::string& kind, std::string& guid, bool& deleted, QWidget* parent);
  static int deleteStyle(const std::string& guid);
  // The four commands' texts in the user's language.
  static void initializeStrings();
};
