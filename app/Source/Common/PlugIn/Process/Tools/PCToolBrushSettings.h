// Every tool's brush values by tool number: the masking brush family (1, 3, 34) shares one set
// but for the mode, values are clamped as they are set, and those that outlast a restart go to the settings.
#pragma once

#include <QString>

#include <array>

#include "HMEmitterTypes.h"

class KTZSettings;

class PCToolBrushSettings {
 public:
  static constexpr int kToolCount = 40;
  struct Entry {
    QVBrushMode mode = QVBrushMode(0);
    int size = 150;
    int feather = 25;
    int opacity = 100;
    int flow = 100;
    int angle = 0;
    bool user = false;
    QString category;
    QString name;
    bool spacingEnabled = false;
    int spacing = 0;
    bool pressureSize = false;
    bool pressureOpacity = false;
    // The smart (edge-aware) brush: on, and its Lab threshold and transition.
    bool smart = false;
    int smartThreshold = 4;
    int smartTransition = 10;
  };
  // The largest brush size.
  static constexpr int kSizeLimit = 2500;

  // The adjustment brush, the masking brush and the portrait brush: one tool, one set of values
  // (the mode apart: the adjustment brush starts painting in, the others take the stored mode).
  static bool isMaskingFamily(int tool) { return tool == 1 || tool == 3 || tool == 34; }
  // An angle brought into -180 ... 180 by whole turns.
  static int wrapAngle(int angle);

  // A tool's values before any were stored (a tool with no stored values: an entry's own).
  static Entry defaults(int tool);
  // The entry of a tool number; a number outside 0 ... 39 reads the first values.
  const Entry& entry(int tool) const;

  // The stored values read back (each clamped to its range) and every later change written to
  // settings (none: kept in memory only). The masking family's pen-pressure switches and the
  // chisel and blur sizes are the application's settings.
  void load(KTZSettings* settings);

  // The setters answer the value kept (clamped). A number outside 0 ... 39 keeps nothing.
  int setSize(int tool, int size);
  int setFeather(int tool, int feather);
  int setOpacity(int tool, int opacity);
  int setFlow(int tool, int flow);
  int setAngle(int tool, int angle);
  int setSpacing(int tool, int spacing);
  void setSpacingEnabled(int tool, bool on);
  void setMode(int tool, QVBrushMode mode);
  void setUser(int tool, bool user);
  void setCategory(int tool, const QString& category);
  void setName(int tool, const QString& name);
  void setPressureSize(int tool, bool on);
  void setPressureOpacity(int tool, bool on);
  // The masking family's smart brush (other numbers keep nothing); threshold and transition
  // 0 ... 100, stored.
  void setSmart(int tool, bool on);
  int setSmartThreshold(int tool, int value);
  int setSmartTransition(int tool, int value);

 private:
  Entry* at(int tool);
  // Each of the masking family's entries, or the one entry of another tool.
  template <class F>
  void forFamily(int tool, F&& change);
  void store(const char* key, const QVariant& value);

  std::array<Entry, kToolCount> fEntries{};
  KTZSettings* fSettings = nullptr;
};
