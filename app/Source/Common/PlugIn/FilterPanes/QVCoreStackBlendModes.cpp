// The blend modes offered by the panes.
#include "QVCoreStackBlendModes.h"

#include <iterator>

namespace {
// A code is four characters plus the closing zero; shorter ones are padded with a space that
// belongs to the code, as in "mul ".
struct BlendModeEntry {
  const char* name;
  const char code[5];
};
const BlendModeEntry kBlendModes[] = {{"Normal", "norm"},  {"Multiply", "mul "},   {"Screen", "scrn"},  {"Overlay", "over"},
                                 {"Soft Light", "sLit"}, {"Darken", "dark"}, {"Lighten", "lite"}, {"Difference", "diff"}};
// Packs the first character into the top byte, so "mul " gives 0x6D756C20. The casts to unsigned
// char keep a character above 0x7F from spreading its sign into the higher bytes.
int ModeCode(const char* text) {
  return int((unsigned(static_cast<unsigned char>(text[0])) << 24) | (unsigned(static_cast<unsigned char>(text[1])) << 16) |
             (unsigned(static_cast<unsigned char>(text[2])) << 8) | unsigned(static_cast<unsigned char>(text[3])));
}
}  // namespace

int QVCoreStackBlendModes::count() { return int(std::size(kBlendModes)); }

const char* QVCoreStackBlendModes::name(int index) {
  return index >= 0 && index < count() ? kBlendModes[index].name : "";
}

int QVCoreStackBlendModes::code(int index) { return ModeCode(index >= 0 && index < count() ? kBlendModes[index].code : "norm"); }

// Compares packed codes in table order, the inverse of code(): 'mul ' gives 1.
int QVCoreStackBlendModes::indexOfCode(int code) {
  for (int i = 0; i < count(); ++i)
    if (ModeCode(kBlendModes[i].code) == code) return i;
  return -1;
}
