#!/usr/bin/env python3
"""Runs every benchmark program of bench/ and the loopback server benchmark, prints one table
and writes one JSON line per figure:
    {"bench", "value", "unit", "peer", "peer_value", "ratio"}
Each figure is the median of several repetitions; the two sides of a ratio come from the same
program run (the server's from the same interleaved rounds).

    run_benchmarks.py BUILD_DIR OUT_FILE [--repetitions N] [--server-seconds S] [--server-rounds R]
"""
import argparse
import json
import os
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
FRAME_BUDGET_MS = 1000.0 / 60.0
# Screen rows ("scene:NAME") keep their own name and stand beside the frame budget; their load
# rows ("sceneLoad:NAME") stand beside a goal of their own. Both are printed in one table.
SCENE_PREFIX = "scene:"
LOAD_PREFIX = "sceneLoad:"
LOAD_GOAL_MS = 100.0
# The whole game played by its bots: memory as each period ends, beside a goal in megabytes.
AUTOPLAY = "autoplay:period"
MEMORY_GOAL_MB = 400.0
# The resident memory the GL renderer keeps per load of the map.
GROWTH = "memory:mapLoadGrowth"
# Programs too long to repeat: one run each.
REPETITIONS = {"autoplay_memory_bench": 1}
# Frame times are taken on Mesa's software renderer with two threads, whatever the machine has.
RENDER_ENV = {"LIBGL_ALWAYS_SOFTWARE": "1", "GALLIUM_DRIVER": "llvmpipe", "LP_NUM_THREADS": "2"}
TO_MS = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}

# Benchmarks measured against another benchmark of the same program: name -> (peer, label).
PEERS = {
    "BM_CbcEncrypt_Ours": ("BM_CbcEncrypt_Mcrypt", "libmcrypt rijndael-256 CBC"),
    "BM_CbcDecrypt_Ours": ("BM_CbcDecrypt_Mcrypt", "libmcrypt rijndael-256 CBC"),
    "BM_NextDayWithoutSave": ("BM_NextDayWithoutSaveNaive", "naive linear-scan nextDay"),
    "BM_AddVotesAllCities": ("BM_AddVotesAllCitiesNaive", "naive linear-scan AddVotes"),
    "BM_BusySceneInUnseenCrowd": ("BM_BusySceneFrame", "the busy scene alone"),
    "song:streamStartFrame": ("song:wholeDecodeStartFrame", "the song decoded whole before it plays"),
}
# Benchmarks that must fit in one frame at 60 Hz (they run on the main thread).
AGAINST_FRAME = {"BM_BusySceneFrame", "BM_NextDayWithSave", "BM_DecryptAndParse"}
# The map's view switch: the slowest frame until the new tints have settled.
AGAINST_FRAME |= {"map:switchView"}
# The slowest frame while a 5 MB song downloads on loopback.
AGAINST_FRAME |= {"song:downloadFrame"}
# The slowest frame as a 5 MB party song starts.
AGAINST_FRAME |= {"song:streamStartFrame"}
# Rows that keep their own name and stand beside a goal of their own, in milliseconds.
AGAINST_GOAL = {"startup:menu": (1000.0, "1 s goal")}
# Rows given as a rate per core, each beside its peer's rate: name -> (row, unit, peer, label).
RATES = {"BM_BalancePeriod": ("balance:period", "periods/s/core", "BM_BalancePeriodDaysAlone",
                              "the period's days passed with no player")}
# Shown only as the peer of another figure, unless it has a row of its own against the frame.
PEER_ONLY = ({peer for peer, _ in PEERS.values()} | {rate[2] for rate in RATES.values()}) - AGAINST_FRAME


def figure(bench, value, unit, peer=None, peer_value=None):
    ratio = value / peer_value if peer_value else None
    return {"bench": bench, "value": value, "unit": unit, "peer": peer,
            "peer_value": peer_value, "ratio": ratio}


def run_program(path, repetitions):
    """Medians of every benchmark of one program (a single run's figures for one repetition):
    name -> (time, unit, counters)."""
    env = dict(os.environ, **RENDER_ENV)
    env.setdefault("SDL_VIDEODRIVER", "offscreen")
    # Some programs print their own summary on stdout, so the figures go to a file.
    with tempfile.NamedTemporaryFile(suffix=".json") as results:
        command = [str(path), f"--benchmark_out={results.name}", "--benchmark_out_format=json"]
        if repetitions > 1:
            command += [f"--benchmark_repetitions={repetitions}", "--benchmark_report_aggregates_only=true"]
        done = subprocess.run(command, capture_output=True, text=True, env=env, timeout=1800)
        if done.returncode != 0:
            print(f"{path.name} failed ({done.returncode}): {done.stderr.strip()[-500:]}", file=sys.stderr)
            return None
        report = json.load(open(results.name))
    medians = {}
    for entry in report["benchmarks"]:
        if entry.get("error_occurred"):
            print(f"{path.name}: {entry['name']}: {entry.get('error_message')}", file=sys.stderr)
            continue
        # A single run has no aggregates: its one figure stands for itself.
        wanted = entry.get("run_type") == "iteration" if repetitions == 1 else entry.get("aggregate_name") == "median"
        if not wanted:
            continue
        medians[entry["run_name"]] = (entry["real_time"], entry["time_unit"], entry)
    return medians


def program_figures(program, medians):
    figures = []
    prefix = program + "/"
    for name, (value, unit, entry) in medians.items():
        base = name.split("/")[0]
        if base in PEER_ONLY:
            continue
        if base in PEERS:
            peer_name = PEERS[base][0] + name[len(base):]
            if peer_name in medians:
                peer_value, peer_unit, _ = medians[peer_name]
                peer_value *= TO_MS[peer_unit] / TO_MS[unit]
                figures.append(figure(prefix + name, value, unit, PEERS[base][1], peer_value))
                continue
        if base in RATES:
            row, rate_unit, peer_name, label = RATES[base]
            peer = medians.get(peer_name)
            peer_rate = 1000.0 / (peer[0] * TO_MS[peer[1]]) if peer else None
            figures.append(figure(row, 1000.0 / (value * TO_MS[unit]), rate_unit, label if peer else None, peer_rate))
            continue
        if base in AGAINST_GOAL:
            goal, label = AGAINST_GOAL[base]
            figures.append(figure(base, value * TO_MS[unit], "ms", label, goal))
            continue
        if base.startswith(LOAD_PREFIX):
            figures.append(figure(base, value * TO_MS[unit], "ms", "100 ms goal", LOAD_GOAL_MS))
            continue
        if base == AUTOPLAY:
            figures.append(figure(base, value * TO_MS[unit] / 1000.0, "s"))
            goal = f"{MEMORY_GOAL_MB:.0f} MB goal"
            figures.append(figure("memory:after period 1", entry["period1_mb"], "MB", goal, MEMORY_GOAL_MB))
            figures.append(figure("memory:after period 3", entry["period3_mb"], "MB", goal, MEMORY_GOAL_MB))
            figures.append(figure("memory:growth per period", entry["growth_mb_per_period"], "MB"))
            continue
        if base == GROWTH:
            figures.append(figure(base, entry["mb_per_load"], "MB per load"))
            continue
        if base.startswith(SCENE_PREFIX):
            figures.append(figure(base, value * TO_MS[unit], "ms", "60 Hz frame budget", FRAME_BUDGET_MS))
            continue
        if base in AGAINST_FRAME:
            figures.append(figure(prefix + name, value * TO_MS[unit], "ms", "60 Hz frame budget", FRAME_BUDGET_MS))
            continue
        figures.append(figure(prefix + name, value, unit))
        if "bytes_per_second" in entry:
            figures.append(figure(prefix + name + " throughput", entry["bytes_per_second"] / 2**20, "MiB/s"))
    return figures


class Server:
    """vorn-server with 2 worker threads and a scratch database on a free loopback port."""

    def __init__(self, build, work):
        self.work = work
        self.process = subprocess.Popen(
            [str(build / "server" / "vorn-server"), "--port", "0", "--threads", "2", "--bench-trivial",
             "--db", str(work / "bench.db"), "--content", str(ROOT / "content")],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        line = self.process.stdout.readline()
        match = re.search(r"listening on 127\.0\.0\.1:(\d+)", line)
        if not match:
            self.stop()
            raise RuntimeError(f"vorn-server did not start: {line!r}")
        self.base = f"http://127.0.0.1:{match.group(1)}"

    def stop(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()


def wrk(base, path, body, seconds):
    env = dict(os.environ, BODY=str(body))
    done = subprocess.run(["wrk", "-t", "2", "-c", "2", "-d", f"{seconds}s", "--timeout", "2s",
                           "-s", str(ROOT / "bench" / "server" / "post.lua"), f"{base}/{path}"],
                          capture_output=True, text=True, env=env, timeout=seconds + 60)
    match = re.search(r"RESULT rps=(\d+) p50_ms=([\d.]+) p99_ms=([\d.]+).* non200=(\d+)", done.stdout)
    if not match:
        raise RuntimeError(f"wrk gave no result for {path}: {done.stdout[-300:]} {done.stderr[-300:]}")
    if int(match.group(4)):
        print(f"wrk: {path}: {match.group(4)} answers other than 200", file=sys.stderr)
    return float(match.group(1)), float(match.group(3))


def server_figures(build, seconds, rounds):
    if not shutil.which("wrk"):
        print("wrk is missing (Debian package wrk); no server figures", file=sys.stderr)
        return []
    routes = {"trivial": ("bench/trivial", "trivial.body"), "login": ("login.php", "login.body"),
              "saveData": ("saveData.php", "savedata.body")}
    with tempfile.TemporaryDirectory(prefix="vorn-bench-") as scratch:
        work = Path(scratch)
        subprocess.run([str(build / "server" / "vorn-server-bench-bodies"), str(ROOT / "content"), str(work)],
                       check=True)
        server = Server(build, work)
        try:
            # The first login creates user 1, whom the saveData body names.
            wrk(server.base, "login.php", work / "login.body", 1)
            samples = {name: [] for name in routes}
            for _ in range(rounds):
                for name, (path, body) in routes.items():
                    samples[name].append(wrk(server.base, path, work / body, seconds))
        finally:
            server.stop()
    rps = {name: statistics.median(s[0] for s in runs) for name, runs in samples.items()}
    p99 = {name: statistics.median(s[1] for s in runs) for name, runs in samples.items()}
    peer = "trivial handler (2 threads, 2 connections)"
    figures = []
    for name in ("login", "saveData"):
        figures.append(figure(f"server/{name} requests", rps[name], "req/s", peer, rps["trivial"]))
        figures.append(figure(f"server/{name} p99", p99[name], "ms", peer, p99["trivial"]))
    return figures


def number(value):
    if value is None:
        return "-"
    return f"{value:,.3f}" if abs(value) < 100 else f"{value:,.0f}"


def print_rows(rows):
    widths = [max(len(row[i]) for row in rows) for i in range(len(rows[0]))]
    for index, row in enumerate(rows):
        print("  ".join(cell.ljust(w) if i == 0 else cell.rjust(w) for i, (cell, w) in enumerate(zip(row, widths))).rstrip())
        if index == 0:
            print("  ".join("-" * w for w in widths))


def print_screens(figures):
    """Every screen on one line: its frame beside the budget and its load beside the goal."""
    frames = {f["bench"][len(SCENE_PREFIX):]: f for f in figures if f["bench"].startswith(SCENE_PREFIX)}
    loads = {f["bench"][len(LOAD_PREFIX):]: f for f in figures if f["bench"].startswith(LOAD_PREFIX)}
    if not frames and not loads:
        return
    rows = [("screen", "frame ms", "budget ms", "ratio", "load ms", "goal ms", "ratio")]
    for name in sorted(set(frames) | set(loads)):
        row = [name]
        for f in (frames.get(name), loads.get(name)):
            row += [number(f["value"]), number(f["peer_value"]), f"{f['ratio']:.3f}"] if f else ["-", "-", "-"]
        rows.append(tuple(row))
    print()
    print_rows(rows)


def print_table(figures):
    rows = [("bench", "value", "unit", "peer", "peer value", "ratio")]
    for f in figures:
        if f["bench"].startswith((SCENE_PREFIX, LOAD_PREFIX)):
            continue
        rows.append((f["bench"], number(f["value"]), f["unit"], f["peer"] or "-", number(f["peer_value"]),
                     "-" if f["ratio"] is None else f"{f['ratio']:.3f}"))
    widths = [max(len(row[i]) for row in rows) for i in range(len(rows[0]))]
    for index, row in enumerate(rows):
        print("  ".join(cell.rjust(w) if 0 < i < 5 and i != 2 and i != 3 else cell.ljust(w)
                        for i, (cell, w) in enumerate(zip(row, widths))).rstrip())
        if index == 0:
            print("  ".join("-" * w for w in widths))
    print_screens(figures)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build", type=Path)
    parser.add_argument("out", type=Path)
    parser.add_argument("--repetitions", type=int, default=5)
    parser.add_argument("--server-seconds", type=int, default=3)
    parser.add_argument("--server-rounds", type=int, default=3)
    args = parser.parse_args()

    figures, failed = [], False
    programs = sorted(p.stem for p in (ROOT / "bench").glob("*_bench.cpp"))
    for program in programs:
        path = args.build / "bench" / program
        started = time.monotonic()
        repetitions = REPETITIONS.get(program, args.repetitions)
        medians = run_program(path, repetitions) if path.exists() else None
        if medians is None:
            print(f"{program}: no figures", file=sys.stderr)
            failed = True
            continue
        figures += program_figures(program, medians)
        print(f"{program}: {time.monotonic() - started:.0f} s", file=sys.stderr)
    try:
        figures += server_figures(args.build, args.server_seconds, args.server_rounds)
    except (RuntimeError, subprocess.SubprocessError) as error:
        print(f"server benchmark: {error}", file=sys.stderr)
        failed = True

    print_table(figures)
    args.out.parent.mkdir(parents=True, exist_ok=True)
    with args.out.open("w") as out:
        for f in figures:
            out.write(json.dumps(f) + "\n")
    print(f"\n{len(figures)} figures in {args.out}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
