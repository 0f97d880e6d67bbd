// The widget set's style helpers.
#include "QVWidgetsStyle.h"

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QStyleFactory>

#include "QVTheme.h"

namespace {

// Turns three theme colours (background, text and accent) into a widget palette, style sheet
// colours and a drawn icon. The disabled colour is mixed in one place and used by both the
// palette's disabled group and the sheets, so the two agree. Most other shades come from lighter()
// and darker() on the background. Nothing is kept between calls: each asks QVTheme again, so a
// palette, sheet or icon already handed out doesn't follow a later change of theme.
constexpr qint64 kMaxStyleSheetBytes = 1024 * 1024;

QString StyleHexColor(const QColor& color) { return color.name(QColor::HexRgb); }

}  // namespace

QColor QVWidgetsDisabledColor() {
  // Halfway from the text to the background: readable, and plainly not live beside the text.
  const QColor text = QVTheme::color(QVTheme::TEXT_COLOR);
  const QColor background = QVTheme::color(QVTheme::BACKGROUND_COLOR);
  // Each channel is averaged in whole numbers: text 220 over background 41 gives 261 / 2 = 130.
  // Alpha isn't carried over, so the result is opaque.
  return QColor((text.red() + background.red()) / 2, (text.green() + background.green()) / 2,
                (text.blue() + background.blue()) / 2);
}

QPalette QVWidgetsThemePalette() {
  const QColor background = QVTheme::color(QVTheme::BACKGROUND_COLOR);
  const QColor text = QVTheme::color(QVTheme::TEXT_COLOR);
  const QColor accent = QVTheme::color(QVTheme::ACCENT_COLOR);
  const QColor disabled = QVWidgetsDisabledColor();
  QPalette palette;
  for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    const bool off = group == QPalette::Disabled;
    palette.setColor(group, QPalette::Window, background);
    // The factors are percentages of the colour's HSV value: for a grey of 50, darker(130) gives
    // about 38 and lighter(110) gives 55. A pure black background stays black under lighter(), so
    // these shades would then coincide.
    palette.setColor(group, QPalette::Base, background.darker(130));
    palette.setColor(group, QPalette::AlternateBase, background.lighter(110));
    palette.setColor(group, QPalette::Button, background.lighter(115));
    palette.setColor(group, QPalette::ToolTipBase, background.lighter(130));
    palette.setColor(group, QPalette::Highlight, off ? background.lighter(130) : accent);
    palette.setColor(group, QPalette::HighlightedText, off ? disabled : QColor(Qt::white));
    // Placeholder text takes the disabled colour in all three groups, which sets it apart from
    // typed text even in a live field.
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText,
                                           QPalette::ToolTipText, QPalette::PlaceholderText})
      palette.setColor(group, role, off || role == QPalette::PlaceholderText ? disabled : text);
    palette.setColor(group, QPalette::BrightText, Qt::white);
    palette.setColor(group, QPalette::Light, background.lighter(150));
    palette.setColor(group, QPalette::Midlight, background.lighter(125));
    palette.setColor(group, QPalette::Mid, background.darker(120));
    palette.setColor(group, QPalette::Dark, background.darker(160));
    palette.setColor(group, QPalette::Shadow, background.darker(250));
    palette.setColor(group, QPalette::Link, accent.lighter(130));
    palette.setColor(group, QPalette::LinkVisited, accent);
  }
  return palette;
}

void QVWidgetsApplyThemeToApplication() {
  // The cast fails both with no application object and with one that isn't a widget application;
  // neither can take a widget style.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  // QApplication takes ownership of the style. If Fusion can't be created, the current style stays
  // and still gets the palette. The palette is set second because a change of style may reset it.
  if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) QApplication::setStyle(fusion);
  QApplication::setPalette(QVWidgetsThemePalette());
}

QString QVWidgetsReplaceThemedProperties(const QString& text) {
  const QColor background = QVTheme::color(QVTheme::BACKGROUND_COLOR);
  QString result = text;
  // Matching is plain and case-sensitive, with no word boundaries: THEME_TEXT_COLOR_X would become
  // a colour followed by _X. The inserted "#rrggbb" values can't match a later placeholder.
  result.replace(QLatin1String("THEME_DISABLED_TEXT_COLOR"), StyleHexColor(QVWidgetsDisabledColor()));
  // Longer names first: THEME_HEADER_BACKGROUND_COLOR holds THEME_BACKGROUND_COLOR's tail.
  result.replace(QLatin1String("THEME_HEADER_BACKGROUND_COLOR"), StyleHexColor(background.darker(130)));
  result.replace(QLatin1String("THEME_POPUP_BACKGROUND_COLOR"), StyleHexColor(background.lighter(135)));
  result.replace(QLatin1String("THEME_BACKGROUND_COLOR"), StyleHexColor(background));
  result.replace(QLatin1String("THEME_PANEL_COLOR"), StyleHexColor(background.lighter(115)));
  result.replace(QLatin1String("THEME_BORDER_COLOR"), StyleHexColor(background.darker(160)));
  result.replace(QLatin1String("THEME_TEXT_COLOR"), StyleHexColor(QVTheme::color(QVTheme::TEXT_COLOR)));
  result.replace(QLatin1String("THEME_ACCENT_COLOR"), StyleHexColor(QVTheme::color(QVTheme::ACCENT_COLOR)));
  return result;
}

QString QVWidgetsGetThemedStyleSheet(const QString& path) {
  QFile file(path);
  // A file of exactly 1048576 bytes still passes. Callers get the same empty string for a refused,
  // an unreadable and an empty sheet.
  if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxStyleSheetBytes) return QString();
  // The read has the limit too, so a file that grows after the size check can't bring in more.
  return QVWidgetsReplaceThemedProperties(QString::fromUtf8(file.read(kMaxStyleSheetBytes)));
}

QImage QVWidgetsGetAppIconAsImage(int size, int ratio) {
  // The two bounds cap the image at 8192 × 8192 pixels, which at 4 bytes each is 256 MiB.
  size = qBound(1, size, 1024);
  ratio = qBound(1, ratio, 8);
  QImage image(size * ratio, size * ratio, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds undefined pixels, and the rounded corners are never painted over.
  image.fill(Qt::transparent);
  {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Drawing is in logical units: size 32 at ratio 2 is a 64-pixel image painted at scale 2. The
    // image gets its own ratio only after the painter has ended; set earlier, it would scale the
    // drawing a second time.
    painter.scale(ratio, ratio);
    const QRectF box(0.5, 0.5, size - 1.0, size - 1.0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QVTheme::color(QVTheme::ACCENT_COLOR));
    painter.drawRoundedRect(box, size * 0.22, size * 0.22);
    // A lens: a ring with an off-centre highlight.
    painter.setBrush(Qt::NoBrush);
    // Below size 12 the 9 % ring would be thinner than one unit, so it is held at 1.
    painter.setPen(QPen(Qt::white, qMax(1.0, size * 0.09)));
    painter.drawEllipse(box.center(), size * 0.27, size * 0.27);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 200));
    painter.drawEllipse(box.center() + QPointF(-size * 0.08, -size * 0.08), size * 0.07, size * 0.07);
  }
  image.setDevicePixelRatio(ratio);
  return image;
}

void QVWidgetsSetHasBorderInFullScreen(QWidget* window, bool hasBorder) {
  (void)window;
  (void)hasBorder;
}
