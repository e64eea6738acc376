#pragma once
// The program's message boxes, save dialog and desktop hand-offs, for the page engine.
#include "webview/pageengine.h"

class QUrl;

namespace webview {

Services *engineServices();

// Addresses that belong to another program on the desktop (mailto:): handed to it, as a
// link to one in a page is.
bool isDesktopAddress(const QUrl &url);
void openOnDesktop(const QUrl &url);

} // namespace webview
