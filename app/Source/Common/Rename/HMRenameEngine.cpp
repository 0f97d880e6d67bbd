// The naming-token engine's expansion: templates, subfolder paths, single fields, the rename
// context and the field functions that read the photo's record.
#include "HMRenameEngine.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

#include "QVExploreBaseItem.h"
#include "QVExploreItemLocker.h"
#include "QVExploreKey.h"
#include "QVExploreMediaItem.h"
#include "QVExploreMetadataLocker.h"
#include "QVExploreMetadataProperties.h"
#include "QVExploreService.h"
#include "QVLog.h"

namespace {
// Built once, on the first call, and shared by every expansion. Only letters, digits and
// underscores between the braces make a field, so "{}" and "{my key}" stay literal text.
const QRegularExpression& FieldPattern() {
  static const QRegularExpression pattern(QStringLiteral("\\{[A-Za-z0-9_]+\\}"));
  return pattern;
}
// The field has to stand right before the closing parenthesis: "(Shoot {date_MM})" is a group,
// "({date_MM} shoot)" is not. Earlier fields may stand in the same group, as in
// "({date_YYYY}-{date_MM})".
const QRegularExpression& GroupPattern() {
  static const QRegularExpression pattern(QStringLiteral("\\([^\\)]*\\{[A-Za-z0-9_]+\\}\\)"));
  return pattern;
}

// Code 1007 ends an expansion like any other failure but leaves no log entry.
void LogUnlessCancelled(int code) {
  if (code != 0 && code != 1007) QV_LOG_EVENT(code);
}

// Logs and hands back the code in one step, so a field function can leave with a single return.
int NoPhoto() {
  QV_LOG_EVENT(1026);
  return 1026;
}

// The record's metadata with one reference for the caller (null when it was read without).
QVRef<QVExploreMetadataProperties> MetadataOf(QVExploreBaseItem* photo) {
  // An item that is no media item has no record to read: the caller gets the same null as for one
  // read without metadata.
  auto* media = dynamic_cast<QVExploreMediaItem*>(photo);
  if (!media) return {};
  // Held over both the test and the fetch, so the metadata cannot go between them. It is released
  // on return; callers then lock the metadata object itself.
  QVExploreItemLocker lock(photo);
  if (!media->hasMetadata()) return {};
  return QVRef<QVExploreMetadataProperties>(media->markedMetadataCopy());
}

// A piece of a subfolder path as its levels: a "/" in a literal piece separates levels (no folder
// name can hold one), so a piece of separators alone adds none and "{date_YYYY}/{date_MM}" reads
// as "{date_YYYY}{date_MM}"; each level trimmed; nothing for a level that would leave the folder.
void AppendLevel(QStringList& levels, const QString& text) {
  for (const QString& part : text.split(QLatin1Char('/'))) {
    const QString level = part.trimmed();
    // " 2024 /../05" therefore adds "2024" and "05": blank and dot parts are dropped and the rest
    // keep their order.
    if (level.isEmpty() || level == QLatin1String(".") || level == QLatin1String("..")) continue;
    levels << level;
  }
}
}  // namespace

HMRenameEngine::RenameEngineContext::RenameEngineContext(const RenameEngineContext& other)
    : rect(other.rect), maxLength(other.maxLength), keepFailedFields(other.keepFailedFields) {
  // The copy's photo is still null here from its member initialiser, so setPhoto releases nothing
  // and only takes the copy's own reference.
  setPhoto(other.photo);
}

HMRenameEngine::RenameEngineContext& HMRenameEngine::RenameEngineContext::operator=(const RenameEngineContext& other) {
  if (this != &other) {
    setPhoto(other.photo);
    rect = other.rect;
    maxLength = other.maxLength;
    keepFailedFields = other.keepFailedFields;
  }
  return *this;
}

// Setting null gives back the one reference this context holds.
HMRenameEngine::RenameEngineContext::~RenameEngineContext() { setPhoto(nullptr); }

void HMRenameEngine::RenameEngineContext::setPhoto(QVExploreBaseItem* item) {
  if (item) item->AddRef();
  if (photo) photo->Release();
  photo = item;
}

HMRenameEngine::HMRenameEngine() { mSequence.store(1); }

// One pass from left to right: literal text and values are appended to a separate result, so a
// value that happens to contain "{iso}" is never expanded in turn. "{date_YYYY}-{seq_nn}" with a
// 2024 photo and sequence 7 gives "2024-07".
int HMRenameEngine::process(const QString& pattern, QString& out, const RenameEngineContext& context) {
  QString result;
  int from = 0;
  int failed = 0;
  for (QRegularExpressionMatch match = FieldPattern().match(pattern, from); match.hasMatch();
       match = FieldPattern().match(pattern, from)) {
    result += pattern.mid(from, match.capturedStart() - from);
    QString value;
    const QString field = match.captured();
    const int code = processField(field.mid(1, field.size() - 2), value, context);
    if (code != 0) {
      // Leaves before out is written, so the caller's earlier text survives a failure.
      if (!context.keepFailedFields) {
        LogUnlessCancelled(code);
        return code;
      }
      if (failed == 0) failed = code;
      // The captured text still has its braces, so the reader sees the token as typed.
      value = field;
    }
    result += value;
    from = int(match.capturedEnd());
  }
  result += pattern.mid(from);
  // The cut takes characters off the end, whether literal or from a field; a negative maxLength
  // turns it off. Length is counted in QString's UTF-16 units, not in bytes.
  if (context.maxLength >= 0 && result.size() > context.maxLength) result.truncate(context.maxLength);
  out = result;
  return failed;
}

// Works in two passes: groups are expanded in place, then the remaining fields split the text into
// levels. "{date_YYYY}/shoot {date_MM}" for May 2024 gives "2024/shoot/05".
int HMRenameEngine::processPath(const QString& pattern, QVQtPath& path, const RenameEngineContext& context) {
  path = QVQtPath();
  // Groups first: each becomes the text of its expansion, never searched again.
  QString working = pattern;
  QList<std::pair<int, int>> made;  // the groups' values as one level each: start, length
  int from = 0;
  for (QRegularExpressionMatch group = GroupPattern().match(working, from); group.hasMatch();
       group = GroupPattern().match(working, from)) {
    const QString text = group.captured();
    QString value;
    const int code = process(text.mid(1, text.size() - 2), value, context);
    // A failure inside a group ends the call with path empty, even with keepFailedFields, since
    // process still returns the code. A failing field outside groups only loses its own level.
    if (code != 0) {
      LogUnlessCancelled(code);
      return code;
    }
    working.replace(group.capturedStart(), group.capturedLength(), value);
    // Later replacements happen at or after from, so the positions recorded here stay right while
    // working changes length.
    made.append({int(group.capturedStart()), int(value.size())});
    from = int(group.capturedStart() + value.size());
  }
  // A group's value is literal text now: fields are looked for outside the groups' values only.
  QStringList levels;
  int first = 0;
  from = 0;
  int literalStart = 0;
  auto insideGroup = [&made](int at) {
    for (const auto& [start, length] : made)
      if (at >= start && at < start + length) return true;
    return false;
  };
  for (;;) {
    QRegularExpressionMatch field = FieldPattern().match(working, from);
    // A value may hold braces, which normalizeFilename lets through. Such a match is passed by one
    // character at a time, and literalStart stays put, so the text remains part of the literal
    // piece.
    while (field.hasMatch() && insideGroup(int(field.capturedStart())))
      field = FieldPattern().match(working, int(field.capturedStart()) + 1);
    if (!field.hasMatch()) break;
    AppendLevel(levels, working.mid(literalStart, field.capturedStart() - literalStart));
    QString value;
    const QString text = field.captured();
    const int code = processField(text.mid(1, text.size() - 2), value, context);
    if (code != 0) {
      LogUnlessCancelled(code);
      if (first == 0) first = code;
    }
    // After a failure the value is empty and adds no level.
    AppendLevel(levels, value);
    from = literalStart = int(field.capturedEnd());
  }
  AppendLevel(levels, working.mid(literalStart));
  if (!levels.isEmpty()) path = QVQtPath(levels.join(QLatin1Char('/')), true);
  return first;
}

// Keys are compared with case, which matters: "date_MM" is the month and "date_mm" the minutes.
int HMRenameEngine::processField(const QString& key, QString& out, const RenameEngineContext& context) {
  out.clear();
  for (const FieldEntry& entry : createNameTable()) {
    if (entry.key != key || !entry.func) continue;
    QString value;
    const int code = entry.func(this, value, context);
    // Normalising also turns the slash inside a value into "-", so "1/250" becomes "1-250" and a
    // field can never open a further folder level.
    out = normalizeFilename(value).trimmed();
    return code;
  }
  return 1025;
}

QString HMRenameEngine::normalizeFilename(const QString& text) {
  static const QString refused = QStringLiteral("/\\:*?\"<>|");
  QString out = text;
  // Replaces one character by one, so the length never changes: "a:b?" becomes "a-b-". Control
  // characters are replaced as well.
  for (QChar& c : out)
    if (refused.contains(c) || c.unicode() < 0x20 || c.unicode() == 0x7f) c = QLatin1Char('-');
  return out;
}

int HMRenameEngine::FilenameFunc(HMRenameEngine*, QString& out, const RenameEngineContext& context) {
  out.clear();
  if (!context.photo) return NoPhoto();
  QVExploreItemLocker lock(context.photo);
  // A version is named by its own name; every other item by the base name of its path.
  out = context.photo->type() == kExploreItemVersion ? context.photo->name() : context.photo->path().baseName();
  return 0;
}

int HMRenameEngine::FilenameNumberSuffixFunc(HMRenameEngine*, QString& out, const RenameEngineContext& context) {
  out.clear();
  if (!context.photo) return NoPhoto();
  QVExploreItemLocker lock(context.photo);
  // Exactly the last four digits: "IMG_12345" gives "2345", while "IMG_123" gives an empty value
  // and still returns 0.
  static const QRegularExpression digits(QStringLiteral("[0-9]{4}$"));
  const QRegularExpressionMatch match = digits.match(context.photo->path().baseName());
  if (match.hasMatch()) out = match.captured();
  return 0;
}

int HMRenameEngine::FoldernameFunc(HMRenameEngine*, QString& out, const RenameEngineContext& context) {
  out.clear();
  // The running flag is tested before the shared instance is asked for. Without a service the
  // answer is 1063, even when the photo is missing too.
  QVRef<QVExploreService> service(QVExploreService::sRunning.load() ? QVExploreService::sharedInstanceAddRef() : nullptr);
  if (!service) return 1063;
  if (!context.photo) return NoPhoto();
  QVExploreKey key;
  {
    // The inner scope frees the item's lock before the service is called; only the copied key is
    // needed from there on.
    QVExploreItemLocker lock(context.photo);
    key = context.photo->key();
    // An item without a valid key takes the folder from its own path, without asking the service.
    if (!key.isValid()) {
      out = context.photo->path().pathOnly().filename();
      return 0;
    }
  }
  QVQtPath path;
  const int code = service->makePhotoPath(key, 64, &path);
  LogUnlessCancelled(code);
  if (code == 0) out = path.pathOnly().filename();
  return code;
}

int HMRenameEngine::ExportDimensionsFunc(HMRenameEngine*, QString& out, const RenameEngineContext& context) {
  // Reads only the context's rectangle, so it needs no photo; an untouched context gives "0x0".
  out = QStringLiteral("%1x%2").arg(context.rect.width).arg(context.rect.height);
  return 0;
}

int HMRenameEngine::SequenceFunc(HMRenameEngine* engine, int width, QString& out, const RenameEngineContext&) {
  // width is a minimum: with 3, number 7 gives "007" and 1234 stays "1234". Reading does not
  // advance the number, so every sequence field sees the same one until advance is called.
  out = QStringLiteral("%1").arg(engine ? engine->mSequence.load() : 1, width, 10, QLatin1Char('0'));
  return 0;
}

int HMRenameEngine::TotalFunc(HMRenameEngine* engine, int width, QString& out, const RenameEngineContext&) {
  out = QStringLiteral("%1").arg(engine ? engine->mTotal : 0, width, 10, QLatin1Char('0'));
  return 0;
}

int HMRenameEngine::DateFunc(HMRenameEngine*, const QString& pattern, QString& out, const RenameEngineContext& context) {
  out.clear();
  if (!context.photo) return NoPhoto();
  QDateTime date;
  if (QVRef<QVExploreMetadataProperties> metadata = MetadataOf(context.photo)) {
    QVExploreMetadataLocker lock(metadata.get());
    if (metadata->hasCaptureDate()) date = metadata->captureDate();
    // Only a UTC capture time is shifted to local time; any other keeps the clock time it was
    // recorded with.
    if (date.isValid() && date.timeSpec() == Qt::UTC) date = date.toLocalTime();
  }
  // Falls back to the file's modification time when there is no usable capture date. The metadata
  // lock is already gone here, so the two locks are not held together.
  if (!date.isValid()) {
    QVExploreItemLocker lock(context.photo);
    if (auto* media = dynamic_cast<QVExploreMediaItem*>(context.photo))
      if (media->modifiedTime() > 0) date = QDateTime::fromSecsSinceEpoch(media->modifiedTime()).toLocalTime();
  }
  // The C locale keeps month names in English whatever the user's language. With no date at all
  // the value is empty and the code still 0.
  if (date.isValid()) out = QLocale::c().toString(date, pattern);
  return 0;
}

int HMRenameEngine::MetadataString(const MetadataGetter& getter, QString& out, const RenameEngineContext& context) {
  out.clear();
  if (!context.photo) return NoPhoto();
  QVRef<QVExploreMetadataProperties> metadata = MetadataOf(context.photo);
  // A photo without metadata is no failure: the field is empty and the rest of the template goes
  // on.
  if (!metadata) return 0;
  // Declared after the reference, so the lock is released before the metadata it guards can go.
  // The getter runs under it and never sees null.
  QVExploreMetadataLocker lock(metadata.get());
  out = getter(metadata.get());
  return 0;
}
