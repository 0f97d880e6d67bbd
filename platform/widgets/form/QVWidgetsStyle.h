// The widget set's style helpers for the main window: style sheets with the theme's colours
// filled in, the application icon, and the full-screen border switch.
#pragma once

#include <QColor>
#include <QImage>
#include <QPalette>
#include <QString>

class QWidget;

// The colour of text and monochrome icons of a control that cannot be used: halfway between the
// theme's text and background colours.
QColor QVWidgetsDisabledColor();
// The theme's palette for every window the application opens (dialogs and message boxes too):
// window, base and button from the background, text from the text colour, highlight from the
// accent, and the disabled group in the disabled colour.
QPalette QVWidgetsThemePalette();
// Sets the theme's palette and the Fusion style (which draws with it) on the application.
void QVWidgetsApplyThemeToApplication();
// The text with each theme placeholder replaced by its colour as "#rrggbb":
// THEME_HEADER_BACKGROUND_COLOR, THEME_BACKGROUND_COLOR, THEME_PANEL_COLOR, THEME_TEXT_COLOR,
// THEME_ACCENT_COLOR, THEME_BORDER_COLOR, THEME_POPUP_BACKGROUND_COLOR (lighter than the
// background), THEME_DISABLED_TEXT_COLOR (QVWidgetsDisabledColor).
QString QVWidgetsReplaceThemedProperties(const QString& text);
// The style sheet in a file or Qt resource, themed as above; empty when it cannot be read
// (sheets larger than 1 MiB are refused).
QString QVWidgetsGetThemedStyleSheet(const QString& path);
// The application's icon drawn at size × size logical pixels for a device pixel ratio (at least
// 1, at most 8); the image carries the ratio.
QImage QVWidgetsGetAppIconAsImage(int size, int ratio);
// Whether a full-screen window keeps its border; windows here keep theirs always (no effect).
void QVWidgetsSetHasBorderInFullScreen(QWidget* window, bool hasBorder);
