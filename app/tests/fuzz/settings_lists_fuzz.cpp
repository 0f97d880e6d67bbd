// Fuzzes the stored forms the settings read back: catalogue-key lists, bookmark bytes,
// bookmark lists, the edit options record and the saved debug configuration values. The
// first byte picks the reader, the rest is its input.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdint>
#include <cstdlib>

#include "HMDocEditOptions.h"
#include "HMFileListPersister.h"
#include "HMSettings.h"
#include "QVBookmark.h"
#include "QVConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static bool prepared = [] {
    QString home = QDir::tempPath() + "/zelk-fuzz-settings";
    QDir().mkpath(home);
    setenv("ZELK_HOME", home.toUtf8().constData(), 1);
    return true;
  }();
  (void)prepared;
  QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
  switch (data[0] % 5) {
    case 0: {
      QList<QVExploreKey> keys = HMSettings::bytesToKeyList(bytes);
      for (const QVExploreKey& key : keys)
        if (!key.isValid()) std::abort();
      break;
    }
    case 1: {
      QVBookmark* bookmark = new QVBookmark();
      if (bookmark->load(bytes) == 0 && !bookmark->path().startsWith('/')) std::abort();
      bookmark->release();
      break;
    }
    case 2: {
      HMFileListPersister list;
      list.setFileLimit(10);
      list.load(bytes);
      if (list.count() > 10) std::abort();
      break;
    }
    case 3: {
      HMDocEditOptions options;
      options.load(bytes);
      break;
    }
    case 4: {
      QVConfig config;
      config.initialize("Zelk Fuzz");
      QFile file(config.valuesPath());
      QDir().mkpath(QFileInfo(file).path());
      if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        file.write(bytes);
        file.close();
      }
      config.initialize("Zelk Fuzz");
      break;
    }
  }
  return 0;
}
