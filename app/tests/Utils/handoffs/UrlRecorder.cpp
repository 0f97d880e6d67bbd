// The recording URL handler.
#include "UrlRecorder.h"

void UrlRecorder::open(const QUrl& url) { urls << url; }
