"""The launcher's typical run in a Wayland session (weston with XWayland)."""

from launcher_typical_run import typical_run
from wayland import run_in_weston

if __name__ == "__main__":
    run_in_weston(typical_run)
