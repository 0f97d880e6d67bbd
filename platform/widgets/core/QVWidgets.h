// The widget set's small helpers: loading an image, tinting it into a pixmap, the whole
// device pixel ratio of a widget's screen, and a menu in the theme's colours.
#pragma once

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QString>

class QMenu;
class QWidget;

// The image of a file or Qt resource (":/..."); a null image when it cannot be read. Pictures
// larger than 4096 px on a side are refused: these are icons and badges.
QImage QVWidgetsLoadImage(const QString& path);
// The pixmap of a file or Qt resource, within QVWidgetsLoadImage's limits; null when it cannot
// be read. With a devicePixelRatio of 2 or more, the "name@2x.ext" beside it is taken when it
// loads, with its device pixel ratio set to 2.
QPixmap QVWidgetsLoadPixmap(const QString& path, int devicePixelRatio = 1);
// A themed icon of the image at path (and its "@2x" beside it, when there is one): in the
// normal and active modes tinted with normal, in the selected mode with selected, in the
// disabled mode with disabled (QVWidgetsGenerateColorPixmap). An invalid colour keeps the
// image's own colours in the normal and active modes, takes the normal mode's pixmap in the
// selected mode, and leaves Qt's own disabled rendering. A null icon when the image cannot be read.
QIcon QVWidgetsLoadIcon(const QString& path, const QColor& normal = QColor(), const QColor& selected = QColor(),
                        const QColor& disabled = QColor());
// A pixmap of image's shape in one colour: every pixel takes color, with the image's alpha
// times the colour's. The device pixel ratio of the image is kept. Null for a null image.
QPixmap QVWidgetsGenerateColorPixmap(const QImage& image, const QColor& color);
// The device pixel ratio of the widget's screen (of the primary screen without a widget or
// screen), cut to a whole number and at least 1.
int QVWidgetsGetDevicePixelRatio(const QWidget* widget = nullptr);
// A new menu with title and parent in the theme's colours: background, text, and the accent
// behind the highlighted entry.
QMenu* QVWidgetsCreateStyledMenu(const QString& title, QWidget* parent);
// Gives an existing menu those colours.
void QVWidgetsInitStyledMenu(QMenu* menu);
