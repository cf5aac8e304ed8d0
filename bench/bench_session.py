"""What the benchmarks that run the program itself share: a private D-Bus session with an
unlocked keyring (the program keeps its store key there), an X display (a virtual one when
there is none), the loopback backend and an assets folder whose env.prod points at it."""
import os
import socket
import subprocess
import sys
import tempfile
import time


def enter_session():
    """Re-runs the calling script inside dbus-run-session with an unlocked keyring and a
    throw-away HOME; returns at once when already inside."""
    if os.environ.get("PELORIN_BENCH_SESSION"):
        return
    script = ('export XDG_RUNTIME_DIR=$(mktemp -d); chmod 700 "$XDG_RUNTIME_DIR"; '
              'eval "$(printf "pw\\n" | gnome-keyring-daemon --unlock --components=secrets)" '
              '>/dev/null; exec "$@"')
    os.environ["PELORIN_BENCH_SESSION"] = "1"
    os.environ["HOME"] = tempfile.mkdtemp(prefix="pelorin-bench-")
    os.execvp("dbus-run-session", ["dbus-run-session", "--", "bash", "-c", script, "bash",
                                   sys.executable, *sys.argv])


def open_display():
    """The Xvfb started when DISPLAY is unset (DISPLAY then names it), or None. It is kept from
    resetting when its last client goes, which would make every start pay for a new keymap."""
    os.environ.pop("QT_QPA_PLATFORM", None)
    if os.environ.get("DISPLAY"):
        return None
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1600x1000x24", "-nolisten", "tcp",
         "-noreset"],
        pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as number:
        os.environ["DISPLAY"] = ":" + number.readline().strip()
    return server


def start_backend(bin_dir, work):
    """The loopback backend on a free port and an assets folder under work pointing at it:
    (server process, assets folder)."""
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        port = probe.getsockname()[1]
    server = subprocess.Popen([os.path.join(bin_dir, "pelorin-devserver"), "--port", str(port)],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    for _ in range(100):
        try:
            socket.create_connection(("127.0.0.1", port), timeout=0.1).close()
            break
        except OSError:
            time.sleep(0.05)
    assets = os.path.join(work, "assets")
    os.makedirs(assets)
    source_assets = os.path.abspath(os.path.join(bin_dir, "assets"))
    for entry in os.listdir(source_assets):
        if entry != "env.prod":
            os.symlink(os.path.join(source_assets, entry), os.path.join(assets, entry))
    with open(os.path.join(assets, "env.prod"), "w") as env_file:
        env_file.write(f"BASE_URL=http://127.0.0.1:{port}\nWEBSOCKET_URL=ws://127.0.0.1:{port}/ws\n")
    return server, assets


def sign_in(bin_dir, home, assets):
    """Signs the demo account in with a data folder of home, so that the program's next start
    there is a signed-in one (the first start also makes the store key and the boxes)."""
    env = dict(os.environ, HOME=home, PELORIN_ASSETS_DIR=assets,
               STARTUP_SIGN_IN="demo@pelorin.app Demo-Pass-2026")
    subprocess.run([os.path.join(bin_dir, "startup_bench_pelorin")], env=env,
                   capture_output=True, timeout=60, check=True)


def stop(*processes):
    for process in processes:
        if process:
            process.terminate()
            process.wait()
