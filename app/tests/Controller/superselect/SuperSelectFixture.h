// The edit the super select tests pick from: one layer of two colours (blue left, red right),
// the tool bound to its controller; each test folder's fixture derives from it.
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QPointF>
#include <QSize>
#include <QTemporaryDir>

#include "HMSuperSelectToolCtrlr.h"
#include "LayerOpsSupport.h"
#include "PCController.h"
#include "PCStackCtrlr.h"
#include "PCStackDocCtrlr.h"
#include "QVCoreStackLayer.h"

namespace superselecttest {

class Halves : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    edit.start(QStringLiteral("Base"));
    if (HasFatalFailure()) return;
    QImage picture(60, 40, QImage::Format_RGB32);
    picture.fill(qRgb(40, 70, 150));
    for (int y = 0; y < 40; ++y)
      for (int x = 30; x < 60; ++x) picture.setPixel(x, y, qRgb(180, 40, 35));
    const QString path = dir.filePath("halves.png");
    ASSERT_TRUE(picture.save(path, "PNG"));
    ASSERT_EQ(edit.controller->insertLayerFiles(-1, {path}), 0);
    tool.setEditController(edit.controller.get());
  }
  void TearDown() override {
    tool.finish(false);
    edit.stop();
  }
  // A point of the tool's picture at a share of its width and height.
  QPointF At(double u, double v) const {
    const QSize size = edit.controller->quickMaskPictureSize();
    return QPointF(u * size.width(), v * size.height());
  }
  PCStackCtrlr* Stack() const { return edit.doc->targetLayer()->stackCtrlr(); }

  QTemporaryDir dir;
  layeropssupport::EditOverOneLayer edit;
  HMSuperSelectToolCtrlr tool;
};

}  // namespace superselecttest
