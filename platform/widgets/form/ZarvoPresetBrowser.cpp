// The widget set's preset browser skeleton.
#include "ZarvoPresetBrowser.h"

ZarvoPresetBrowser::ZarvoPresetBrowser(QWidget* parent, int flags) : QWidget(parent), fFlags(flags) {}

ZarvoPresetBrowser::~ZarvoPresetBrowser() = default;
