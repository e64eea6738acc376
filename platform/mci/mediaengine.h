#pragma once
// The media engine: libmpv, reached through a module of its own (tavolin_mediaengine)
// that is loaded on a worker thread once the program's first window has been painted.
// libmpv brings some two hundred shared libraries with it; a player that linked it
// directly would load them all before its first window could appear. The worker loads
// them one by one before the module, from the list the build writes beside it
// (shell::preloadLibraries), which takes a third less time than the module's own load.
//
// The module hands out a table of the libmpv functions the players use. Everything the
// players do with libmpv goes through media::mpv(), which waits for the module when it
// is still loading.
#include <functional>
#include <mpv/client.h>
#include <mpv/render.h>

class QObject;
class QString;

namespace media {

struct MpvApi {
    // Makes a core. Sets LC_NUMERIC to "C" first: libmpv parses numbers the C way and
    // refuses to start under a locale with another decimal separator (de_DE and the
    // like), which Qt has applied by then. Qt formats and reads numbers itself, so
    // nothing else in the program changes.
    decltype(&mpv_create) create;
    decltype(&mpv_initialize) initialize;
    decltype(&mpv_terminate_destroy) terminate_destroy;
    decltype(&mpv_set_option_string) set_option_string;
    decltype(&mpv_set_wakeup_callback) set_wakeup_callback;
    decltype(&mpv_wait_event) wait_event;
    decltype(&mpv_command) command;
    decltype(&mpv_observe_property) observe_property;
    decltype(&mpv_hook_add) hook_add;
    decltype(&mpv_hook_continue) hook_continue;
    decltype(&mpv_get_property) get_property;
    decltype(&mpv_get_property_string) get_property_string;
    decltype(&mpv_set_property) set_property;
    decltype(&mpv_set_property_string) set_property_string;
    decltype(&mpv_free) free;
    decltype(&mpv_error_string) error_string;
    decltype(&mpv_render_context_create) render_context_create;
    decltype(&mpv_render_context_set_update_callback) render_context_set_update_callback;
    decltype(&mpv_render_context_update) render_context_update;
    decltype(&mpv_render_context_render) render_context_render;
    decltype(&mpv_render_context_free) render_context_free;
};

// The module's one entry point.
using GetMpvApi = const MpvApi *(*)();
inline constexpr const char *GetMpvApiSymbol = "tavolin_media_engine";
inline constexpr const char *MediaEngineModule = "tavolin_mediaengine";

// Starts loading the module on a worker thread, once per program; returns at once.
// Call it on the GUI thread.
void startLoading();

// Starts loading right after the first paint of `window` (or of any widget it is
// handed), so the first window reaches the screen before the engine is looked for.
void loadAfterFirstPaint(QObject *window);

// True once the module has been loaded, or has failed to load.
bool isLoaded();

// The engine, waiting for the module if it is still loading (and starting the load if
// nobody has yet). Null when it cannot be loaded; `error` then says why.
const MpvApi *engine(QString *error = nullptr);

// The engine that engine() found; call only after it returned one.
const MpvApi &mpv();

// Runs `work` on the GUI thread once the module has been loaded or has failed to load,
// unless `context` is gone by then. Runs it at once when that has happened already.
// Starts no load of its own.
void whenLoaded(QObject *context, std::function<void()> work);

} // namespace media
