#!/usr/bin/env python3
"""The game in a window, as a player sees it: pictures a second, a tap's wait for its answer and
the processor share of the title, the map list, a still map and scrolling, at scale 3 under Xvfb.

    python3 bench/window_bench.py [--seconds S] [--check] GAME_DIR [GAME_DIR ...]

Each GAME_DIR holds a built game (build/game after make game). Several run side by side, each
on an Xvfb of its own, through the same script at the same time, so that they share the load of
the machine. window_shim.c, preloaded, notes every picture that goes to the window and every
press the game reads. --check fails (exit 1) when the first game misses what the frame loop
promises: 58 to 61 pictures a second on the animated screens, none on the still map, every tap
answered within 17 ms of being read. Needs Xvfb, xdotool and a C compiler.
"""
import argparse
import os
import random
import statistics
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SCALE = 3
TICK = os.sysconf("SC_CLK_TCK")


def free_display():
    for n in range(200 + os.getpid() % 300, 1000):
        if not os.path.exists("/tmp/.X%d-lock" % n) and not os.path.exists("/tmp/.X11-unix/X%d" % n):
            return ":%d" % n
    raise SystemExit("no free X display")


class Game:
    def __init__(self, folder, shim, work, index):
        self.folder = os.path.abspath(folder)
        self.log = os.path.join(work, "presents.%d" % index)
        self.display = free_display()
        self.xvfb = subprocess.Popen(["Xvfb", self.display, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        socket = "/tmp/.X11-unix/X" + self.display[1:]
        for _ in range(100):
            if os.path.exists(socket):
                break
            time.sleep(0.05)
        env = dict(os.environ, DISPLAY=self.display, TARNWICK_SCALE=str(SCALE), LD_PRELOAD=shim,
                   TW_PRESENT_LOG=self.log)
        env.pop("TARNWICK_HEADLESS", None)
        self.game = subprocess.Popen(["./tarnwick"], cwd=self.folder, env=env, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
        self.window = self.xdotool("search", "--sync", "--onlyvisible", "--name", "Tarnwick").split()[0]
        self.results = []
        self.taps = []

    def xdotool(self, *args):
        return subprocess.run(["xdotool"] + list(args), env=dict(os.environ, DISPLAY=self.display),
                              capture_output=True, text=True, timeout=20).stdout

    def tap(self, x, y):
        """A tap at back-buffer pixel (x, y); the time it was sent."""
        self.xdotool("mousemove", "--window", self.window, str(x * SCALE + 1), str(y * SCALE + 1))
        sent = time.monotonic_ns()
        self.xdotool("click", "1")
        return sent

    def cpu(self):
        with open("/proc/%d/stat" % self.game.pid) as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / TICK  # utime + stime, seconds

    def events(self, kind, start, end):
        out = []
        with open(self.log) as f:
            for line in f:
                k, t = line.split()
                if k == kind and start <= int(t) < end:
                    out.append(int(t))
        return out

    def close(self):
        for p in (self.game, self.xvfb):
            p.terminate()
            try:
                p.wait(5)
            except subprocess.TimeoutExpired:
                p.kill()


class Run:
    def __init__(self, games, seconds):
        self.games = games
        self.seconds = seconds
        self.barrier = threading.Barrier(len(games))

    def measure(self, game, name, action=None):
        """The pictures a second and the processor share over the phase, all games at once."""
        self.barrier.wait()
        start, cpu = time.monotonic_ns(), game.cpu()
        if action:
            action()
        else:
            time.sleep(self.seconds)
        end, used = time.monotonic_ns(), game.cpu() - cpu
        span = (end - start) / 1e9
        presents = len(game.events("p", start, end))
        game.results.append((name, presents / span, 100.0 * used / span))

    def script(self, game):
        time.sleep(3)  # the title comes up
        self.measure(game, "title")
        game.tap(160, 99)  # New Game
        time.sleep(1.5)
        self.measure(game, "map list")

        def taps():
            # Taps on two rows of the list in turn, at no particular moment of a frame.
            for i in range(24):
                time.sleep(random.uniform(0.15, 0.3))
                sent = game.tap(140, 38 if i % 2 else 54)
                game.taps.append(sent)
            time.sleep(0.3)
        self.measure(game, "map list, tapping", taps)
        game.tap(140, 38)  # Twin Fords
        time.sleep(0.3)
        game.tap(130, 201)  # OK
        time.sleep(1)
        game.tap(130, 201)  # the player setup's OK
        time.sleep(7)  # the map comes up and its date fades away
        self.measure(game, "map, still")

        def scroll():
            end = time.monotonic() + self.seconds
            keys = ["Right", "Down", "Left", "Up"]
            i = 0
            while time.monotonic() < end:
                game.xdotool("keydown", "--window", game.window, keys[i % 4])
                time.sleep(min(1.0, max(0.0, end - time.monotonic())))
                game.xdotool("keyup", "--window", game.window, keys[i % 4])
                i += 1
        self.measure(game, "map, scrolling", scroll)

    def latencies(self, game):
        """For every tap: from its sending to its reading, and from its reading to the first
        picture after it, in milliseconds."""
        reads = game.events("t", 0, 1 << 62)
        presents = game.events("p", 0, 1 << 62)
        out = []
        for sent in game.taps:
            read = next((r for r in reads if r >= sent), None)
            if read is None:
                continue
            shown = next((p for p in presents if p > read), None)
            if shown is not None:
                out.append(((read - sent) / 1e6, (shown - read) / 1e6, (shown - sent) / 1e6))
        return out


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("games", nargs="+", help="folders of built games (build/game)")
    parser.add_argument("--seconds", type=float, default=20, help="length of each measured phase")
    parser.add_argument("--check", action="store_true", help="fail when the first game misses the targets")
    args = parser.parse_args()

    work = tempfile.mkdtemp(prefix="tw-window-bench-")
    shim = os.path.join(work, "window_shim.so")
    subprocess.run(["cc", "-shared", "-fPIC", "-O2", "-o", shim, os.path.join(HERE, "window_shim.c"), "-ldl"],
                   check=True)
    games = []
    try:
        for i, folder in enumerate(args.games):
            games.append(Game(folder, shim, work, i))
        run = Run(games, args.seconds)
        threads = [threading.Thread(target=run.script, args=(g,)) for g in games]
        for t in threads:
            t.start()
        for t in threads:
            t.join()
        failures = []
        for n, game in enumerate(games):
            print("%s" % game.folder)
            for name, rate, share in game.results:
                print("  %-18s %5.1f pictures/s  %4.1f %% of a core" % (name, rate, share))
                if n == 0 and name in ("title", "map list", "map, scrolling") and not 58 <= rate <= 61:
                    failures.append("%s: %.1f pictures a second" % (name, rate))
                if n == 0 and name == "map, still" and rate != 0:
                    failures.append("the still map presents %.1f pictures a second" % rate)
            waits = run.latencies(game)
            if waits:
                queued = [w[0] for w in waits]
                answered = [w[1] for w in waits]
                whole = [w[2] for w in waits]
                print("  taps: %d; sent to read %.1f ms median, %.1f max; read to the next picture %.1f ms "
                      "median, %.1f max (%d over 17 ms); sent to that picture %.1f ms median, %.1f max" %
                      (len(waits), statistics.median(queued), max(queued), statistics.median(answered),
                       max(answered), sum(1 for a in answered if a > 17), statistics.median(whole), max(whole)))
                if n == 0 and max(answered) > 17:
                    failures.append("a tap waited %.1f ms for the next picture" % max(answered))
            elif n == 0:
                failures.append("no tap was read")
        if args.check and failures:
            print("missed: " + "; ".join(failures))
            return 1
        return 0
    finally:
        for g in games:
            g.close()


if __name__ == "__main__":
    sys.exit(main())
