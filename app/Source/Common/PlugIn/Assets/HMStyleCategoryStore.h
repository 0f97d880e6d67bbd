// One kind of styles the static style managers keep in the preset service (naming, watermark and
// sharpening presets): its category made on first use, its records, its combo box and dialogs.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <string>
#include <utility>
#include <vector>

class QComboBox;
class QVNDPresetCategory;
class QVNDPresetWrapper;
class QWidget;

class HMStyleCategoryStore {
 public:
  // What the kind's category and its records carry.
  struct Kind {
    QString categoryGuid;
    QString categoryName;
    QString pluginID;
    // The context of every save and deletion the service is asked for.
    QString context;
    bool visibleToUser = true;
  };
  explicit HMStyleCategoryStore(Kind kind) : fKind(std::move(kind)) {}

  // The category (one reference), made and saved on first use: 0; 1006 without a service; the
  // service's code (each failure but 1007 logged).
  int category(QVNDPresetCategory*& outCategory) const;
  // The category's records in the service's order (one reference each): 0; the service's code.
  int presets(std::vector<QVNDPresetWrapper*>& outPresets) const;
  // One record by its uuid (one reference; null when there is none): 0; 1005 for an empty uuid.
  static int preset(const QString& uuid, QVNDPresetWrapper*& outPreset);
  // Whether a record of the category has exactly this name.
  bool nameExists(const QString& name) const;
  // Stores data under name as the record of uuid (a new uuid when empty, set on success), marked
  // the program's own when factory: 0; 1005 for an empty name; the service's code.
  int save(const QString& name, QString& uuid, const QByteArray& data, bool factory = false) const;
  // Deletes the record of uuid: 0; 1005 for an empty uuid; the service's code.
  int remove(const QString& uuid) const;
  // A style of the program's own, held by the service in memory (listed with the saved ones,
  // never written, replaced when added again under its uuid): 0; 1005; the service's code.
  int addFactory(const QString& name, const QString& uuid, const QByteArray& data) const;

  // The combo box of the kind: a blank entry when asked, the styles (name, uuid; checkable, the
  // uuid as item data, the names as text) and, when there are commands, a separator and the four
  // commands, all but the third (Save New) disabled without styles.
  static void fillComboBox(QComboBox* box, const QList<QPair<QString, QString>>& styles, const QStringList& commands,
                           bool blankFirst);
  // Asks for a name no record of the kind has (kind label, title, placeholder): whether one was
  // given (outName).
  bool askName(const QString& kindLabel, const QString& title, const QString& placeholder, QWidget* parent,
               QString& outName) const;
  // Asks which record of the kind goes: its uuid (empty on Cancel). The listing's code.
  int askDelete(QWidget* parent, QString& outUuid) const;
  // Asks which record goes and deletes it: its uuid (empty on Cancel) and whether it went. The
  // listing's code on Cancel, else the deletion's.
  int askAndRemove(QWidget* parent, std::string& outGuid, bool& outDeleted) const;
  // The four commands in the user's language: update, rename, save new, delete.
  static QStringList commandTexts();
  // The same four into a manager's strings.
  static void assignCommandTexts(QString& update, QString& rename, QString& saveNew, QString& remove);

  const Kind& kind() const { return fKind; }

 private:
  Kind fKind;
};
