// A launch abandoned before a window exists says why: one line on standard error naming the step,
// its code and the folder the start-up could not write, and, when a display exists, a message box.
#pragma once

#include <QString>

namespace HMLaunchFailure {

// The first folder the start-up must make or write that cannot be: the config, data and shared
// data homes, the runtime and the temporary folder. A folder that is missing and cannot be made
// is named by its nearest existing ancestor, the one that refuses it. Empty when all are writable.
QString unwritableFolder();

// "<product> cannot start: <step> failed with code <code>; <folder> is not writable" (without the
// part after ";" when folder is empty).
QString line(const QString& productName, const QString& step, int code, const QString& folder);
// The box's text: "<product> cannot start: <folder> is not writable", or without a folder
// "<product> cannot start: <step> failed with code <code>".
QString boxText(const QString& productName, const QString& step, int code, const QString& folder);

// Whether a box would reach anybody: a display server is named and Qt is not told to draw
// offscreen or nowhere (platforms "offscreen", "minimal"), or a test's responder answers boxes.
bool boxCanBeSeen();

// Writes the line to standard error and the log; then, when a box can be seen, shows the
// box (titled with the product name): always when a folder is not writable, otherwise only when
// stepShowsNothing (a step that explained its failure in a box of its own gets no second one).
// Without an application object one is made for the box from argc and argv.
void report(const QString& step, int code, bool stepShowsNothing, int argc, char** argv);

}  // namespace HMLaunchFailure
