// The auto-mark rule: its vocabulary (built once, read-only afterwards, so any thread may ask),
// the default list and the JSON form of one rule.
#include "HMAutoMarkRule.h"

#include <QObject>

#include <map>

#include "QVDevivIzuvara.h"

namespace {

// Keeps the fixed vocabulary of auto-mark rules and turns rules into JSON and back. Three maps
// keyed by enum value hold the type names, the actions each type offers and the action names; one
// shared instance serves the look-ups. Names are stored untranslated and pass through the
// translators at each request. Reading JSON checks that numbers are whole and fit 32 bits, but not
// that they belong to the vocabulary, so the look-ups answer unknown values with something empty.
struct AutoMarkVocabulary {
  std::map<int32_t, const char*> typeNames;
  std::map<int32_t, QList<HMAutoMarkRule::RuleAction>> typeActions;
  std::map<int32_t, const char*> actionNames;
};

const AutoMarkVocabulary& AutoMarkTables() {
  using R = HMAutoMarkRule;
  // A function-local static is built on the first call, so a caller running during another unit's
  // static initialisation still gets complete tables.
  static const AutoMarkVocabulary tables{
      {{R::Unknown, "Unknown"},
       {R::FileType, "File Type"},
       {R::Edited, "Edited"},
       {R::ImageDimensions, "Image Dimensions"},
       {R::FileSize, "File Size"},
       {R::Rating, "Rating"},
       {R::Likes, "Likes"},
       {R::ModificationDate, "Modification Date"},
       {R::Published, QVDevivIzuvara::kMarketingName},
       {R::Label, "Label"},
       {R::Location, "Location"}},
      {{R::FileType, {R::PreferRaw, R::PreferQVPhoto, R::PreferJpg, R::PreferPsd, R::PreferTiff}},
       {R::Edited, {R::PreferEdited, R::PreferUnedited, R::PreferLatest}},
       {R::ImageDimensions, {R::PreferLargest}},
       {R::FileSize, {R::PreferLargest}},
       {R::Rating, {R::PreferMoreStars}},
       {R::Likes, {R::PreferLiked, R::PreferLikedAndUnmarked}},
       {R::ModificationDate, {R::PreferLatest, R::PreferOldest}},
       {R::Published, {R::PreferPublished}},
       {R::Label, {R::PreferLabeled, R::PreferRed, R::PreferGreen, R::PreferYellow, R::PreferBlue, R::PreferPurple}},
       {R::Location, {R::PreferLocationMetadata}}},
      {{R::PreferRaw, "Prefer RAW"},
       {R::PreferQVPhoto, "Prefer QVPhoto"},
       {R::PreferJpg, "Prefer JPG"},
       {R::PreferPsd, "Prefer PSD"},
       {R::PreferEdited, "Prefer Edited"},
       {R::PreferUnedited, "Prefer Unedited"},
       {R::PreferOriginal, "Prefer Original"},
       {R::PreferLatest, "Prefer Latest"},
       {R::PreferLargest, "Prefer Largest"},
       {R::PreferMoreStars, "Prefer More Stars"},
       {R::PreferLiked, "Prefer Liked"},
       {R::PreferLikedAndUnmarked, "Prefer Liked and Unmarked"},
       {R::PreferOldest, "Prefer Oldest"},
       {R::PreferPublished, "Prefer Published"},
       {R::PreferLabeled, "Prefer Labeled"},
       {R::PreferRed, "Prefer Red"},
       {R::PreferGreen, "Prefer Green"},
       {R::PreferYellow, "Prefer Yellow"},
       {R::PreferBlue, "Prefer Blue"},
       {R::PreferPurple, "Prefer Purple"},
       {R::PreferLocationMetadata, "Prefer Location Metadata"},
       {R::PreferTiff, "Prefer TIFF"}}};
  return tables;
}

// The tables are built before main runs, as the vocabulary is promised read-only from then on.
[[maybe_unused]] const AutoMarkVocabulary& sAutoMarkTablesAtStart = AutoMarkTables();

// Translating here and not when the tables are built matters: they are filled before main, when no
// translator can be expected yet.
QString AutoMarkName(const std::map<int32_t, const char*>& names, int32_t value) {
  auto found = names.find(value);
  return found == names.end() ? QString() : HMAutoMarkRule::translate(QString::fromUtf8(found->second));
}

// An integer member; 0 when missing or not an integer.
int32_t AutoMarkInt(const QJsonObject& object, const char* key) {
  const QJsonValue value = object.value(QLatin1String(key));
  if (!value.isDouble()) return 0;
  // JSON numbers arrive as doubles, so wholeness is tested by a round trip: 2.5 becomes 2, which
  // differs from 2.5, and gives 0, while 7.0 gives 7. A value such as 3000000000 already fails the
  // range test.
  const double number = value.toDouble();
  // Range first: converting an out-of-range double to an integer is undefined.
  if (!(number >= INT32_MIN && number <= INT32_MAX)) return 0;
  const int32_t whole = int32_t(number);
  return double(whole) == number ? whole : 0;
}

}  // namespace

QList<HMAutoMarkRule::RuleAction> HMAutoMarkRule::possibleActions(RuleType type) {
  const auto& actions = AutoMarkTables().typeActions;
  // Uses find because the shared map is const and must not gain an entry for an unknown type, as
  // operator[] would add.
  auto found = actions.find(type);
  return found == actions.end() ? QList<RuleAction>() : found->second;
}

QString HMAutoMarkRule::ruleName(RuleType type) { return AutoMarkName(AutoMarkTables().typeNames, type); }

QString HMAutoMarkRule::actionName(RuleAction action) { return AutoMarkName(AutoMarkTables().actionNames, action); }

QString HMAutoMarkRule::translate(const QString& text) {
  if (text.isEmpty()) return QString();
  return QObject::tr(text.toUtf8().constData());
}

std::vector<HMAutoMarkRule> HMAutoMarkRule::defaultRules() {
  // Priority and type number part ways after the second rule, because no type has the value 3:
  // ImageDimensions has priority 3 but type 4, and Location priority 10 but type 11. Each action
  // here is the first one its type offers in the tables.
  return {{1, FileType, true, PreferRaw},
          {2, Edited, true, PreferEdited},
          {3, ImageDimensions, true, PreferLargest},
          {4, FileSize, true, PreferLargest},
          {5, Rating, true, PreferMoreStars},
          {6, Likes, true, PreferLiked},
          {7, ModificationDate, true, PreferLatest},
          {8, Published, true, PreferPublished},
          {9, Label, true, PreferLabeled},
          {10, Location, true, PreferLocationMetadata}};
}

QJsonObject HMAutoMarkRule::toJson() const {
  // Enums are written as their numbers, so stored rules depend on the enum values staying
  // unchanged. The first default rule gives priority 1, enabled true, type 1, action 1.
  return QJsonObject{{"priority", priority}, {"enabled", enabled}, {"type", int(type)}, {"action", int(action)}};
}

bool HMAutoMarkRule::fromJson(const QJsonObject& object) {
  priority = AutoMarkInt(object, "priority");
  const QJsonValue on = object.value(QLatin1String("enabled"));
  // A missing switch reads as off, although a default-constructed rule is on.
  enabled = on.isBool() && on.toBool();
  type = RuleType(AutoMarkInt(object, "type"));
  action = RuleAction(AutoMarkInt(object, "action"));
  // The fields have been overwritten even when this answers false. A type of 3 answers true, yet
  // has neither a name nor actions.
  return type != Unknown;
}
