"""Sound for a user whose session has no runtime folder (after `su -`, ssh without a login session), where the
system's ALSA sends its default device to PulseAudio (as Debian's configuration does once PulseAudio is
installed; here a configuration of the test's own): the tutorial sounds its title alarm and ends, and leaves
nothing in the home folder or the temporary folder (a sound client's runtime link and folder). And where the
user names a sound driver whose library cannot start (PipeWire's without its configuration), stderr stays
empty: the library's own lines too."""
import os
import subprocess
import sys
import tempfile

from e2e_support import check, need, wait_for
from window_support import XServer, ended, find_window, key

need("Xvfb", "xdotool")
PROGRAM = sys.argv[1]
PULSE_PLUGIN = "/usr/lib/x86_64-linux-gnu/alsa-lib/libasound_module_pcm_pulse.so"
ALSA_TO_PULSE = """</usr/share/alsa/alsa.conf>
pcm.!default { type pulse }
ctl.!default { type pulse }
"""


def left_in(folder):
    return sorted(os.path.relpath(os.path.join(top, name), folder)
                  for top, folders, files in os.walk(folder) for name in folders + files)


def tutorial_run(x, env):
    """The tutorial until its title alarm has sounded, then F10; its stderr."""
    program = subprocess.Popen([PROGRAM], env=env, stderr=subprocess.PIPE)
    try:
        window = find_window(x, timeout=15)
        # The title alarm has the host load ALSA's library to open the sound device (in the thread that takes
        # F10 next), and with it SDL's audio.
        wait_for("the sound device to be opened", lambda: "libasound" in open("/proc/%d/maps" % program.pid).read(),
                 timeout=5, step=0.05)
        key(x, window, "F10")
        return ended(program, "the tutorial")
    finally:
        if program.poll() is None:
            program.kill()


def pipewire_quiet(x):
    if not os.path.exists("/usr/lib/x86_64-linux-gnu/libpipewire-0.3.so.0"):
        print("PipeWire's library not checked: not installed")
        return
    stderr = tutorial_run(x, dict(x.env, SDL_AUDIODRIVER="pipewire"))
    check(not stderr, "SDL_AUDIODRIVER=pipewire: stderr %r" % stderr)


def main():
    if not os.path.exists(PULSE_PLUGIN):
        print("skipped: no ALSA PulseAudio plugin")
        sys.exit(77)
    with tempfile.TemporaryDirectory() as work, XServer() as x:
        home, tmp = os.path.join(work, "home"), os.path.join(work, "tmp")
        os.mkdir(home)
        os.mkdir(tmp)
        alsa_conf = os.path.join(work, "asound.conf")
        with open(alsa_conf, "w") as f:
            f.write(ALSA_TO_PULSE)
        env = dict(x.env, HOME=home, TMPDIR=tmp, ALSA_CONFIG_PATH=alsa_conf)
        for name in ("SDL_AUDIODRIVER", "XDG_RUNTIME_DIR", "PULSE_SERVER", "PULSE_RUNTIME_PATH", "AUDIODEV"):
            env.pop(name, None)
        tutorial_run(x, env)
        check(not left_in(home), "left in the home folder: %s" % left_in(home))
        check(not left_in(tmp), "left in the temporary folder: %s" % left_in(tmp))
        pipewire_quiet(x)
    print("window sound files end-to-end: all passed")


main()
