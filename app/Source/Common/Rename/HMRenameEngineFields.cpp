// The naming engine's vocabulary: the table of fields with their names, menu places and
// values, the categories, the texts of a metadata record, and the Add Token menu.
#include "HMRenameEngine.h"

#include <QAction>
#include <QCoreApplication>
#include <QLocale>
#include <QMenu>

#include <algorithm>
#include <cmath>

#include "QVExploreBaseItem.h"
#include "QVExploreItemLocker.h"
#include "QVExploreMetadataProperties.h"
#include "QVMetaData.h"
#include "QVQtCF.h"
#include "QVWidgets.h"

namespace {
// Free functions have no tr of their own, so the translation context is named here; comment tells
// apart equal texts with different uses, such as the two list separators.
QString Tr(const char* text, const char* comment = nullptr) {
  return QCoreApplication::translate("HMRenameEngine", text, comment);
}

// A number's text with the user's decimal character.
QString Decimal(double value, int decimals = -1) {
  // Without decimals, up to four significant digits and no trailing zeros: 2.8 gives "2.8", 50
  // gives "50", 8848.86 gives "8849". With decimals the count is fixed: 0.5 and 2 give "0.50".
  QString text = decimals < 0 ? QString::number(value, 'g', 4) : QString::number(value, 'f', decimals);
  // QString::number writes a point in every locale, so it is exchanged afterwards: "2.8" reads
  // "2,8" for a German user.
  const QString point = QLocale().decimalPoint();
  if (point != QLatin1String(".")) text.replace(QLatin1Char('.'), point);
  return text;
}

QString ShutterText(const QVExploreMetadataProperties* m) {
  // Zero or negative counts as not recorded, which also keeps the division below from a zero.
  if (!m->hasShutter() || m->shutter() <= 0) return {};
  const double seconds = m->shutter();
  // Short times read as a fraction with a whole denominator: 0.004 s gives "1/250". From one
  // second up the plain number is used, so 2.5 s gives "2.5".
  if (seconds < 1.0) return QStringLiteral("1/%1").arg(qRound(1.0 / seconds));
  return Decimal(seconds);
}
// Gives "f/2.8"; the slash is for display and becomes "-" once processField normalises the value,
// so a file name carries "f-2.8".
QString ApertureText(const QVExploreMetadataProperties* m) {
  if (!m->hasAperture() || m->aperture() <= 0) return {};
  return QStringLiteral("f/") + Decimal(m->aperture(), -1);
}

using Getter = HMRenameEngine::MetadataGetter;
using Context = HMRenameEngine::RenameEngineContext;

// With inMenu false a field is left out of the Add Token menu but still expands when typed,
// because processField does not look at the flag.
HMRenameEngine::FieldEntry Row(const char* key, const QString& name, HMRenameEngine::Category category,
                               HMRenameEngine::Category sub, HMRenameEngine::FieldFunc func, bool inMenu = true) {
  HMRenameEngine::FieldEntry entry;
  entry.key = QString::fromLatin1(key);
  entry.name = name;
  entry.inMenu = inMenu;
  entry.category = category;
  entry.subCategory = sub;
  entry.func = std::move(func);
  return entry;
}

// Turns a getter of the record into a field function. The getter is captured by value because the
// table lives on after this call; MetadataString supplies the lock, the 1026 without a photo and
// the empty value without metadata.
HMRenameEngine::FieldFunc Meta(Getter getter) {
  return [getter](HMRenameEngine*, QString& out, const Context& context) {
    return HMRenameEngine::MetadataString(getter, out, context);
  };
}

// A plain text of the record.
#define ZELK_META_TEXT(getter) Meta([](const QVExploreMetadataProperties* m) { return m->getter(); })

// Row order is menu order, and lookups stop at the first row with a key, so keys must be unique.
// The key is also what a template holds between its braces: after a key is renamed, templates that
// use the old one fail with 1025.
std::vector<HMRenameEngine::FieldEntry> MakeTable() {
  using E = HMRenameEngine;
  std::vector<E::FieldEntry> table;
  table.push_back(Row("filename", Tr("Filename"), E::kFilename, E::kNone, E::FilenameFunc));
  table.push_back(Row("fnumsuffix", Tr("Filename Number Suffix"), E::kFilename, E::kNone, E::FilenameNumberSuffixFunc));
  table.push_back(Row("foldername", Tr("Folder Name"), E::kFilename, E::kNone, E::FoldernameFunc));
  table.push_back(Row("guid", Tr("GUID"), E::kFilename, E::kNone,
                      [](E*, QString& out, const Context& context) {
                        // The guid is copied under the item's lock in a scope of its own, because
                        // MetadataString takes that same lock again through MetadataOf.
                        QString guid;
                        if (context.photo) {
                          QVExploreItemLocker lock(context.photo);
                          guid = context.photo->guid();
                        }
                        // The getter ignores the record and returns the copied guid; going through
                        // MetadataString keeps the 1026 without a photo, and a photo without
                        // metadata gives an empty value.
                        return E::MetadataString([guid](const QVExploreMetadataProperties*) { return guid; }, out,
                                                 context);
                      },
                      false));
  // Patterns follow Qt's date letters, where case counts: "MM" is the month and "mm" the minutes,
  // "MMM" gives "Mar" and "MMMM" gives "March". For 5 March 2024 "yyyyMMdd" makes "20240305".
  const struct {
    const char* key;
    const char* name;
    const char* pattern;
  } dates[] = {
      {"date_month_DD_YYYY", "Date (Month DD, YYYY)", "MMMM dd, yyyy"},
      {"date_DD_month_YYYY", "Date (DD Month, YYYY)", "dd MMM, yyyy"},
      {"date_YYYY_MM_DD", "Date (YYYYMMDD)", "yyyyMMdd"},
      {"date_DD_MM_YYYY", "Date (DDMMYYYY)", "ddMMyyyy"},
      {"date_YY_MM_DD", "Date (YYMMDD)", "yyMMdd"},
      {"date_DD_MM_YY", "Date (DDMMYY)", "ddMMyy"},
      {"date_YYYY", "Year (YYYY)", "yyyy"},
      {"date_ISO", "Date (YYYY-MM-DD)", "yyyy-MM-dd"},
      {"date_YY", "Year (YY)", "yy"},
      {"date_month", "Month (Month)", "MMMM"},
      {"date_mon", "Month (Mon)", "MMM"},
      {"date_MM", "Month (MM)", "MM"},
      {"date_DD", "Day (DD)", "dd"},
      {"date_HH_mm_ss", "Time (HHmmss)", "HHmmss"},
      {"date_HH", "Time (HH)", "HH"},
      {"date_mm", "Time (mm)", "mm"},
      {"date_ss", "Time (ss)", "ss"},
  };
  for (const auto& date : dates) {
    // Each function needs its own copy of the pattern, as it is called long after this array and
    // loop have gone.
    const QString pattern = QString::fromLatin1(date.pattern);
    table.push_back(Row(date.key, Tr(date.name), E::kDateTime, E::kNone,
                        [pattern](E* engine, QString& out, const Context& context) {
                          return E::DateFunc(engine, pattern, out, context);
                        }));
  }
  // Four parallel lists, read at width - 1: the entry at index 2 is for three digits, so "seq_nnn"
  // writes 7 as "007". An added width needs an entry in each list and a higher loop limit.
  static const char* const kSequenceKeys[] = {"seq_n", "seq_nn", "seq_nnn", "seq_nnnn", "seq_nnnnn"};
  static const char* const kSequenceNames[] = {"Sequence (1)", "Sequence (01)", "Sequence (001)", "Sequence (0001)",
                                               "Sequence (00001)"};
  static const char* const kTotalKeys[] = {"seq_total_n", "seq_total_nn", "seq_total_nnn", "seq_total_nnnn",
                                           "seq_total_nnnnn"};
  static const char* const kTotalNames[] = {"Total (1)", "Total (01)", "Total (001)", "Total (0001)", "Total (00001)"};
  for (int width = 1; width <= 5; ++width)
    table.push_back(Row(kSequenceKeys[width - 1], Tr(kSequenceNames[width - 1]), E::kSequence, E::kNone,
                        [width](E* engine, QString& out, const Context& context) {
                          return E::SequenceFunc(engine, width, out, context);
                        }));
  // The total rows share the sequence category, so they follow the sequence rows in the same
  // submenu.
  for (int width = 1; width <= 5; ++width)
    table.push_back(Row(kTotalKeys[width - 1], Tr(kTotalNames[width - 1]), E::kSequence, E::kNone,
                        [width](E* engine, QString& out, const Context& context) {
                          return E::TotalFunc(engine, width, out, context);
                        }));

  // The camera: what the catalogue's record holds, its EXIF codes named as the Metadata pane names them.
  const auto setting = [](const char* key) {
    // The key is kept as a QString inside the returned function, which calls CameraSettingText
    // with it at each expansion.
    const QString name = QString::fromLatin1(key);
    return Meta([name](const QVExploreMetadataProperties* m) { return E::CameraSettingText(m, name); });
  };
  table.push_back(Row("dimensions", Tr("Dimensions"), E::kMetadata, E::kCamera,
                      Meta([](const QVExploreMetadataProperties* m) {
                        // Both sides must be recorded; with only one of them the value is empty,
                        // not half a size.
                        return m->hasWidth() && m->hasHeight() ? QStringLiteral("%1x%2").arg(m->width()).arg(m->height())
                                                               : QString();
                      })));
  // Bound directly, not through Meta: the size comes from the context's export rectangle, so it
  // works without a photo or metadata.
  table.push_back(Row("export_dimensions", Tr("Export Dimensions"), E::kMetadata, E::kCamera, E::ExportDimensionsFunc));
  table.push_back(Row("exposure", Tr("Exposure"), E::kMetadata, E::kCamera, Meta(E::FormatExposure)));
  table.push_back(Row("focal_length", Tr("Focal Length"), E::kMetadata, E::kCamera,
                      Meta([](const QVExploreMetadataProperties* m) {
                        // The unit is added only to a recorded value, so a photo without one gives
                        // an empty text and not a lone " mm".
                        return m->hasFocalLength() ? Decimal(m->focalLength()) + QStringLiteral(" mm") : QString();
                      })));
  table.push_back(Row("exposure_bias", Tr("Exposure Bias"), E::kMetadata, E::kCamera,
                      Meta([](const QVExploreMetadataProperties* m) {
                        if (!m->hasExposureBias()) return QString();
                        const double bias = m->exposureBias();
                        // A negative number brings its own sign, so only "+" is added: 0.33 gives
                        // "+0.33 EV", -0.67 gives "-0.67 EV", and zero gives "0.00 EV" without a
                        // sign.
                        return (bias > 0 ? QStringLiteral("+") : QString()) + Decimal(bias, 2) + QStringLiteral(" EV");
                      })));
  table.push_back(Row("shutter_speed", Tr("Shutter Speed"), E::kMetadata, E::kCamera, Meta(ShutterText)));
  table.push_back(Row("aperture", Tr("Aperture"), E::kMetadata, E::kCamera, Meta(ApertureText)));
  table.push_back(Row("iso", Tr("ISO"), E::kMetadata, E::kCamera,
                      Meta([](const QVExploreMetadataProperties* m) {
                        // An ISO of zero is treated like a missing one and gives no text.
                        return m->hasIso() && m->iso() > 0 ? QString::number(m->iso()).remove(QStringLiteral("ISO")).trimmed()
                                                           : QString();
                      })));
  table.push_back(Row("flash", Tr("Flash"), E::kMetadata, E::kCamera, setting("flash")));
  table.push_back(Row("exposure_program", Tr("Exposure Program"), E::kMetadata, E::kCamera, setting("exposure_program")));
  table.push_back(Row("metering_mode", Tr("Metering Mode"), E::kMetadata, E::kCamera, setting("metering_mode")));
  table.push_back(Row("white_balance", Tr("White Balance"), E::kMetadata, E::kCamera, setting("white_balance")));
  table.push_back(Row("focus_distance", Tr("Focus Distance"), E::kMetadata, E::kCamera, setting("focus_distance")));
  // The macro wraps one getter of the record and passes its text on unchanged; an empty text stays
  // empty, and characters a file name cannot hold are replaced later, in processField.
  table.push_back(Row("camera_make", Tr("Make"), E::kMetadata, E::kCamera, ZELK_META_TEXT(make)));
  table.push_back(Row("camera_model", Tr("Model"), E::kMetadata, E::kCamera, ZELK_META_TEXT(model)));
  table.push_back(Row("sn", Tr("Serial Number"), E::kMetadata, E::kCamera, ZELK_META_TEXT(cameraSerial)));
  // The same list of artists as "iptc_creator" below, but joined with a fixed separator where that
  // one's can be translated.
  table.push_back(Row("author", Tr("Author"), E::kMetadata, E::kCamera,
                      Meta([](const QVExploreMetadataProperties* m) { return m->artists().join(QStringLiteral(", ")); })));
  table.push_back(Row("lens", Tr("Lens"), E::kMetadata, E::kCamera, ZELK_META_TEXT(lens)));
  table.push_back(Row("gps", Tr("GPS"), E::kMetadata, E::kCamera, ZELK_META_TEXT(gps)));
  table.push_back(Row("gps_altitude", Tr("Altitude"), E::kMetadata, E::kCamera,
                      Meta([](const QVExploreMetadataProperties* m) {
                        // Height below sea level keeps its minus sign, and the value is rounded to
                        // four significant digits.
                        return m->hasGPSAltitude() ? Decimal(m->gpsAltitude()) + QStringLiteral(" m") : QString();
                      })));
  table.push_back(Row("gps_direction", Tr("Direction"), E::kMetadata, E::kCamera,
                      Meta([](const QVExploreMetadataProperties* m) { return m->gpsDirection().trimmed(); })));
  table.push_back(Row("user_comment", Tr("User Comment"), E::kMetadata, E::kCamera, ZELK_META_TEXT(userComments)));

  // Never empty when the photo has metadata: an unrated one gives five hollow stars.
  table.push_back(Row("rating", Tr("Rating"), E::kMetadata, E::kRatings,
                      Meta([](const QVExploreMetadataProperties* m) { return E::formatRating(m->rating()); })));
  table.push_back(Row("label", Tr("Label"), E::kMetadata, E::kRatings, ZELK_META_TEXT(label)));
  table.push_back(Row("likes", Tr("Likes"), E::kMetadata, E::kRatings,
                      Meta([](const QVExploreMetadataProperties* m) {
                        // The flag has three values with a name; any other gives an empty text.
                        // The names are translated at each expansion, unlike the field names,
                        // which are fixed when the table is built.
                        switch (m->userFlag()) {
                          case 0: return Tr("Not Set");
                          case 2: return Tr("Disliked");
                          case 4: return Tr("Liked");
                          default: return QString();
                        }
                      })));

  table.push_back(Row("iptc_creator", Tr("Creator"), E::kMetadata, E::kIptcContact,
                      Meta([](const QVExploreMetadataProperties* m) {
                        return m->artists().join(Tr(", ", "artists separator"));
                      })));
  table.push_back(Row("iptc_job_title", Tr("Job Title"), E::kMetadata, E::kIptcContact, ZELK_META_TEXT(jobTitle)));
  table.push_back(Row("iptc_address", Tr("Address"), E::kMetadata, E::kIptcContact, ZELK_META_TEXT(contactAddress)));
  // Shares its shown name with "iptc_image_city" but reads the contact's city, where that one
  // reads the picture's location. State and country come in the same pairs, so only the key tells
  // them apart.
  table.push_back(Row("iptc_city", Tr("City"), E::kMetadata, E::kIptcContact, ZELK_META_TEXT(contactCity)));
  table.push_back(Row("iptc_state", Tr("State/Province"), E::kMetadata, E::kIptcContact, ZELK_META_TEXT(contactState)));
  table.push_back(
      Row("iptc_postal_code", Tr("Postal Code"), E::kMetadata, E::kIptcContact, ZELK_META_TEXT(contactPostalCode)));
  table.push_back(Row("iptc_country", Tr("Country"), E::kMetadata, E::kIptcContact, ZELK_META_TEXT(contactCountry)));
  table.push_back(Row("iptc_phone", Tr("Phone"), E::kMetadata, E::kIptcContact, ZELK_META_TEXT(contactPhone)));
  table.push_back(Row("iptc_email", Tr("Email"), E::kMetadata, E::kIptcContact, ZELK_META_TEXT(contactEmail)));
  table.push_back(Row("iptc_website", Tr("Website"), E::kMetadata, E::kIptcContact, ZELK_META_TEXT(contactWebsite)));

  // The record holds a list here, so FormatKeywords joins it into one text.
  table.push_back(Row("iptc_keywords", Tr("Keywords"), E::kMetadata, E::kIptcContent, Meta(E::FormatKeywords)));
  table.push_back(Row("iptc_headline", Tr("Headline"), E::kMetadata, E::kIptcContent, ZELK_META_TEXT(headline)));
  table.push_back(Row("iptc_subject_code", Tr("Subject Code"), E::kMetadata, E::kIptcContent, ZELK_META_TEXT(subjectCode)));
  table.push_back(Row("iptc_description", Tr("Description"), E::kMetadata, E::kIptcContent, ZELK_META_TEXT(description)));
  table.push_back(Row("iptc_description_writer", Tr("Description Writer"), E::kMetadata, E::kIptcContent,
                      ZELK_META_TEXT(descriptionWriter)));

  table.push_back(Row("iptc_intellectual_genre", Tr("Intellectual Genre"), E::kMetadata, E::kIptcImage,
                      ZELK_META_TEXT(intellectualGenre)));
  table.push_back(Row("iptc_scene_code", Tr("Scene Code"), E::kMetadata, E::kIptcImage, ZELK_META_TEXT(sceneCode)));
  table.push_back(Row("iptc_sublocation", Tr("Sublocation"), E::kMetadata, E::kIptcImage, ZELK_META_TEXT(sublocation)));
  table.push_back(Row("iptc_image_city", Tr("City"), E::kMetadata, E::kIptcImage, ZELK_META_TEXT(locationCity)));
  table.push_back(Row("iptc_image_state", Tr("State/Province"), E::kMetadata, E::kIptcImage, ZELK_META_TEXT(locationState)));
  table.push_back(
      Row("iptc_image_country", Tr("Country"), E::kMetadata, E::kIptcImage, ZELK_META_TEXT(locationCountry)));
  table.push_back(Row("iptc_title", Tr("Title"), E::kMetadata, E::kIptcImage, ZELK_META_TEXT(title)));
  table.push_back(Row("iptc_job_id", Tr("Job Identifier"), E::kMetadata, E::kIptcImage, ZELK_META_TEXT(jobIdentifier)));
  table.push_back(Row("iptc_instruction", Tr("Instructions"), E::kMetadata, E::kIptcImage, ZELK_META_TEXT(instructions)));
  table.push_back(Row("iptc_creditline", Tr("Creditline"), E::kMetadata, E::kIptcImage, ZELK_META_TEXT(creditLine)));
  table.push_back(Row("iptc_source", Tr("Source"), E::kMetadata, E::kIptcImage, ZELK_META_TEXT(source)));
  table.push_back(Row("iptc_copyright", Tr("Copyright"), E::kMetadata, E::kIptcImage, ZELK_META_TEXT(copyright)));
  table.push_back(Row("iptc_usage_terms", Tr("Usage Terms"), E::kMetadata, E::kIptcImage, ZELK_META_TEXT(usageTerms)));
  table.push_back(
      Row("iptc_copyright_url", Tr("Copyright URL"), E::kMetadata, E::kIptcImage, ZELK_META_TEXT(copyrightURL)));
  return table;
}
#undef ZELK_META_TEXT
}  // namespace

QString HMRenameEngine::CameraSettingText(const QVExploreMetadataProperties* m, const QString& key) {
  if (!m) return QString();
  // The document framework names the EXIF codes (a code it does not know gives no text).
  auto named = [](int32_t value, CFStringRef (*name)(uint16_t)) {
    // Checked before the cast, which would otherwise wrap: 65537 would become 1 and be given that
    // code's name.
    if (value < 0 || value > 0xFFFF) return QString();
    CFStringRef text = name(uint16_t(value));
    if (!text) return QString();
    const QString shown = QVQtCF::toQString(text);
    // The Create functions hand over a reference, so the string is released here, after its text
    // has been copied into the QString.
    CFRelease(text);
    return shown;
  };
  // Each test asks for the key and for a recorded value together; a known key without a value
  // falls through to the empty text at the end, just like an unknown key.
  if (key == QLatin1String("exposure_program") && m->hasExposureProgram())
    return named(m->exposureProgram(), QVMetaDataCreateExposureProgramString);
  if (key == QLatin1String("metering_mode") && m->hasMeteringMode())
    return named(m->meteringMode(), QVMetaDataCreateMeteringModeString);
  if (key == QLatin1String("flash") && m->hasFlash()) return named(m->flash(), QVMetaDataCreateFlashString);
  if (key == QLatin1String("white_balance") && m->hasWhiteBalance())
    return named(m->whiteBalance(), QVMetaDataCreateWhiteBalanceString);
  if (key == QLatin1String("focus_distance") && m->hasFocusDistance()) {
    const double metres = m->focusDistance();
    // The finite test comes first because a NaN would pass the comparison with zero.
    if (!std::isfinite(metres) || metres <= 0) return QString();
    // Distances from 4294967 metres up are shown as a word, not as a number.
    if (metres >= 4294967.0) return Tr("Infinity");
    // QLocale writes the number, so it follows the user's decimal character and digit grouping:
    // 2.5 gives "2.50 m", or "2,50 m" in German.
    return Tr("%1 m").arg(QLocale().toString(metres, 'f', 2));
  }
  return QString();
}

// Built on the first call and kept until the program ends, so references to its entries stay
// valid. The field names keep the language in force at that first call; a translator installed
// later does not change them.
const std::vector<HMRenameEngine::FieldEntry>& HMRenameEngine::createNameTable() {
  static const std::vector<FieldEntry> table = MakeTable();
  return table;
}

// Also built once, with its names in the language of the first call. kNone has no entry.
const std::map<int, QString>& HMRenameEngine::createCategoryTable() {
  static const std::map<int, QString> table{
      {kFilename, Tr("Filename")},         {kDateTime, Tr("Date/Time")},       {kSequence, Tr("Sequence Number")},
      {kMetadata, Tr("Metadata")},         {kCamera, Tr("Camera")},            {kRatings, Tr("Ratings & Labels")},
      {kIptcContact, Tr("IPTC-Contact")},  {kIptcContent, Tr("IPTC-Content")}, {kIptcImage, Tr("IPTC-Image")},
      {kIptcStatus, Tr("IPTC-Status")},    {kIptcCopyright, Tr("IPTC-Copyright")},
  };
  return table;
}

QString HMRenameEngine::nameFromCategory(int category) {
  const auto& table = createCategoryTable();
  const auto found = table.find(category);
  // An unknown category, kNone included, gives an empty name.
  return found == table.end() ? QString() : found->second;
}

QMenu* HMRenameEngine::createFieldMenu(QWidget* parent, const std::vector<QString>& excluded) {
  QMenu* top = QVWidgetsCreateStyledMenu(QString(), parent);
  // The submenus made so far, by category and by sub-category, so that rows sharing one are
  // gathered in it.
  std::map<int, QMenu*> menus, subMenus;
  for (const FieldEntry& entry : createNameTable()) {
    // Tested before any submenu is made, so a category whose fields are all hidden or excluded
    // does not leave an empty submenu behind.
    if (!entry.inMenu || std::find(excluded.begin(), excluded.end(), entry.key) != excluded.end()) continue;
    // A reference into the map: a category's first lookup inserts null, and the assignment below
    // stores the new menu for the rows that follow.
    QMenu*& menu = menus[entry.category];
    if (!menu) {
      menu = QVWidgetsCreateStyledMenu(nameFromCategory(entry.category), parent);
      top->addMenu(menu);
    }
    QMenu* into = menu;
    if (entry.subCategory != kNone) {
      // Found by sub-category alone, so a submenu hangs under the category of the first row that
      // names it. This holds while every sub-category is used with one category, as all of them
      // are with kMetadata now.
      QMenu*& sub = subMenus[entry.subCategory];
      if (!sub) {
        sub = QVWidgetsCreateStyledMenu(nameFromCategory(entry.subCategory), parent);
        menu->addMenu(sub);
      }
      into = sub;
    }
    QAction* action = into->addAction(entry.name);
    // The bare key, without braces; fieldFromAction reads it back, and a caller that puts it into
    // a template has to add them.
    action->setData(entry.key);
  }
  return top;
}

// A null action, or one without data, gives an empty key.
QString HMRenameEngine::fieldFromAction(QAction* action) { return action ? action->data().toString() : QString(); }

// Also finds fields that are not offered in the menu, such as "guid"; a key no row has gives an
// empty name.
QString HMRenameEngine::nameFromField(const QString& key) {
  for (const FieldEntry& entry : createNameTable())
    if (entry.key == key) return entry.name;
  return {};
}

QString HMRenameEngine::FormatExposure(const QVExploreMetadataProperties* metadata) {
  const QString shutter = ShutterText(metadata);
  const QString aperture = ApertureText(metadata);
  // Both parts give "1/250 @ f/2.8". The two values go in with one arg call, so a percent sign in
  // the first could not be taken for a placeholder.
  if (!shutter.isEmpty() && !aperture.isEmpty()) return QStringLiteral("%1 @ %2").arg(shutter, aperture);
  // With one part missing the other stands alone without the "@"; with both missing the text is
  // empty.
  return shutter.isEmpty() ? aperture : shutter;
}

QString HMRenameEngine::FormatKeywords(const QVExploreMetadataProperties* metadata) {
  // No keywords give an empty text. The separator is translatable under its own comment, apart
  // from the one for artists.
  return metadata->keywords().join(Tr(", ", "keyword separator"));
}

QString HMRenameEngine::formatRating(int stars) {
  static const QChar full(0x2605), empty(0x2606);
  const int shown = std::max(stars, 0);
  // Filled stars first, then hollow ones up to five: 3 gives three and two. A negative rating
  // counts as 0; a rating above five shows that many filled stars and no hollow ones, the inner
  // max keeping the second count from going negative.
  return QString(shown, full) + QString(std::max(5 - shown, 0), empty);
}
