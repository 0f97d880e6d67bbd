// The tools' brush values and their stored keys.
#include "PCToolBrushSettings.h"

#include <QVariant>

#include <algorithm>

#include "HMSettings.h"
#include "KTZSettings.h"

namespace {
// The keys a tool number's values are stored under (null: not stored) and their defaults.
struct StoredTool {
  int tool;
  const char* size;
  int sizeDefault;
  const char* feather;
  int featherDefault;
  // For tool 37 this key holds the brush's strength, which is kept in the entry's opacity.
  const char* opacity;
  int opacityDefault;
  // There is no default column for this switch: load() takes false when nothing is stored.
  const char* pressureSize;
};

// Row 3 serves the whole masking family. Its pressure key is null because that switch is kept in
// HMSettings.
const StoredTool kStoredTools[] = {
    {3, "MaskingBrushSize", 200, "MaskingBrushFeather", 50, "MaskingBrushOpacity", 100, nullptr},
    {5, "QuickMaskBrushSize", 200, nullptr, 0, nullptr, 0, "QuickMaskWacomSize"},
    {6, "RefineBrushSize", 200, nullptr, 0, nullptr, 0, "RefineBrushWacomSize"},
    {15, nullptr, 0, "LineMaskToolFeather", 0, "LineMaskToolOpacity", 100, nullptr},
    {16, "RetouchToolSize", 150, "RetouchToolFeather", 30, "RetouchToolOpacity", 100, "RetouchToolWacomSize"},
    {17, "DovraEraserToolSize", 30, nullptr, 0, nullptr, 0, "DovraEraserToolWacomSize"},
    {25, "CloneStampToolSize", 125, "CloneStampToolFeather", 25, "CloneStampToolOpacity", 100,
     "CloneStampToolWacomSize"},
    {26, "HealingBrushToolSize", 125, "HealingBrushToolFeather", 25, "HealingBrushToolOpacity", 100,
     "HealingBrushToolWacomSize"},
    {37, "LiquifyBrushSize", 250, nullptr, 0, "LiquifyBrushPressure", 100, "LiquifyBrushWacomSize"},
};

const StoredTool* storedTool(int tool) {
  // Tools 1 and 34 have no row of their own: 34 finds row 3 and so "MaskingBrushSize". A tool
  // without a row, such as 7 or 8, gives null, which callers must check.
  if (PCToolBrushSettings::isMaskingFamily(tool)) tool = 3;
  for (const StoredTool& stored : kStoredTools)
    if (stored.tool == tool) return &stored;
  return nullptr;
}

constexpr int kChiselTool = 7;
constexpr int kBlurTool = 8;
constexpr int kLiquifyTool = 37;
}  // namespace

// 270 becomes -90 and -190 becomes 170. Both 180 and -180 stay as they are, so the same direction
// can have two values.
int PCToolBrushSettings::wrapAngle(int angle) {
  while (angle > 180) angle -= 360;
  while (angle < -180) angle += 360;
  return angle;
}

PCToolBrushSettings::Entry PCToolBrushSettings::defaults(int tool) {
  Entry values;
  if (const StoredTool* stored = storedTool(tool)) {
    // A null key leaves the entry's own initial value, and the 0 in the table is not used: tool 5
    // gets size 200 but keeps feather 25 and opacity 100.
    if (stored->size) values.size = stored->sizeDefault;
    if (stored->feather) values.feather = stored->featherDefault;
    if (stored->opacity) values.opacity = stored->opacityDefault;
  }
  return values;
}

const PCToolBrushSettings::Entry& PCToolBrushSettings::entry(int tool) const {
  // A reference has to be returned for any number, so one out of range reads entry 0. The setters
  // go through at() instead, which answers null, so a wrong number can never write to entry 0.
  return fEntries[tool >= 0 && tool < kToolCount ? size_t(tool) : 0];
}

PCToolBrushSettings::Entry* PCToolBrushSettings::at(int tool) {
  return tool >= 0 && tool < kToolCount ? &fEntries[size_t(tool)] : nullptr;
}

template <class F>
void PCToolBrushSettings::forFamily(int tool, F&& change) {
  // The three family indices are fixed and inside the array, so they need no range check. Any
  // other number goes through at(), and one out of range changes nothing.
  if (isMaskingFamily(tool)) {
    for (int member : {1, 3, 34}) change(fEntries[size_t(member)]);
    return;
  }
  if (Entry* one = at(tool)) change(*one);
}

void PCToolBrushSettings::store(const char* key, const QVariant& value) {
  // A null key means the value is not stored, and null settings mean that load() is running or
  // that values are kept in memory only.
  if (fSettings && key) fSettings->setValue(key, value);
}

void PCToolBrushSettings::load(KTZSettings* settings) {
  fSettings = nullptr;  // the loads below write nothing back
  // With null settings the fallbacks are applied, so load(nullptr) puts the table's defaults in
  // place.
  auto read = [settings](const char* key, int fallback) {
    return settings ? settings->value(key, fallback).toInt() : fallback;
  };
  auto readBool = [settings](const char* key, bool fallback) {
    return settings ? settings->value(key, fallback).toBool() : fallback;
  };
  for (const StoredTool& stored : kStoredTools) {
    // The values go through the setters so that a stored one out of range is clamped: a size of
    // 9000 becomes 2500. Row 3 reaches all three family members this way.
    if (stored.size) setSize(stored.tool, read(stored.size, stored.sizeDefault));
    if (stored.feather) setFeather(stored.tool, read(stored.feather, stored.featherDefault));
    if (stored.opacity) setOpacity(stored.tool, read(stored.opacity, stored.opacityDefault));
    if (stored.pressureSize) setPressureSize(stored.tool, readBool(stored.pressureSize, false));
  }
  setFlow(3, read("MaskingBrushFlow", 100));
  setAngle(3, read("MaskingBrushAngle", 0));
  setSpacingEnabled(3, readBool("MaskingBrushSpacingEnabled", false));
  setSpacing(3, read("MaskingBrushSpacing", 50));
  setPressureOpacity(kLiquifyTool, readBool("LiquifyBrushWacomOpacity", false));
  setSmartThreshold(3, read("SmartBrushThreshold", 4));
  setSmartTransition(3, read("SmartBrushTransition", 10));
  HMSettings* app = HMSettings::sharedInstance();
  for (int member : {1, 3, 34}) {
    // The mode is each number's own: the adjustment brush paints its adjustment in from its first
    // stroke; the masking and portrait brushes take up the stored one.
    fEntries[size_t(member)].mode = member == 1 ? kQVBrushModePaintIn : app->maskingBrushMode();
    // These come from the application's settings, so they are taken even when the settings passed
    // in are null. They are written to each member directly because setPressureSize and
    // setPressureOpacity change a single entry.
    fEntries[size_t(member)].pressureSize = app->pressureControlsBrushSize();
    fEntries[size_t(member)].pressureOpacity = app->pressureControlsOpacity();
  }
  // Written directly, without setSize, so the clamp has to be repeated here.
  fEntries[kChiselTool].size = std::clamp(app->chiselBrushSize(), 1, kSizeLimit);
  fEntries[kBlurTool].size = std::clamp(app->blurBrushSize(), 1, kSizeLimit);
  // Set only at the end: from here on the setters write their changes through.
  fSettings = settings;
}

int PCToolBrushSettings::setSize(int tool, int size) {
  // Clamped before anything else, so the entry, the stored value and the answer agree. An unknown
  // tool still gets the clamped number back, but nothing is kept.
  size = std::clamp(size, 1, kSizeLimit);
  if (!at(tool)) return size;
  forFamily(tool, [size](Entry& e) { e.size = size; });
  // The chisel and blur sizes have no row in the table and go to HMSettings. The check of
  // fSettings holds them back during load() and in memory-only use, as store() does for the other
  // keys.
  if (fSettings && tool == kChiselTool) HMSettings::sharedInstance()->setChiselBrushSize(size);
  if (fSettings && tool == kBlurTool) HMSettings::sharedInstance()->setBlurBrushSize(size);
  // For a family member this writes the shared key: setSize(34, 300) changes entries 1, 3 and 34
  // and stores 300 under "MaskingBrushSize".
  if (const StoredTool* stored = storedTool(tool)) store(stored->size, size);
  return size;
}

int PCToolBrushSettings::setFeather(int tool, int feather) {
  feather = std::clamp(feather, 0, 100);
  if (!at(tool)) return feather;
  forFamily(tool, [feather](Entry& e) { e.feather = feather; });
  if (const StoredTool* stored = storedTool(tool)) store(stored->feather, feather);
  return feather;
}

int PCToolBrushSettings::setOpacity(int tool, int opacity) {
  opacity = std::clamp(opacity, 0, 100);
  if (!at(tool)) return opacity;
  forFamily(tool, [opacity](Entry& e) { e.opacity = opacity; });
  if (const StoredTool* stored = storedTool(tool)) store(stored->opacity, opacity);
  return opacity;
}

int PCToolBrushSettings::setFlow(int tool, int flow) {
  flow = std::clamp(flow, 0, 100);
  if (!at(tool)) return flow;
  forFamily(tool, [flow](Entry& e) { e.flow = flow; });
  // Flow, angle and spacing are stored for the masking family only; another tool's values last as
  // long as this object.
  if (isMaskingFamily(tool)) store("MaskingBrushFlow", flow);
  return flow;
}

int PCToolBrushSettings::setAngle(int tool, int angle) {
  // An angle is wrapped, not clamped: 190 is kept as -170.
  angle = wrapAngle(angle);
  if (!at(tool)) return angle;
  forFamily(tool, [angle](Entry& e) { e.angle = angle; });
  if (isMaskingFamily(tool)) store("MaskingBrushAngle", angle);
  return angle;
}

int PCToolBrushSettings::setSpacing(int tool, int spacing) {
  spacing = std::clamp(spacing, 0, 100);
  if (!at(tool)) return spacing;
  forFamily(tool, [spacing](Entry& e) { e.spacing = spacing; });
  if (isMaskingFamily(tool)) store("MaskingBrushSpacing", spacing);
  return spacing;
}

void PCToolBrushSettings::setSpacingEnabled(int tool, bool on) {
  // No range check is needed here, since forFamily ignores an unknown number.
  forFamily(tool, [on](Entry& e) { e.spacingEnabled = on; });
  if (isMaskingFamily(tool)) store("MaskingBrushSpacingEnabled", on);
}

void PCToolBrushSettings::setMode(int tool, QVBrushMode mode) {
  // Only this one entry changes, also within the masking family, because each member has a mode of
  // its own. Nothing is stored.
  if (Entry* e = at(tool)) e->mode = mode;
}

void PCToolBrushSettings::setUser(int tool, bool user) {
  if (Entry* e = at(tool)) e->user = user;
}

void PCToolBrushSettings::setCategory(int tool, const QString& category) {
  if (Entry* e = at(tool)) e->category = category;
}

void PCToolBrushSettings::setName(int tool, const QString& name) {
  if (Entry* e = at(tool)) e->name = name;
}

void PCToolBrushSettings::setPressureSize(int tool, bool on) {
  Entry* e = at(tool);
  if (!e) return;
  e->pressureSize = on;
  if (isMaskingFamily(tool)) {
    // The family's switch belongs to the application's settings, so the table lookup below is
    // skipped.
    if (fSettings) HMSettings::sharedInstance()->setPressureControlsBrushSize(on);
    return;
  }
  if (const StoredTool* stored = storedTool(tool)) store(stored->pressureSize, on);
}

void PCToolBrushSettings::setPressureOpacity(int tool, bool on) {
  Entry* e = at(tool);
  if (!e) return;
  e->pressureOpacity = on;
  if (isMaskingFamily(tool) && fSettings) HMSettings::sharedInstance()->setPressureControlsOpacity(on);
  // The table has no column for this switch, so the key is named here and must match the one
  // load() reads.
  if (tool == kLiquifyTool) store("LiquifyBrushWacomOpacity", on);
}

void PCToolBrushSettings::setSmart(int tool, bool on) {
  // The switch itself is not stored, unlike the threshold and transition, so a new object starts
  // with it off.
  if (isMaskingFamily(tool)) forFamily(tool, [on](Entry& e) { e.smart = on; });
}

int PCToolBrushSettings::setSmartThreshold(int tool, int value) {
  value = std::clamp(value, 0, 100);
  // Other tools get the clamped value back although nothing is kept, so the answer alone does not
  // show that a value was taken.
  if (!isMaskingFamily(tool)) return value;
  forFamily(tool, [value](Entry& e) { e.smartThreshold = value; });
  store("SmartBrushThreshold", value);
  return value;
}

int PCToolBrushSettings::setSmartTransition(int tool, int value) {
  value = std::clamp(value, 0, 100);
  if (!isMaskingFamily(tool)) return value;
  forFamily(tool, [value](Entry& e) { e.smartTransition = value; });
  store("SmartBrushTransition", value);
  return value;
}
