#pragma once
// The one profile of the program's pages: cookies, site storage and the cache kept on
// disk from one run to the next, in the user's XDG data and cache folders.
class QWebEngineProfile;

namespace webview {

class Services;

QWebEngineProfile *pageProfile(Services *services);

} // namespace webview
