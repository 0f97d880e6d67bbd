// The naming-token engine: a template of literal text and {key} fields turned into a file name,
// a subfolder path or a watermark's text for one photo, with the run's sequence and total.
#pragma once

#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <map>
#include <vector>

#include "QVQtPath.h"
#include "QVCoreTypes.h"

class QAction;
class QMenu;
class QWidget;
class QVExploreBaseItem;
class QVExploreMetadataProperties;

class HMRenameEngine {
 public:
  enum Category {
    kNone = 0,
    kFilename = 1,
    kDateTime = 2,
    kSequence = 3,
    kMetadata = 4,
    kCamera = 5,
    kRatings = 6,
    kIptcContact = 7,
    kIptcContent = 8,
    kIptcImage = 9,
    kIptcStatus = 10,
    kIptcCopyright = 11,
  };

  // What one expansion reads: the photo's catalogue record (one reference held), its export
  // rectangle (only the width and height are read), the longest text a name may have, and
  // whether a field that fails stays as typed (a watermark's text) rather than failing the text.
  struct RenameEngineContext {
    RenameEngineContext() = default;
    RenameEngineContext(const RenameEngineContext& other);
    RenameEngineContext& operator=(const RenameEngineContext& other);
    ~RenameEngineContext();
    // Takes a reference to the new record before the old one goes (the same record is safe).
    void setPhoto(QVExploreBaseItem* item);
    QVExploreBaseItem* photo = nullptr;
    _QVRect rect{0, 0, 0, 0};
    int maxLength = 250;
    bool keepFailedFields = false;
  };

  using FieldFunc = std::function<int(HMRenameEngine*, QString&, const RenameEngineContext&)>;
  struct FieldEntry {
    QString key;
    QString name;
    bool inMenu = true;
    Category category = kNone;
    Category subCategory = kNone;
    FieldFunc func;
  };

  HMRenameEngine();

  // Read by the sequence fields; the caller stores the first number, advance moves it on.
  std::atomic<int> mSequence{1};
  // Read by the total fields; written by the caller before the run.
  int mTotal = 0;

  void advance() { mSequence.fetch_add(1); }
  // The template with each field replaced by its value, cut to the context's longest length:
  // 0; the first failing field's code (out unchanged): 1025 for a key no field has, 1026 for a
  // field that needs a photo when the context has none. With keepFailedFields a failing field
  // stays as typed, the others are filled, out is set and the first failing code returned.
  int process(const QString& pattern, QString& out, const RenameEngineContext& context);
  // A subfolder template as folder levels (relative): a group "(text {key})" makes one level,
  // outside groups every field and every non-blank piece between fields is one; a "/" in a piece
  // separates levels. Levels that are empty, "." or ".." are left out. 0 or the first failing
  // code (the other levels built).
  int processPath(const QString& pattern, QVQtPath& path, const RenameEngineContext& context);
  // One field's value, normalised and trimmed: 0, the field's code, or 1025.
  int processField(const QString& key, QString& out, const RenameEngineContext& context);

  // Each character a file name may not hold replaced by "-".
  static QString normalizeFilename(const QString& text);
  static const std::vector<FieldEntry>& createNameTable();
  static const std::map<int, QString>& createCategoryTable();
  static QString nameFromCategory(int category);
  // The Add Token menu: a submenu per category (and sub-category) with an action per field
  // offered, its data the key; keys in excluded are left out. Owned by parent.
  static QMenu* createFieldMenu(QWidget* parent, const std::vector<QString>& excluded);
  static QString fieldFromAction(QAction* action);
  static QString nameFromField(const QString& key);

  // The field functions the table binds.
  static int FilenameFunc(HMRenameEngine* engine, QString& out, const RenameEngineContext& context);
  static int FilenameNumberSuffixFunc(HMRenameEngine* engine, QString& out, const RenameEngineContext& context);
  static int FoldernameFunc(HMRenameEngine* engine, QString& out, const RenameEngineContext& context);
  static int ExportDimensionsFunc(HMRenameEngine* engine, QString& out, const RenameEngineContext& context);
  static int SequenceFunc(HMRenameEngine* engine, int width, QString& out, const RenameEngineContext& context);
  static int TotalFunc(HMRenameEngine* engine, int width, QString& out, const RenameEngineContext& context);
  static int DateFunc(HMRenameEngine* engine, const QString& pattern, QString& out, const RenameEngineContext& context);
  using MetadataGetter = std::function<QString(const QVExploreMetadataProperties*)>;
  static int MetadataString(const MetadataGetter& getter, QString& out, const RenameEngineContext& context);
  static QString FormatExposure(const QVExploreMetadataProperties* metadata);
  static QString FormatKeywords(const QVExploreMetadataProperties* metadata);
  static QString formatRating(int stars);
  // The text of a camera setting the record keeps as an EXIF code or number ("flash",
  // "exposure_program", "metering_mode", "white_balance", "focus_distance"), as the Metadata pane
  // shows it: the code's name, the distance in metres with two decimals; "" without a value.
  static QString CameraSettingText(const QVExploreMetadataProperties* metadata, const QString& key);
};
