// Browse utilities of the colour labels and like flags the grid cells show: the cell flag of a
// catalogue flag, the labels' shortcuts, icons and colours, and the vocabulary of the label popup.
#include <CoreFoundation/CoreFoundation.h>

#include <QGuiApplication>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QPixmap>

#include <algorithm>

#include "BRUtils.h"
#include "QVKeySequence.h"
#include "QVMetaData.h"
#include "QVQtBrowseUtils.h"
#include "QVQtCF.h"

// Translates the catalogue's flags, label names and numbers into what a grid cell shows. The flag
// conversions know only 4 (like) and 2 (dislike) and turn other values into none, so those two
// survive a round trip and a 1 comes back as 0. Label colours come from one mutex-guarded,
// process-wide cache, which the icons and the popup's vocabulary both go through; its grey for
// unknown names is also what tells the icon maker to give no icon.
BrowserItemUserFlag BRUtils::convertUserFlag(int metadataFlag) {
  if (metadataFlag == 4) return kBrowserItemUserFlagLike;
  if (metadataFlag == 2) return kBrowserItemUserFlagReject;
  return kBrowserItemUserFlagNone;
}

int BRUtils::convertUserFlag(BrowserItemUserFlag flag) {
  if (flag == kBrowserItemUserFlagLike) return 4;
  if (flag == kBrowserItemUserFlagReject) return 2;
  return 0;
}

BrowserItemUserFlag BRUtils::metadataUserFlagToWidgetFlag(int metadataFlag) {
  switch (metadataFlag) {
    case 2:
      return kBrowserItemUserFlagReject;
    case 4:
      return kBrowserItemUserFlagLike;
    default:
      return kBrowserItemUserFlagNone;
  }
}

// Names are matched exactly, case included, so "red" has no shortcut.
QKeySequence BRUtils::colorShortcut(const QString& label) {
  if (label == QLatin1String("Red")) return QVKeySequence::kRed();
  if (label == QLatin1String("Yellow")) return QVKeySequence::kYellow();
  if (label == QLatin1String("Green")) return QVKeySequence::kGreen();
  if (label == QLatin1String("Blue")) return QVKeySequence::kBlue();
  if (label == QLatin1String("Purple")) return QVKeySequence::kPurple();
  return QKeySequence();
}

QColor BRUtils::getMetadataColorFromLabel(const QString& label) {
  static QMutex lock;
  static QHash<QString, QColor> cache;
  // Held through the conversion too, so two threads asking for the same new label convert it once.
  QMutexLocker hold(&lock);
  const auto it = cache.constFind(label);
  if (it != cache.constEnd()) return it.value();
  QColor color(140, 140, 140);
  if (CFStringRef name = QVQtCF::createString(label)) {
    QVMetaDataColor found{};
    if (QVMetaDataGetColorFromString(name, &found))
      color = QColor(int(found.red), int(found.green), int(found.blue), int(found.alpha));
    CFRelease(name);
  }
  // The grey of an unknown name is cached as well, so that name isn't converted again.
  cache.insert(label, color);
  return color;
}

QIcon BRUtils::makeMetadataColorLabelIcon(const QString& label) {
  static const QColor kGrey(140, 140, 140);
  const QColor color = getMetadataColorFromLabel(label);
  // Grey stands for "no colour" here, so a label whose real colour is this same opaque grey gets
  // no icon either.
  if (!color.isValid() || color == kGrey) return QIcon();
  const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
  const int side = std::max(1, int(32 / std::max(ratio, 1.0)));
  QPixmap square(side, side);
  square.fill(color);
  return QIcon(square);
}

BrowserItem::LabelVocabulary BRUtils::makeLabelPopupCallback() {
  return [](QList<std::pair<QString, QString>>& colors, QList<QKeySequence>& shortcuts, QList<QIcon>& icons,
            QMap<QString, QColor>& colorMap) {
    // The three lists are filled in the same order, so index i means the same label in each.
    // colorMap is only added to: entries the caller already had under other names stay.
    colors = QVQtBrowseUtils::supportedColorList();
    shortcuts.clear();
    icons.clear();
    for (const auto& pair : std::as_const(colors)) {
      shortcuts.append(colorShortcut(pair.first));
      icons.append(makeMetadataColorLabelIcon(pair.first));
      colorMap.insert(pair.first, getMetadataColorFromLabel(pair.first));
    }
  };
}

QString BRUtils::labelNameFromNumber(int32_t label) {
  static const char* const kNames[] = {"", "Red", "Yellow", "Green", "Blue", "Purple"};
  // The range is checked before the table is read; 3 gives "Green".
  return label >= 0 && label <= 5 ? QString::fromLatin1(kNames[label]) : QString();
}

QString BRUtils::formatVideoDuration(int64_t ms) {
  // Negative lengths count as 0 and part seconds are dropped: 3,725,999 ms is 3725 s, so h = 1, m
  // = 62 % 60 = 2, s = 5, shown as "1:02:05".
  const int64_t seconds = std::max<int64_t>(0, ms) / 1000;
  const int64_t h = seconds / 3600, m = seconds / 60 % 60, s = seconds % 60;
  if (h > 0) return QString::asprintf("%lld:%02lld:%02lld", (long long)h, (long long)m, (long long)s);
  return QString::asprintf("%lld:%02lld", (long long)m, (long long)s);
}
