// The resize module's panes in a test: the controller over a photo of a given size, its pane
// column bound to the photo's settings stack, the preset service and settings store in the test's
// home, and message boxes answered by the test.
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <memory>

#include "GDController.h"
#include "GDPaneDocumentSize.h"
#include "GDPhotoSettingsCache.h"
#include "GDStackCtrlr.h"
#include "GDSubView.h"
#include "PresetServiceSupport.h"
#include "QVQtCF.h"
#include "SettingsTestSupport.h"
#include "ZarvoMessageBox.h"

namespace resizetest {

class ModuleFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    apptest::ConfigureEdition();
    ASSERT_EQ(presettest::StartPresetService(), 0);
    GDPhotoSettingsCache::sharedInstance()->clear();
    // Every box is recorded; the answer is the test's (OK unless it says otherwise).
    ZarvoMessageBox::setResponder([this](const ZarvoMessageBoxRecord& box) {
      boxes.append(box.text);
      if (tickDontShow && box.checkBox) box.checkBox->setChecked(true);
      return answer;
    });
  }
  void TearDown() override {
    ZarvoMessageBox::setResponder({});
    view.reset();
    GDPhotoSettingsCache::sharedInstance()->clear();
    presettest::StopPresetService();
  }
  // The module's column over a photo of width x height pixels (guid: its catalogue id or none).
  void Open(double width, double height, const QString& guid = QString()) {
    if (!view) {
      pane = new GDPaneDocumentSize(&controller);
      view = std::make_unique<GDSubView>(&controller, pane);
      view->resize(320, 1400);
      view->show();
    }
    ASSERT_EQ(controller.open(guid, width, height), 0);
  }
  GDStackCtrlr* Stack() const { return controller.stack(); }
  // The settings of the photo shown as archive bytes.
  QByteArray Archive() const {
    QVQtCF::Ref<CFDataRef> data(controller.createArchive());
    return data.get() ? QVQtCF::toByteArray(data.get()) : QByteArray();
  }

  GDController controller;
  GDPaneDocumentSize* pane = nullptr;  // owned by the column
  std::unique_ptr<GDSubView> view;
  QStringList boxes;
  QString answer = QStringLiteral("OK");
  bool tickDontShow = false;
};

}  // namespace resizetest
