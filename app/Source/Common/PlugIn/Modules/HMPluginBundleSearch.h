// The search of a folder for module bundles: every entry below it, links replaced by their
// targets, sub-folders searched the same way. It loads nothing; the manager decides.
#pragma once

#include <QFileInfo>
#include <QList>
#include <QString>

// How deep sub-folders are followed below the folder searched.
constexpr int kHMPluginBundleSearchMaxDepth = 16;

// Appends every folder and file found below folder (links resolved to their targets; a link
// whose target is missing is skipped; a folder already visited, by device and inode, is not
// entered again; nothing deeper than kHMPluginBundleSearchMaxDepth folders). Returns 0.
int HMPluginBundleSearch(const QString& folder, QList<QFileInfo>* found);

// The file-name pattern of module bundles, translated.
QString HMPluginBundlePattern();
