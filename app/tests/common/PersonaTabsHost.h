// The persona tests' host: it records the left-panel calls a persona makes ("show NAME",
// "hide NAME", "select NAME", "left panel 0|1"), keeps the selected tab, and can offer the
// application's settings as its preferences.
#pragma once

#include <QString>
#include <QStringList>

#include "HMSettingsWrapper.h"
#include "KTZHostTestBase.h"

class PersonaTabsHost : public KTZHostTestBase {
 public:
  void setLeftTabWidgetVisible(const QString& name, bool visible) override {
    calls << (visible ? "show " : "hide ") + name;
  }
  void selectLeftTabWidget(const QString& name) override {
    calls << "select " + name;
    selected = name;
  }
  bool isLeftTabWidgetSelected(const QString& name) const override { return selected == name; }
  void setLeftPanelVisible(bool visible) override { calls << QStringLiteral("left panel %1").arg(visible); }
  IQVPreferences* getSharedPreferences() override { return withPrefs ? HMSettingsWrapper::sharedInstance() : nullptr; }

  QStringList calls;
  QString selected;
  bool withPrefs = false;
};
