// File-open events reaching the application object: a burst becomes one list, in order.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileOpenEvent>
#include <QUrl>

#include "LaunchTestSupport.h"
#include "ZarvoApplication.h"

using launchtest::Argv;

namespace {

class FileOpenEvents : public launchtest::LaunchTest {};

// Each burst of posted events is one announcement with its files in order; a file-open event
// with no file adds nothing; a burst posted while the previous flush waits joins that flush.
TEST_F(FileOpenEvents, BurstsAreGatheredInOrder) {
  Argv args({"./Vintrel"});
  ZarvoApplication app(args.argc, args.argv());
  QList<QStringList> announced;
  QObject::connect(&app, &ZarvoApplication::fileOpen, [&](const QStringList& files) { announced.append(files); });

  for (const char* file : {"/photos/a.jpg", "/photos/b.jpg", "/photos/c.jpg"})
    QCoreApplication::postEvent(&app, new QFileOpenEvent(QString::fromUtf8(file)));
  QCoreApplication::postEvent(&app, new QFileOpenEvent(QUrl()));
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  ASSERT_EQ(announced.size(), 1);
  EXPECT_EQ(announced[0], QStringList({"/photos/a.jpg", "/photos/b.jpg", "/photos/c.jpg"}));

  QCoreApplication::postEvent(&app, new QFileOpenEvent(QStringLiteral("/photos/d.tif")));
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  ASSERT_EQ(announced.size(), 2);
  EXPECT_EQ(announced[1], QStringList({"/photos/d.tif"}));

  // Sent directly (not posted) the events still wait for the flush.
  QFileOpenEvent direct(QStringLiteral("/photos/e.png"));
  QCoreApplication::sendEvent(&app, &direct);
  EXPECT_EQ(announced.size(), 2);
  QCoreApplication::processEvents();
  ASSERT_EQ(announced.size(), 3);
  EXPECT_EQ(announced[2], QStringList({"/photos/e.png"}));
}

}  // namespace
