// Colour labels: the table of label names and colours, and the conversions between a
// label's name and its colour.
#include "MetaData.h"
#include "QVMetaData.h"

// Maps label names to colours and back through one fixed table. GetColor feeds the stored Global
// label to GetColorFromString, while GetStringFromColorCopy searches by colour using MatchColor.
// Several names share a colour, and both searches stop at the first matching row, so row order
// decides which name a colour gets.
const MetaData::ColorRow MetaData::kColorLookupTable[kColorRowCount] = {
    {"Red", {255, 90, 90, 255}},         {"Rot", {255, 90, 90, 255}},          {"Yellow", {220, 220, 70, 255}},
    {"Gelb", {220, 220, 70, 255}},       {"Green", {90, 190, 95, 255}},        {"Gr\u00FCn", {90, 190, 95, 255}},
    {"Blue", {80, 140, 240, 255}},       {"Blau", {80, 140, 240, 255}},        {"Bleu", {80, 140, 240, 255}},
    {"Purple", {135, 100, 220, 255}},    {"Lila", {135, 100, 220, 255}},       {"Select", {253, 125, 118, 255}},
    {"Second", {244, 210, 107, 255}},    {"Approved", {130, 206, 112, 255}},   {"Review", {102, 197, 243, 255}},
    {"To Do", {217, 164, 229, 255}},     {"Winner", {255, 105, 180, 255}},     {"Winner alt", {255, 0, 0, 255}},
    {"Superior", {255, 165, 0, 255}},    {"Superior alt", {255, 255, 0, 255}}, {"Typical", {0, 255, 0, 255}},
    {"Typical alt", {0, 255, 255, 255}}, {"Extras", {0, 0, 255, 255}},         {"Trash", {128, 128, 128, 255}},
};

// Alpha is left out, so a colour matches its row whatever its opacity.
bool MetaData::MatchColor(const QVMetaDataColor& a, const QVMetaDataColor& b) {
  return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

bool MetaData::GetColorFromString(CFStringRef name, QVMetaDataColor* outColor) {
  *outColor = {0, 0, 0, 255};
  // Covers the null name; the caller then has opaque black and false.
  if (!name) return false;
  for (const ColorRow& row : kColorLookupTable) {
    // Row names are UTF-8 C strings, so each becomes a temporary CFString for the comparison. That
    // lets case folding also work on the non-ASCII name.
    CFStringRef rowName = CFStringCreateWithCString(kCFAllocatorDefault, row.name, kCFStringEncodingUTF8);
    if (!rowName) continue;
    bool same = CFStringCompare(rowName, name, kCFCompareCaseInsensitive) == kCFCompareEqualTo;
    CFRelease(rowName);
    if (same) {
      *outColor = row.color;
      return true;
    }
  }
  return false;
}

// {80, 140, 240} yields "Blue", never "Blau" or "Bleu", so a name turned into a colour and back
// may change language. The caller releases the string.
CFStringRef MetaData::GetStringFromColorCopy(const QVMetaDataColor& color) {
  for (const ColorRow& row : kColorLookupTable)
    if (MatchColor(row.color, color))
      return CFStringCreateWithCString(kCFAllocatorDefault, row.name, kCFStringEncodingUTF8);
  return nullptr;
}

bool MetaData::GetColor(QVMetaDataColor* outColor) const {
  return GetColorFromString(fModel->GetValueString(kQVMetaDataNameSpaceGlobal, kQVMetaDataLabel), outColor);
}
