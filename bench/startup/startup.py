#!/usr/bin/env python3
"""Start-up of the real game: runs the spadework executable N times in each mode and prints the medians of the
time from launch to the answer of its first frame and of the peak resident memory of the run.

    bench/startup/startup.py [--exe build/default/src/app/spadework] [--runs 11] [--modes headless,offscreen]
                             [--fresh]

Each run starts `spadework --headless --script -` (or `--offscreen --script -`), asks for one frame, quits when
it has answered, and is measured by its own clock (launch to the frame's answer) and by the kernel (peak RSS and
CPU time, user and system, of the whole run, quitting included; on a busy machine the CPU time is the steadier
figure). Runs use a data folder prepared by one launch beforehand, as a player's
second start finds it; `--fresh` gives every run an empty one instead (a first launch).
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def run_once(exe, mode, data_dir):
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    args = [exe, "--" + mode, "--script", "-", "--data-dir", data_dir]
    started = time.perf_counter()
    proc = subprocess.Popen(args, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                            env=env, text=True)
    proc.stdin.write("frames 1\n")
    proc.stdin.flush()
    answer = proc.stdout.readline()
    first_frame = time.perf_counter() - started
    if '"ok":true' not in answer:
        proc.kill()
        proc.wait()
        raise RuntimeError(f"{mode}: the first frame did not answer ok: {answer!r}")
    proc.stdin.write("quit\n")
    proc.stdin.close()
    proc.stdout.read()
    _, status, usage = os.wait4(proc.pid, 0)
    proc.returncode = os.waitstatus_to_exitcode(status)
    if proc.returncode != 0:
        raise RuntimeError(f"{mode}: the game exited with {proc.returncode}")
    return first_frame, usage.ru_maxrss / 1024.0, (usage.ru_utime + usage.ru_stime) * 1000.0


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--exe", default=os.path.join(ROOT, "build/default/src/app/spadework"))
    parser.add_argument("--runs", type=int, default=11)
    parser.add_argument("--modes", default="headless,offscreen")
    parser.add_argument("--fresh", action="store_true", help="an empty data folder for every run")
    options = parser.parse_args()

    scratch = tempfile.mkdtemp(prefix="spadework-startup-")
    try:
        prepared = os.path.join(scratch, "prepared")
        os.makedirs(prepared)
        if not options.fresh:
            run_once(options.exe, "headless", prepared)
        print(f"{options.exe}: {options.runs} runs per mode, "
              f"{'an empty data folder' if options.fresh else 'a prepared data folder'} each")
        for mode in options.modes.split(","):
            times, peaks, cpus = [], [], []
            for i in range(options.runs):
                data = os.path.join(scratch, f"{mode}-{i}")
                if options.fresh:
                    os.makedirs(data)
                else:
                    shutil.copytree(prepared, data)
                first, peak, cpu = run_once(options.exe, mode, data)
                times.append(first * 1000.0)
                peaks.append(peak)
                cpus.append(cpu)
                shutil.rmtree(data)
            print(f"{mode:>9}: first frame {statistics.median(times):6.1f} ms "
                  f"(min {min(times):6.1f}, max {max(times):6.1f}); "
                  f"peak RSS {statistics.median(peaks):6.1f} MiB (min {min(peaks):6.1f}, max {max(peaks):6.1f}); "
                  f"CPU {statistics.median(cpus):6.1f} ms")
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
