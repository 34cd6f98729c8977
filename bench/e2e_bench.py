#!/usr/bin/env python3
"""End-to-end figures of the unattended run, each beside a peer measured in
the same run on the same Xvfb.

  sizes    the files of tunzo and tunzo-check without debug data and
           stripped, beside their budgets (and the --before build's)
  floor    one unattended run (all delays 0, two launches of `true`, four
           moves and clicks) against bench/e2e/minimal_run, the least an
           Xlib + XTest program does for the same work: medians and their
           ratio (the programs take turns, run after run)
  trace    the floor's run with TUNZO_TRACE appending to a file beside the
           same run without it: medians and their ratio (turns as above)
  shots    the speed figure's run with TUNZO_SHOTS beside it without: the
           milliseconds each click's picture costs (turns as above)
  speed    the same four moves and clicks without launches against one
           chained xdotool invocation doing them: medians and their ratio
           (the programs take turns)
  loader   the dynamic loader's work at start-up: shared objects loaded,
           relocations and the loader's own time (LD_DEBUG), the process's
           own CPU time (perf stat, where installed) and the instructions it
           executes in all (callgrind, where valgrind is installed), for
           tunzo, the minimal program and xdotool

  waits    overshoot of 1, 10, 100 and 1000 ms delays between clicks: median
           and 90th percentile, from the click recorder's timestamps (the
           time from one click's release to the next click's press, less the
           delay); the peer is the machine's own limit, bench/e2e/bare_wait
           (the same moves and clicks around a bare absolute clock_nanosleep),
           with the timer slack it was given and with the least; the --before
           build's tunzo joins them
  startup  start of the process to its first pointer move, seen as the X
           server's first motion event (bench/e2e/first_move)
  memory   peak resident memory of the unattended run, and of a run whose
           first line is 200 MB long (peer: wc -l streaming the same file),
           by /usr/bin/time
  barrier  the question a run asks before each click (can a click reach a
           program?): microseconds per check on a bare desktop (the window
           stack read) and under a full-screen override-redirect window (the
           stack read and the test grab), and on a desktop of 50 more
           top-level windows beside the stack read one window a round trip,
           by bench/e2e/barrier_check; no system bus, so no login manager is
           asked
  window   the window check's look before a click (the top-level window
           under the point, its class, title and program): microseconds per
           look over the bare root and over an application's window, by
           bench/e2e/window_lookup
  guard    the zero-delay four-click run checked against a TUNZO2.WIN that
           names the click recorder under every point, beside the same run
           with TUNZO_GUARD=0, in alternating pairs, with the spread
  check    the script checker, tunzo-check (plan as text and as JSON): time
           and peak memory on the floor's typical script beside an
           unattended run of it, and on two monstrous scripts beside the run
           and wc -l: launch lines of 8 MiB (one long argument, and four
           million short ones), and 13 integer lines of 16 MiB each (blanks,
           then the number)

--before BUILD adds the tunzo of another build (such as the commit before a
change) to the floor, speed, loader, waits and memory figures (and that
build's minimal program, where it has one, to the floor).

Results go to stdout as table rows, each with the machine's load average (1
minute) when the figure began and ended, and to
<build>/bench-results/<figure>.json.
Run through bench/run.sh, which builds the binaries first.
"""
import argparse
import json
import os
import platform
import re
import shutil
import statistics
import subprocess
import tempfile
import time
from pathlib import Path

# The hidden window's client origin with no window manager, and the points
# of the benchmark script, in client pixels.
ORIGIN = (434, 165)
POINTS = [(10, 20), (-5, 16), (300, 400), (100, 100)]


def screen_points():
    return [(ORIGIN[0] + x, ORIGIN[1] + y) for x, y in POINTS]


def script_text(delay_ms, launch="", first_line=None):
    """The 17 lines: delay_ms before clicks 2, 3 and 4, no other waits."""
    (x1, y1), (x2, y2), (x3, y3), (x4, y4) = POINTS
    d = str(delay_ms)
    lines = [first_line or "0", "title", launch, "0", x1, y1, d, x2, y2, d, launch, "0", x3, y3, d, x4, y4]
    return "".join(f"{line}\r\n" for line in lines)


def xdotool_clicks(sleep_ms=None, own_delay=False):
    """One chained xdotool invocation: the same four moves and clicks.

    xdotool sleeps 100 ms after every click unless told --delay 0; the fair
    peer of a script whose delays are 0 does not (own_delay keeps it)."""
    command = ["xdotool"]
    for i, (x, y) in enumerate(screen_points()):
        if i > 0 and sleep_ms is not None:
            command += ["sleep", f"{sleep_ms / 1000:g}"]
        command += ["mousemove", str(x), str(y), "click"] + ([] if own_delay else ["--delay", "0"]) + ["1"]
    return command


def percentile(values, fraction):
    ordered = sorted(values)
    rank = fraction * (len(ordered) - 1)
    low = int(rank)
    high = min(low + 1, len(ordered) - 1)
    return ordered[low] + (ordered[high] - ordered[low]) * (rank - low)


class Xvfb:
    """A private X server on the first free display, for one benchmark."""

    def __enter__(self):
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as display_number:
            self.display = ":" + display_number.readline().strip()
        os.environ["DISPLAY"] = self.display
        return self

    def __exit__(self, *exc):
        self.process.terminate()
        self.process.wait()


class Bench:
    def __init__(self, build, before=None):
        self.build = Path(build).resolve()
        self.tunzo = self.build / "src/platform/x11/tunzo"
        self.checker = self.build / "src/platform/x11/tunzo-check"
        self.recorder = self.build / "tests/e2e/click_recorder"
        self.first_move = self.build / "bench/e2e/first_move"
        self.minimal_run = self.build / "bench/e2e/minimal_run"
        self.bare_wait = self.build / "bench/e2e/bare_wait"
        # The --before build and its tunzo, or None.
        self.before_build = Path(before).resolve() if before else None
        self.before_tunzo = self.before_build / "src/platform/x11/tunzo" if before else None
        self.results = self.build / "bench-results"
        self.results.mkdir(exist_ok=True)
        self.work = Path(tempfile.mkdtemp(prefix="tunzo-bench."))

    def write_script(self, text):
        (self.work / "TUNZO2.CFG").write_text(text)

    def save(self, figure, data):
        data["machine"] = machine()
        (self.results / f"{figure}.json").write_text(json.dumps(data, indent=2))

    def interleaved_medians(self, runs, commands, warmup=20):
        """Median milliseconds of each (name, argv[, environment additions]), run in the work folder
        with standard output discarded, in rounds: each round runs every
        command once, the order turning by one from round to round, so that
        a load that comes and goes weighs on all of them alike (hyperfine
        would run all of one command's runs, then the next command's). The
        time is from the spawn to the end of the wait for the process; each
        run must succeed. The CPU time (user and system) of each run, less
        swayed by the load, is kept in self.cpu_medians_ms in the same order."""
        times = [[] for _ in commands]
        cpu = [[] for _ in commands]
        discard = [(os.POSIX_SPAWN_OPEN, 1, os.devnull, os.O_WRONLY, 0)]
        here = os.getcwd()
        os.chdir(self.work)
        try:
            for round_number in range(warmup + runs):
                for turn in range(len(commands)):
                    index = (turn + round_number) % len(commands)
                    argv = commands[index][1]
                    env = {**os.environ, **commands[index][2]} if len(commands[index]) > 2 else os.environ
                    start = time.perf_counter_ns()
                    pid = os.posix_spawnp(argv[0], argv, env, file_actions=discard)
                    _, status, usage = os.wait4(pid, 0)
                    elapsed_ms = (time.perf_counter_ns() - start) / 1e6
                    if os.waitstatus_to_exitcode(status) != 0:
                        raise RuntimeError(f"{commands[index][0]} failed (wait status {status})")
                    if round_number >= warmup:
                        times[index].append(elapsed_ms)
                        cpu[index].append((usage.ru_utime + usage.ru_stime) * 1000)
        finally:
            os.chdir(here)
        self.cpu_medians_ms = [statistics.median(c) for c in cpu]
        self.last_times_ms = times
        self.spreads_ms = [(min(t), max(t)) for t in times]
        # Each round's first command over its second: the pairs' ratio, less
        # swayed by a load that changes between rounds than a ratio of medians.
        ratios = [a / b for a, b in zip(times[0], times[1])] if len(times) > 1 else [1.0]
        self.pair_ratio = (statistics.median(ratios), min(ratios), max(ratios))
        self.last_commands = commands
        return [statistics.median(t) for t in times]

    def spread(self, index):
        """ "min 3.10, max 9.80 ms" of the last interleaved run's command."""
        low, high = self.spreads_ms[index]
        return f"min {low:.2f}, max {high:.2f} ms"

    def pair_note(self, data):
        """The median of the rounds' own ratios with their range."""
        median, low, high = self.pair_ratio
        data["pair_ratio_median"], data["pair_ratio_min"], data["pair_ratio_max"] = median, low, high
        return f"; median of the {data['runs']} pairs' own ratios {median:.2f} (min {low:.2f}, max {high:.2f})"

    def minimal_command(self, build=None):
        """The minimal program's arguments (of this build, or of another):
        the four screen points."""
        program = Path(build) / "bench/e2e/minimal_run" if build else self.minimal_run
        return [str(program)] + [str(v) for point in screen_points() for v in point]

    def before_commands(self):
        """The tunzo of the --before build, run beside the others."""
        if self.before_tunzo is None:
            return []
        return [("tunzo /O before", [str(self.before_tunzo), "/O"])]

    def before_note(self, data, key, before_ms, peer_ms):
        data["before_median_ms"] = before_ms
        data[f"before_{key}"] = before_ms / peer_ms
        return f"; the --before build: {before_ms:.2f} ms, ratio {before_ms / peer_ms:.2f}"

    def commands_text(self, commands):
        """Each command as it was run, with its environment additions, for
        the row: programs by their file name, folders of the work dir as $W."""
        texts = []
        for command in commands:
            words = [Path(command[1][0]).name] + command[1][1:]
            env = " ".join(f"{k}={v}" for k, v in (command[2].items() if len(command) > 2 else []))
            text = (env + " " if env else "") + " ".join(words)
            texts.append("`" + text.replace(str(self.work), "$W") + "`")
        return "; ".join(texts)

    def cpu_note(self, data, commands):
        """The CPU time of the last interleaved run, into data and as text.
        A process's CPU time includes that of the children it waited for
        (tunzo collects the programs it starts; the minimal program does not)."""
        data["cpu_median_ms"] = dict(zip((command[0] for command in commands), self.cpu_medians_ms))
        return "; CPU time (user + system, median): " + ", ".join(
            f"{name} {ms:.2f} ms" for name, ms in data["cpu_median_ms"].items())

    # --- floor ---------------------------------------------------------------
    def floor(self, runs):
        self.write_script(script_text(0, launch="true"))
        commands = [("tunzo /O", [str(self.tunzo), "/O"]), ("minimal Xlib + XTest", self.minimal_command())]
        commands += self.before_commands()
        if self.before_build is not None and (self.before_build / "bench/e2e/minimal_run").exists():
            commands.append(("minimal, before", self.minimal_command(self.before_build)))
        tunzo_ms, minimal_ms, *before = self.interleaved_medians(runs, commands)
        data = {"runs": runs, "tunzo_median_ms": tunzo_ms, "minimal_median_ms": minimal_ms,
                "tunzo_over_minimal": tunzo_ms / minimal_ms}
        note = ""
        if before:
            note = self.before_note(data, "over_minimal", before[0], minimal_ms)
            if len(before) > 1:
                data["before_minimal_median_ms"] = before[1]
                note += f"; the --before build's minimal program: {before[1]:.2f} ms"
        spreads = f" ({self.spread(0)})", f" ({self.spread(1)})"
        note = self.pair_note(data) + note + self.cpu_note(data, commands)
        self.save("floor", data)
        row(f"Unattended run, delays 0, 2 launches of true, 4 clicks (median of {runs})",
            f"{tunzo_ms:.2f} ms{spreads[0]}",
            f"minimal Xlib + XTest program, same launches, moves and clicks: {minimal_ms:.2f} ms{spreads[1]} "
            f"(tunzo/minimal = **{tunzo_ms / minimal_ms:.2f}**){note}", commands=self.commands_text(commands))

    # --- sizes ---------------------------------------------------------------
    @staticmethod
    def file_sizes(program):
        """The program's file without debug data (as a release build makes
        it) and stripped (as a package installs it), in bytes."""
        with tempfile.TemporaryDirectory() as folder:
            nodebug, stripped = Path(folder) / "nodebug", Path(folder) / "stripped"
            subprocess.run(["objcopy", "--strip-debug", str(program), str(nodebug)], check=True)
            subprocess.run(["strip", "-o", str(stripped), str(program)], check=True)
            return nodebug.stat().st_size, stripped.stat().st_size

    def sizes(self, runs):
        """The programs' sizes beside their budgets (from the size budget
        lines of the build files) and the --before build's."""
        budgets = {}
        for line in Path("src/platform/x11/CMakeLists.txt").read_text().splitlines():
            if m := re.match(r"tunzo_size_budget\((\S+) FILE (\d+)(?: STRIPPED (\d+))?\)", line):
                budgets[m.group(1)] = (int(m.group(2)), int(m.group(3)) if m.group(3) else None)
        data = {}
        for name, program in (("tunzo", self.tunzo), ("tunzo-check", self.checker)):
            unstripped, stripped = self.file_sizes(program)
            data[name] = {"file_bytes": unstripped, "stripped_bytes": stripped}
            peer = "budget " + " and ".join(f"{b:,}" for b in budgets.get(name, ()) if b) if name in budgets else ""
            if self.before_build is not None and (self.before_build / "src/platform/x11" / name).exists():
                before = self.file_sizes(self.before_build / "src/platform/x11" / name)
                data[name]["before_file_bytes"], data[name]["before_stripped_bytes"] = before
                peer += f"; the --before build: {before[0]:,} and {before[1]:,} bytes"
            row(f"{name}: file without debug data, and stripped", f"{unstripped:,} and {stripped:,} bytes", peer,
                commands=f"`objcopy --strip-debug`, `strip` on {program.relative_to(self.build)}")
        self.save("sizes", data)

    # --- trace ---------------------------------------------------------------
    def trace(self, runs):
        """The floor's run with TUNZO_TRACE appending to a file, beside the
        same run without it."""
        self.write_script(script_text(0, launch="true"))
        trace_file = self.work / "bench.trace"
        commands = [("tunzo /O", [str(self.tunzo), "/O"]),
                    ("tunzo /O, TUNZO_TRACE=file", [str(self.tunzo), "/O"], {"TUNZO_TRACE": str(trace_file)})]
        plain_ms, traced_ms = self.interleaved_medians(runs, commands)
        trace_file.unlink(missing_ok=True)
        data = {"runs": runs, "tunzo_median_ms": plain_ms, "traced_median_ms": traced_ms,
                "traced_over_plain": traced_ms / plain_ms}
        self.pair_ratio = tuple(1 / r for r in (self.pair_ratio[0], self.pair_ratio[2], self.pair_ratio[1]))
        note = self.pair_note(data) + self.cpu_note(data, commands)
        self.save("trace", data)
        row(f"Unattended run as the floor's, TUNZO_TRACE to a file (median of {runs})",
            f"{traced_ms:.2f} ms ({self.spread(1)})",
            f"the same run without it: {plain_ms:.2f} ms ({self.spread(0)}) "
            f"(traced/plain = **{traced_ms / plain_ms:.2f}**){note}", commands=self.commands_text(commands))

    # --- shots ---------------------------------------------------------------
    def shots(self, runs):
        """The speed figure's run (four clicks) with TUNZO_SHOTS beside the
        same run without it: the difference per click."""
        self.write_script(script_text(0))
        folder = self.work / "shots"
        folder.mkdir(exist_ok=True)
        commands = [("tunzo /O", [str(self.tunzo), "/O"]),
                    ("tunzo /O, TUNZO_SHOTS", [str(self.tunzo), "/O"], {"TUNZO_SHOTS": str(folder)})]
        plain_ms, shots_ms = self.interleaved_medians(runs, commands, warmup=5)
        shutil.rmtree(folder, ignore_errors=True)
        per_click_ms = (shots_ms - plain_ms) / 4
        data = {"runs": runs, "tunzo_median_ms": plain_ms, "shots_median_ms": shots_ms,
                "ms_per_click": per_click_ms}
        note = self.cpu_note(data, commands)
        self.save("shots", data)
        row(f"Unattended run, 4 clicks, TUNZO_SHOTS (median of {runs})", f"{shots_ms:.2f} ms",
            f"the same run without it: {plain_ms:.2f} ms (**{per_click_ms:.2f} ms per click**, libpng's "
            f"loading included){note}")

    # --- speed ---------------------------------------------------------------
    def speed(self, runs):
        self.write_script(script_text(0))
        commands = [("tunzo /O", [str(self.tunzo), "/O"]), ("xdotool --delay 0", xdotool_clicks()),
                    ("xdotool as it comes", xdotool_clicks(own_delay=True))] + self.before_commands()
        tunzo_ms, xdotool_ms, xdotool_default_ms, *before = self.interleaved_medians(runs, commands)
        data = {"runs": runs, "tunzo_median_ms": tunzo_ms, "xdotool_median_ms": xdotool_ms,
                "tunzo_over_xdotool": tunzo_ms / xdotool_ms, "xdotool_default_delay_median_ms": xdotool_default_ms}
        note = self.before_note(data, "over_xdotool", before[0], xdotool_ms) if before else ""
        note = self.pair_note(data) + note + self.cpu_note(data, commands)
        self.save("speed", data)
        row(f"Unattended run, delays 0, no launches, 4 clicks (median of {runs})",
            f"{tunzo_ms:.2f} ms ({self.spread(0)})",
            f"xdotool, same 4 moves and clicks, click --delay 0: {xdotool_ms:.2f} ms ({self.spread(1)}) "
            f"(tunzo/xdotool = **{tunzo_ms / xdotool_ms:.2f}**); with its default click delay: "
            f"{xdotool_default_ms:.1f} ms{note}", commands=self.commands_text(commands))

    # --- loader --------------------------------------------------------------
    @staticmethod
    def loader_figures(command, cwd, runs):
        """Median loader figures of a command's own process (not of the
        programs it starts, which inherit LD_DEBUG)."""
        objects, relocations, cycles = [], [], []
        for _ in range(runs):
            process = subprocess.Popen(command, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                       text=True, env={**os.environ, "LD_DEBUG": "statistics,files"})
            _, log = process.communicate()
            own = [line.split(":", 1)[1] for line in log.splitlines()
                   if line.strip().startswith(f"{process.pid}:")]
            objects.append(sum(1 for line in own if re.search(r"file=\S+ \[0\];\s+generating link map", line)))
            relocations.append(next(int(m.group(1)) for line in own
                                    if (m := re.search(r"final number of relocations: (\d+)", line))))
            cycles.append(next(int(m.group(1)) for line in own
                               if (m := re.search(r"total startup time in dynamic loader: (\d+)", line))))
        return {"shared_objects": statistics.median(objects), "relocations": statistics.median(relocations),
                "loader_cycles": statistics.median(cycles)}

    def loader(self, runs):
        self.write_script(script_text(0, launch="true"))
        programs = [("tunzo /O", [str(self.tunzo), "/O"])]
        if self.before_tunzo is not None:
            programs.insert(0, ("tunzo /O before", [str(self.before_tunzo), "/O"]))
        programs += [("minimal Xlib + XTest", self.minimal_command()), ("xdotool --delay 0", xdotool_clicks())]
        data = {"runs": runs}
        for name, command in programs:
            data[name] = figures = self.loader_figures(command, self.work, runs)
            if shutil.which("perf"):
                figures.update(self.own_cpu(command, self.work, runs))
                cpu = (f"; its own CPU time {figures['task_clock_ms']:.2f} ms, "
                       f"{figures['context_switches']:.0f} context switches")
            else:
                cpu = " (perf, from linux-perf, adds the process's own CPU time)"
            if shutil.which("valgrind"):
                figures["instructions"] = self.instructions(command, self.work)
                cpu += f"; {figures['instructions'] / 1e3:.0f} k instructions in all"
            row(f"Loader at start-up, {name} (median of {runs})",
                f"{figures['shared_objects']:.0f} shared objects, {figures['relocations']:.0f} relocations",
                f"{figures['loader_cycles'] / 1e6:.2f} M cycles in the loader{cpu}")
        self.save("loader", data)

    def instructions(self, command, cwd):
        """Instructions the command's own process executes from its first
        to its last (callgrind; the programs it starts are not followed):
        unlike any time, the same on a loaded machine as on a quiet one."""
        out = self.work / "callgrind.out"
        log = subprocess.run(["valgrind", "--tool=callgrind", f"--callgrind-out-file={out}"] + command, cwd=cwd,
                             stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True).stderr
        out.unlink(missing_ok=True)
        return int(re.search(r"Collected : (\d+)", log).group(1))

    @staticmethod
    def own_cpu(command, cwd, runs):
        """Mean CPU time and context switches of the command's own process,
        not of the programs it starts (perf stat --no-inherit)."""
        out = subprocess.run(["perf", "stat", "--no-inherit", "-x", ",", "-r", str(runs), "-e",
                              "task-clock,context-switches"] + command,
                             cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True).stderr
        values = {line.split(",")[2]: float(line.split(",")[0]) for line in out.splitlines()
                  if line.count(",") >= 2 and line.split(",")[0].replace(".", "", 1).isdigit()}
        return {"task_clock_ms": values.get("task-clock", float("nan")),
                "context_switches": values.get("context-switches", float("nan"))}

    # --- waits ---------------------------------------------------------------
    def record_clicks(self, command):
        """Runs command with the click recorder watching; returns its events."""
        log = self.work / "clicks.log"
        log.unlink(missing_ok=True)
        recorder = subprocess.Popen([str(self.recorder), str(log), "4"])
        deadline = time.monotonic() + 10
        while not (log.exists() and "ready" in log.read_text()):
            if time.monotonic() > deadline or recorder.poll() is not None:
                recorder.kill()
                raise RuntimeError(f"click recorder not ready (exit {recorder.poll()}, log {log.read_text()!r})")
            time.sleep(0.005)
        subprocess.run(command, cwd=self.work, check=True)
        recorder.wait(timeout=30)
        events = []
        for line in log.read_text().splitlines():
            fields = line.split()
            if fields[0] in ("down", "up"):
                events.append((fields[0], int(fields[3])))
        return events

    @staticmethod
    def overshoots_us(events, delay_ms):
        """Release of each click to the press of the next, less the delay."""
        downs = [t for kind, t in events if kind == "down"]
        ups = [t for kind, t in events if kind == "up"]
        return [downs[k + 1] - ups[k] - delay_ms * 1000 for k in range(3)]

    def waits(self, runs):
        # The samples of one run (three waits) of each program alternate, so
        # that the machine's other load weighs on all of them alike; the
        # 1000 ms delay takes a third of the runs (at least 10).
        data = {"runs": runs, "samples_per_run": 3, "delays": {}}
        for delay in (1, 10, 100, 1000):
            self.write_script(script_text(delay))
            bare = [str(self.bare_wait), str(delay)]
            points = [str(v) for point in screen_points() for v in point]
            programs = [("tunzo", [str(self.tunzo), "/O"])]
            if self.before_tunzo is not None:
                programs.append(("tunzo before", [str(self.before_tunzo), "/O"]))
            programs += [("bare sleep", bare + ["0"] + points), ("bare sleep, least slack", bare + ["1"] + points)]
            samples = {name: [] for name, _ in programs}
            load = os.getloadavg()[0]
            for _ in range(runs if delay < 1000 else max(10, runs // 3)):
                for name, command in programs:
                    samples[name] += self.overshoots_us(self.record_clicks(command), delay)
            figures = {}
            for name, values in samples.items():
                figures[name] = {"median_ms": statistics.median(values) / 1000,
                                 "p90_ms": percentile(values, 0.90) / 1000,
                                 "p99_ms": percentile(values, 0.99) / 1000,
                                 "min_ms": min(values) / 1000, "samples": len(values)}
            figures["load"] = [load, os.getloadavg()[0]]
            data["delays"][str(delay)] = figures

            def cell(name):
                f = figures[name]
                return f"{f['median_ms']:.3f} / {f['p90_ms']:.3f} ms"
            tunzo = figures["tunzo"]
            gap = {name: tunzo["median_ms"] - figures[name]["median_ms"]
                   for name in ("bare sleep", "bare sleep, least slack")}
            before = f"; tunzo before: {cell('tunzo before')}" if "tunzo before" in figures else ""
            row(f"Wait overshoot, {delay} ms delay ({tunzo['samples']} samples): median / p90", cell("tunzo"),
                f"bare absolute sleep: {cell('bare sleep')}, with the least slack: "
                f"{cell('bare sleep, least slack')} (tunzo's median less theirs: "
                f"{gap['bare sleep']:+.3f} and {gap['bare sleep, least slack']:+.3f} ms){before}", figures["load"])
        self.save("waits", data)

    # --- barrier -------------------------------------------------------------
    def barrier(self, runs):
        out = subprocess.run([str(self.build / "bench/e2e/barrier_check"), str(runs)], check=True,
                             capture_output=True, text=True, env={**os.environ, "DBUS_SYSTEM_BUS_ADDRESS": ""}).stdout
        figures = {name: [float(value) for value in values]
                   for name, *values in (line.split() for line in out.splitlines())}
        self.save("barrier", {"checks": runs, "median_us": {name: values[0] for name, values in figures.items()},
                              "p10_p90_us": {name: values[1:] for name, values in figures.items() if len(values) > 1}})
        row(f"Check before a click, bare desktop (median of {runs})", f"{figures['bare'][0]:.1f} us",
            f"under a full-screen override-redirect window, with the test grab: {figures['covered'][0]:.1f} us")
        fifty, before = figures["fifty"], figures["fifty_one_by_one"]
        row(f"Check before a click, 50 more top-level windows (median of {runs} alternating pairs, p10-p90)",
            f"{fifty[0]:.1f} us ({fifty[1]:.1f}-{fifty[2]:.1f})",
            f"the stack read one window a round trip: {before[0]:.1f} us ({before[1]:.1f}-{before[2]:.1f})")

    # --- window --------------------------------------------------------------
    def window(self, runs):
        out = subprocess.run([str(self.build / "bench/e2e/window_lookup"), str(runs)], check=True,
                             capture_output=True, text=True).stdout
        figures = {name: float(value) for name, value in (line.split() for line in out.splitlines())}
        self.save("window", {"looks": runs, "median_us": figures})
        row(f"Window look before a guarded click, over an application's window (median of {runs})",
            f"{figures['window']:.1f} us", f"over the bare root: {figures['bare']:.1f} us")

    # --- guard ---------------------------------------------------------------
    def guard(self, runs):
        """The speed figure's run (four clicks, no delay) checked against a
        TUNZO2.WIN that names the window under each point, beside the same
        run with TUNZO_GUARD=0, which reads no file: pairs alternate, and the
        spread is the 10th to 90th percentile of each."""
        self.write_script(script_text(0))
        # The recorder ends after 60 s: time enough for a few hundred pairs.
        log = self.work / "guard-clicks.log"
        recorder = subprocess.Popen([str(self.recorder), str(log), "100000000"])
        try:
            deadline = time.monotonic() + 30
            while not (log.exists() and "ready" in log.read_text()):
                if time.monotonic() > deadline or recorder.poll() is not None:
                    raise RuntimeError("click recorder not ready")
                time.sleep(0.02)
            clicks = "".join(f"click {n}: window\n  class: ClickRecorder\n" for n in range(1, 5))
            (self.work / "TUNZO2.WIN").write_text(f"Tunzo windows 1\nwait: 30 s\n{clicks}")
            commands = [("tunzo /O, TUNZO_GUARD=0", [str(self.tunzo), "/O"], {"TUNZO_GUARD": "0"}),
                        ("tunzo /O, guarded", [str(self.tunzo), "/O"])]
            blind_ms, guarded_ms = self.interleaved_medians(runs, commands)
        finally:
            recorder.terminate()
            recorder.wait()
            (self.work / "TUNZO2.WIN").unlink(missing_ok=True)
        spread = {name: [statistics.quantiles(t, n=10)[0], statistics.quantiles(t, n=10)[-1]]
                  for (name, *_), t in zip(commands, self.last_times_ms)}
        data = {"runs": runs, "blind_median_ms": blind_ms, "guarded_median_ms": guarded_ms,
                "guarded_over_blind": guarded_ms / blind_ms, "p10_p90_ms": spread}
        note = self.cpu_note(data, commands)
        self.save("guard", data)
        b10, b90 = spread[commands[0][0]]
        g10, g90 = spread[commands[1][0]]
        row(f"Unattended run, 4 clicks, no delay, each checked against TUNZO2.WIN (median of {runs} pairs)",
            f"{guarded_ms:.2f} ms (p10-p90 {g10:.2f}-{g90:.2f})",
            f"the same run with TUNZO_GUARD=0: {blind_ms:.2f} ms (p10-p90 {b10:.2f}-{b90:.2f}); "
            f"guarded/blind = **{guarded_ms / blind_ms:.2f}**{note}")

    # --- startup -------------------------------------------------------------
    def startup(self, runs):
        self.write_script(script_text(0))
        figures = {}
        for name, command in (("tunzo", [str(self.tunzo), "/O"]), ("xdotool", xdotool_clicks())):
            samples = []
            for _ in range(runs):
                out = subprocess.run([str(self.first_move)] + command, cwd=self.work, check=True,
                                     capture_output=True, text=True).stdout
                samples.append(int(out) / 1000)
            figures[name] = {"median_ms": statistics.median(samples), "p99_ms": percentile(samples, 0.99)}
        self.save("startup", {"runs": runs, **figures})
        row("Start to first pointer move (median)", f"{figures['tunzo']['median_ms']:.2f} ms",
            f"xdotool: {figures['xdotool']['median_ms']:.2f} ms")

    # --- memory --------------------------------------------------------------
    def peak_kb(self, command, runs):
        samples = []
        for _ in range(runs):
            out = self.work / "time.txt"
            subprocess.run(["/usr/bin/time", "-f", "%M %e", "-o", str(out)] + command, cwd=self.work, check=True,
                           stdout=subprocess.DEVNULL)
            kb, seconds = out.read_text().split()[-2:]
            samples.append((int(kb), float(seconds)))
        return statistics.median(kb for kb, _ in samples), statistics.median(s for _, s in samples)

    def memory(self, runs):
        self.write_script(script_text(0, launch="true"))
        ours, _ = self.peak_kb([str(self.tunzo), "/O"], runs)
        peer, _ = self.peak_kb(xdotool_clicks(), runs)
        before, before_kb = "", None
        if self.before_tunzo is not None:
            before_kb, _ = self.peak_kb([str(self.before_tunzo), "/O"], runs)
            before = f"; tunzo before: {before_kb / 1024:.1f} MiB"
        row(f"Peak resident memory, unattended run (median of {runs})", f"{ours / 1024:.1f} MiB",
            f"xdotool: {peer / 1024:.1f} MiB{before}",
            commands=f"`/usr/bin/time -f %M` on `tunzo /O` and on `{' '.join(xdotool_clicks())}`")

        # A first line of 200 MB: blanks, then 0; the run then goes on as usual.
        huge = 200 * 1000 * 1000
        with open(self.work / "TUNZO2.CFG", "w") as script:
            script.write(" " * (huge - 1) + "0")
            script.write(script_text(0)[1:])  # the rest of the script after its first "0"
        huge_ours, huge_seconds = self.peak_kb([str(self.tunzo), "/O"], max(3, runs // 5))
        huge_peer, peer_seconds = self.peak_kb(["wc", "-l", "TUNZO2.CFG"], max(3, runs // 5))
        (self.work / "TUNZO2.CFG").unlink()
        row("Peak resident memory, 200 MB first line (median)",
            f"{huge_ours / 1024:.1f} MiB in {huge_seconds:.2f} s",
            f"wc -l on the same file: {huge_peer / 1024:.1f} MiB in {peer_seconds:.2f} s")
        self.save("memory", {"runs": runs, "tunzo_peak_kb": ours, "xdotool_peak_kb": peer, "before_peak_kb": before_kb,
                             "huge_line_bytes": huge, "huge_line_tunzo_peak_kb": huge_ours,
                             "huge_line_tunzo_seconds": huge_seconds, "huge_line_wc_peak_kb": huge_peer,
                             "huge_line_wc_seconds": peer_seconds})

    # --- check --------------------------------------------------------------
    def check_figures(self, name, runs, peers):
        """Median time and peak memory of the checker (text, JSON) and of
        the peers on the script in the work folder, each run alternately;
        one table row."""
        commands = [("tunzo-check", [str(self.checker)]), ("tunzo-check --json", [str(self.checker), "--json"])] + peers
        samples = {label: [] for label, _ in commands}
        for _ in range(runs):
            for label, command in commands:
                samples[label].append(self.peak_kb(command, 1))
        figures = {label: {"median_ms": statistics.median(s for _, s in values) * 1000,
                           "peak_kb": statistics.median(kb for kb, _ in values)} for label, values in samples.items()}

        def cell(label):
            return f"{figures[label]['median_ms']:.0f} ms, {figures[label]['peak_kb'] / 1024:.1f} MiB"
        row(f"Script checker, {name} (median of {runs}): time, peak memory",
            f"text: {cell('tunzo-check')}; JSON: {cell('tunzo-check --json')}",
            "; ".join(f"{label}: {cell(label)}" for label, _ in peers))
        return figures

    def check(self, runs):
        # /usr/bin/time gives centiseconds: the typical script's times are
        # taken as the floor's are instead.
        self.write_script(script_text(0, launch="true"))
        check_ms, json_ms, run_ms = self.interleaved_medians(runs, [
            ("tunzo-check", [str(self.checker)]), ("tunzo-check --json", [str(self.checker), "--json"]),
            ("tunzo /O", [str(self.tunzo), "/O"])])
        memory = {label: self.peak_kb(command, 10)[0] for label, command in (
            ("tunzo-check", [str(self.checker)]), ("tunzo-check --json", [str(self.checker), "--json"]),
            ("tunzo /O", [str(self.tunzo), "/O"]))}
        data = {"typical": {"runs": runs, "check_median_ms": check_ms, "json_median_ms": json_ms,
                            "run_median_ms": run_ms, "peak_kb": memory}}
        row(f"Script checker, typical script (median of {runs}; memory of 10): time, peak memory",
            f"text: {check_ms:.2f} ms, {memory['tunzo-check'] / 1024:.1f} MiB; "
            f"JSON: {json_ms:.2f} ms, {memory['tunzo-check --json'] / 1024:.1f} MiB",
            f"unattended run of the same script: {run_ms:.2f} ms, {memory['tunzo /O'] / 1024:.1f} MiB")

        big_runs = max(3, runs // 20)
        run_and_wc = [("tunzo /O", [str(self.tunzo), "/O"]), ("wc -l", ["wc", "-l", "TUNZO2.CFG"])]
        mib = 1 << 20
        # Launch lines at the longest a run holds: one argument of 8 MiB
        # (line 3), four million one-letter arguments (line 11).
        lines = script_text(0).split("\r\n")
        lines[2] = "true " + "x" * (8 * mib - 5)
        lines[10] = "true" + " x" * ((8 * mib - 4) // 2)
        (self.work / "TUNZO2.CFG").write_text("\r\n".join(lines))
        data["launch_lines_8_mib"] = self.check_figures("two launch lines of 8 MiB", big_runs, run_and_wc)
        # Every delay, X and Y line: 16 MiB of blanks, then its number.
        lines = script_text(0).split("\r\n")
        for index in range(17):
            if index not in (1, 2, 10):
                lines[index] = " " * (16 * mib) + lines[index]
        (self.work / "TUNZO2.CFG").write_text("\r\n".join(lines))
        data["integer_lines_16_mib"] = self.check_figures("13 integer lines of 16 MiB", big_runs, run_and_wc)
        (self.work / "TUNZO2.CFG").unlink()
        self.save("check", {"runs": runs, **data})


def machine():
    model = next((line.split(":", 1)[1].strip() for line in open("/proc/cpuinfo") if line.startswith("model name")),
                 platform.processor())
    debian = Path("/etc/debian_version").read_text().strip() if Path("/etc/debian_version").exists() else "?"
    return f"{model}, {os.cpu_count()} cores, Linux {platform.release()}, Debian {debian}, Xvfb"


# The 1-minute load average when the current figure began.
figure_began_load = 0.0


def row(figure, ours, peer, load=None, commands=""):
    """One table row; load: the load averages when the measurement began
    and ended (by default, since the figure began); commands: what was run."""
    began, ended = load or (figure_began_load, os.getloadavg()[0])
    print(f"| {figure} | {ours} | {peer} | {began:.1f} to {ended:.1f} | {commands} |", flush=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    all_figures = ["sizes", "floor", "trace", "shots", "speed", "loader", "waits", "startup", "memory", "check", "barrier", "window", "guard"]
    parser.add_argument("figures", nargs="*", default=all_figures, choices=all_figures)
    parser.add_argument("--build", default="build/bench", help="build folder of the linux preset")
    parser.add_argument("--before", help="build folder of another tunzo for the loader figure's before column")
    parser.add_argument("--runs", type=int, default=0, help="runs per measurement (default: per figure)")
    args = parser.parse_args()
    default_runs = {"sizes": 1, "floor": 300, "trace": 300, "shots": 100, "speed": 300, "loader": 20, "waits": 100,
                    "startup": 100, "memory": 20, "check": 100, "barrier": 2000, "window": 2000, "guard": 300}

    bench = Bench(args.build, args.before)
    print(f"machine: {machine()}")
    print("| Figure | tunzo | Peer, same run | Load average | Commands |")
    print("|---|---|---|---|---|")
    global figure_began_load
    for figure in args.figures:
        figure_began_load = os.getloadavg()[0]
        with Xvfb():
            getattr(bench, figure)(args.runs or default_runs[figure])


if __name__ == "__main__":
    main()
