// What the self-tests share: a photo of the catalogue developed with its current settings as the
// export develops it, its pixels as interleaved 8-bit RGB, and the choice of their folders.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

#include "QVDoc.h"
#include "QVExploreKey.h"
#include "QVImage.h"
#include "QVProgress.h"

class QWidget;

namespace HMSelfTestRender {

// The photo developed whole at 8 bits a channel in sRGB (one reference in outImage, which the
// caller releases); the depth of its file when known. 0; 1002 without an image; the load's or
// the render's code (1007 when cancelled through the progress).
int render(const QVExploreKey& key, QVProgressRef progress, QVImageRef* outImage, int32_t* outFileDepth = nullptr);

// The image's first three channels as interleaved 8-bit RGB (a grey image's one channel three
// times), of width x height: the image's own pixels at its size, else averaged over the area
// each target pixel covers. Empty for an image that cannot be read (not 8 or 16 bits).
std::vector<uint8_t> rgb(QVImageRef image, int32_t width, int32_t height);

// Two pictures compared at width x height (each resampled there as rgb() does): the first's
// brightness over the second's in levels and the colours' PSNR in dB. False when either cannot be read.
bool compare(QVImageRef first, QVImageRef second, int32_t width, int32_t height, float* outExposure,
             float* outColour);

// The file's own largest preview as its readers find it (the embedded one of a raw, whatever its
// size), the picture a render is compared with: one reference on the document, or null.
QVDocRef readOwnPreview(const QString& path);

// The progress window's line under its title (the progress object's title and its stage's name).
void showProgressLine(QVProgressRef progress, const QString& text);

// The folder chooser of the self-tests' dialogs (a folder's path, or empty when cancelled); tests
// set one that answers without a window (nullptr: the system's chooser again).
using FolderChooser = std::function<QString(QWidget* parent, const QString& caption)>;
void setFolderChooserForTesting(FolderChooser chooser);
QString chooseFolder(QWidget* parent, const QString& caption);
// A folder chosen for results: asked again after the warning while the one chosen cannot be
// written; empty when cancelled.
QString chooseResultsFolder(QWidget* parent, const QString& caption);

}  // namespace HMSelfTestRender
