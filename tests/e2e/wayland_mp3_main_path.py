"""The MP3 player's main path in a Wayland session (weston with XWayland).

weston 10 frames the player and keeps the frame clear of its panel at the top of the
screen, so the window is not at its fixed spot in the screen's corner there; everything
else is the same path."""

from mp3_main_path import mp3_main_path
from wayland import run_in_weston


def mp3_main_path_in_weston(s):
    mp3_main_path(s, check_fixed_spot=False)


if __name__ == "__main__":
    run_in_weston(mp3_main_path_in_weston)
