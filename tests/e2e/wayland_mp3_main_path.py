"""The MP3 player's main path in a Wayland session (weston with XWayland).

weston 10 places the player where it places any new window, not at its fixed spot in the
screen's corner; and once the player's error box is gone it leaves the player drawn as an
inactive window, whose buttons look different from the ones seen before the box. Everything
else is the same path: open, the song chosen in the dialog and playing, pause and play,
back, close, the refused file's message, and Exit."""

from mp3_main_path import mp3_main_path
from wayland import run_in_weston


def mp3_main_path_in_weston(s):
    mp3_main_path(s, fixed_spot=False, faces_after_message=False)


if __name__ == "__main__":
    run_in_weston(mp3_main_path_in_weston)
