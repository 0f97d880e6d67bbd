// Display texts of the metadata interface that need no object: namespace names and the
// translated texts of the EXIF exposure program, metering mode, flash and white balance codes.
#include <iterator>

#include "MetaDataModel.h"
#include "QVLocale.h"
#include "QVMetaData.h"

namespace {

struct CodeText {
  uint16_t value;
  const char* text;
};

// The translation of the English text as a new string; none without a text or translation.
CFStringRef TranslatedCopy(const char* english) {
  if (!english) return nullptr;
  CFStringRef key = CFStringCreateWithCString(nullptr, english, kCFStringEncodingUTF8);
  if (!key) return nullptr;
  CFStringRef translated = QVLocaleGetString(key);  // borrowed: the translation or the key itself
  if (translated) CFRetain(translated);
  CFRelease(key);
  return translated;
}

template <size_t N>
const char* Lookup(const CodeText (&table)[N], uint16_t value) {
  for (const CodeText& row : table)
    if (row.value == value) return row.text;
  return nullptr;
}

constexpr CodeText kExposurePrograms[] = {{0, "Not Defined"},
                                          {1, "Manual"},
                                          {3, "Aperture Priority AE"},
                                          {4, "Shutter Priority AE"},
                                          {5, "Creative (Slow Speed)"},
                                          {6, "Action (High Speed)"},
                                          {7, "Portrait"},
                                          {8, "Landscape"},
                                          {9, "Bulb"}};

constexpr CodeText kMeteringModes[] = {{0, "Unknown"}, {1, "Average"},    {2, "Center - weighted average"},
                                       {3, "Spot"},    {4, "Multi Spot"}, {5, "Multi Segment"},
                                       {6, "Partial"}};

constexpr CodeText kWhiteBalances[] = {{0, "Auto"}, {1, "Manual"}};

constexpr CodeText kFlashModes[] = {{0, "No Flash"},
                                    {1, "Fired"},
                                    {5, "Fired, Return not detected"},
                                    {7, "Fired, Return detected"},
                                    {8, "On, Did not fire"},
                                    {9, "On, Fired"},
                                    {13, "On, Return not detected"},
                                    {15, "On, Return detected"},
                                    {16, "Off, Did not fire"},
                                    {20, "Off, Did not fire, Return not detected"},
                                    {24, "Auto, Did not fire"},
                                    {25, "Auto, Fired"},
                                    {29, "Auto, Fired, Return not detected"},
                                    {31, "Auto, Fired, Return detected"},
                                    {32, "No flash function"},
                                    {48, "Off, No flash function"},
                                    {65, "Fired, Red - eye reduction"},
                                    {69, "Fired, Red - eye reduction, Return not detected"},
                                    {71, "Fired, Red - eye reduction, Return detected"},
                                    {73, "On, Red - eye reduction"},
                                    {77, "On, Red - eye reduction, Return not detected"},
                                    {80, "Off, Red - eye reduction"},
                                    {88, "Auto, Did not fire, Red - eye reduction"},
                                    {89, "Auto, Fired, Red - eye reduction"},
                                    {93, "Auto, Fired, Red - eye reduction, Return not detected"},
                                    {95, "Auto, Fired, Red - eye reduction, Return detected"},
                                    {112, "Did Not Fire"},
                                    {113, "Fired, Manual"},
                                    {115, "Not Ready"},
                                    {119, "Fired, External"},
                                    {120, "Fired, Commander Mode"},
                                    {121, "Fired, TTL Mode"}};

}  // namespace

CFStringRef QVMetaDataGetNamespaceStringCopy(QVMetaDataNameSpace nameSpace) {
  CFStringRef name = MetaDataModel::NameSpaceName(nameSpace);
  return name ? CFStringCreateCopy(nullptr, name) : CFSTR("Invalid Namespace Value");
}

CFStringRef QVMetaDataCreateExposureProgramString(uint16_t value) {
  return TranslatedCopy(Lookup(kExposurePrograms, value));
}

CFStringRef QVMetaDataCreateMeteringModeString(uint16_t value) {
  return TranslatedCopy(value > 6 ? "Other" : Lookup(kMeteringModes, value));
}

CFStringRef QVMetaDataCreateFlashString(uint16_t value) { return TranslatedCopy(Lookup(kFlashModes, value)); }

CFStringRef QVMetaDataCreateWhiteBalanceString(uint16_t value) { return TranslatedCopy(Lookup(kWhiteBalances, value)); }
