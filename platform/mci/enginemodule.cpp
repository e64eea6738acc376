// The media engine module: the only part of the suite that links libmpv.
#include "mci/mediaengine.h"
#include <clocale>

namespace {

mpv_handle *createUnderTheCLocale()
{
    // The locale is set for the whole process, not only for this call, and stays "C" afterwards.
    std::setlocale(LC_NUMERIC, "C");
    return mpv_create();
}

// Aggregate initialization fills MpvApi's fields by position, so this order must match the
// struct's declaration order.
const media::MpvApi api = {
    createUnderTheCLocale,
    mpv_initialize,
    mpv_terminate_destroy,
    mpv_set_option_string,
    mpv_set_wakeup_callback,
    mpv_wait_event,
    mpv_command,
    mpv_observe_property,
    mpv_hook_add,
    mpv_hook_continue,
    mpv_get_property,
    mpv_get_property_string,
    mpv_set_property,
    mpv_set_property_string,
    mpv_free,
    mpv_error_string,
    mpv_render_context_create,
    mpv_render_context_set_update_callback,
    mpv_render_context_update,
    mpv_render_context_render,
    mpv_render_context_free,
};

} // namespace

// C linkage and default visibility keep the symbol unmangled and exported, so the loader finds it
// by GetMpvApiSymbol's name.
extern "C" __attribute__((visibility("default"))) const media::MpvApi *tavolin_media_engine()
{
    return &api;
}
