// The widget set's small helpers: loading an image, tinting it into a pixmap, the whole
// device pixel ratio of a widget's screen, and a menu in the theme's colours.
#pragma once

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QString>

class QMenu;
class QWidget;

// The image of a file or Qt resource (":/..."); a null image when it cannot be read. Pictures
// larger than 4096 px on a side are refused: these are icons and badges.
QImage QVWidgetsLoadImage(const QString& path);
// A pixmap of image's shape in one colour: every pixel takes color, with the image's alpha
// times the colour's. The device pixel ratio of the image is kept. Null for a null image.
QPixmap QVWidgetsGenerateColorPixmap(const QImage& image, const QColor& color);
// The device pixel ratio of the widget's screen (of the primary screen without a widget or
// screen), cut to a whole number and at least 1.
int QVWidgetsGetDevicePixelRatio(const QWidget* widget = nullptr);
// A new menu with title and parent in the theme's colours: background, text, and the accent
// behind the highlighted entry.
QMenu* QVWidgetsCreateStyledMenu(const QString& title, QWidget* parent);
