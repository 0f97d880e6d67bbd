// Support for the preset manager tests: a fresh tree folder per test below the binary's
// ZELK_HOME, a preset kind and its factories, preset file texts and listing helpers.
#pragma once

#include <CoreFoundation/CoreFoundation.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../products/ProductTestSupport.h"
#include "QVPreset.h"
#include "QVPresetManager.h"

namespace presettest {

// One ZELK_HOME for the binary, strings, paths, whole files and log capture are those of the
// product tests: the presets of a product lie in the product's folders.
using producttest::Home;
using producttest::LogCapture;
using producttest::Path;
using producttest::ReadFile;
using producttest::Text;
using producttest::WriteFile;
using zelktest::Entries;
using zelktest::Exists;

inline std::string Text(const QVString& s) { return Text(s.toCFString()); }

inline std::vector<std::string> Texts(const QVStringList& list) {
  std::vector<std::string> out;
  for (const QVString& s : list) out.push_back(Text(s));
  return out;
}

inline QVStringList List(const std::vector<std::string>& texts) {
  QVStringList out;
  for (const std::string& t : texts) out.push_back(QVString(t.c_str()));
  return out;
}

// A preset file's XML text with the given dictionary entries ("<key>..</key><string>..</string>").
inline std::string Plist(const std::string& entries) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>" + entries +
         "</dict>\n</plist>\n";
}

inline std::string Entry(const std::string& key, const std::string& string) {
  return "<key>" + key + "</key><string>" + string + "</string>";
}

inline std::string IntEntry(const std::string& key, int value) {
  return "<key>" + key + "</key><integer>" + std::to_string(value) + "</integer>";
}

// The smallest concrete preset kind; counts live objects so leaks show.
class TestPreset : public QVPreset {
 public:
  TestPreset() { ++sLive; }
  ~TestPreset() override { --sLive; }
  void deletePreset() override { delete this; }
  static inline int sLive = 0;
};

class TestFactory : public QVPresetFactory {
 public:
  QVPreset* create() override { return new TestPreset(); }
};

class NullFactory : public QVPresetFactory {
 public:
  QVPreset* create() override { return nullptr; }
};

inline std::vector<std::string> Names(const QVPresetList& presets) {
  std::vector<std::string> out;
  for (QVPreset* p : presets) out.push_back(Text(p->name()));
  return out;
}

// Each test gets its own module data folder below the home; presets live in "<root>/Presets".
class PresetTree : public ::testing::Test {
 protected:
  void SetUp() override {
    root = Home() + "/tree-" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    presets = root + "/Presets";
    manager =
        QVRef<QVPresetManager>(new QVPresetManager(QVString(root.c_str()), QVString("Presets"), QVString("QVEffects")));
  }
  void TearDown() override {
    QVPresetManager::setPresetSortCallback(nullptr);
    EXPECT_EQ(TestPreset::sLive, 0);
  }
  // A preset file <Presets>/<rel> holding a name and the given further entries.
  void MakePreset(const std::string& rel, const std::string& name, const std::string& more = "") {
    WriteFile(presets + "/" + rel, Plist(Entry("presetName", name) + more));
  }
  std::string root, presets;
  QVRef<QVPresetManager> manager;
  TestFactory factory;
};

}  // namespace presettest
