# SPDX-License-Identifier: GPL-3.0-or-later
"""quarzel-tool's start-up and the replay of every shipped solution.

    python3 bench/tool_startup.py [GAME_DIR [BEFORE_GAME_DIR]]

GAME_DIR defaults to build/game; with BEFORE_GAME_DIR (the game folder of an earlier build)
both are measured side by side in the same run.
1. Start-up: the CPU (user + system) of one headless replay of a one-step solution, the mean
   of QZ_BENCH_RUNS (200) runs, beside the floor measured the same way: `true`. Goal: under
   3 ms.
2. Every level of every pack replayed with its solution from data/solutions/, one process
   each as the level check runs them: CPU and wall time of the whole set, best of three.
   Goal: at most half the time of the build before.
"""
import os
import resource
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(HERE)
RUNS = int(os.environ.get("QZ_BENCH_RUNS", "200"))
PACKS = ["easy", "medium", "hard", "pack1", "pack2", "pack3"]
STARTUP_GOAL_MS = 3.0
SPEEDUP_GOAL = 2.0


def child_cpu():
    r = resource.getrusage(resource.RUSAGE_CHILDREN)
    return r.ru_utime + r.ru_stime


def cpu_per_run(argv, cwd, runs):
    before = child_cpu()
    for _ in range(runs):
        subprocess.run(argv, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return (child_cpu() - before) / runs * 1000.0


def shipped_replays(game):
    jobs = []
    for pack in PACKS:
        with open(os.path.join(game, "data", f"levels_{pack}.txt")) as f:
            for line in f:
                words = line.split()
                if not words or words[0] == "END":
                    break
                level = words[1]
                name = os.path.splitext(os.path.basename(level))[0]
                jobs.append((level, os.path.join(SOURCE, "data", "solutions", name + ".txt")))
    return jobs


def replay_all(game, jobs):
    best_cpu = best_wall = None
    for _ in range(3):
        cpu0, wall0 = child_cpu(), time.perf_counter()
        for level, solution in jobs:
            out = subprocess.run([os.path.join(game, "quarzel-tool"), "replay", level, solution],
                                 cwd=game, capture_output=True, text=True).stdout
            if not out.startswith("solved"):
                sys.exit(f"{game}: {level} did not replay solved: {out.strip()}")
        cpu, wall = child_cpu() - cpu0, time.perf_counter() - wall0
        best_cpu = cpu if best_cpu is None else min(best_cpu, cpu)
        best_wall = wall if best_wall is None else min(best_wall, wall)
    return best_cpu * 1000.0, best_wall * 1000.0


def main():
    after = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(SOURCE, "build", "game"))
    before = os.path.abspath(sys.argv[2]) if len(sys.argv) > 2 else None
    folders = [("before", before), ("after", after)] if before else [("now", after)]
    with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as one_step:
        one_step.write("1 -\n")
    try:
        floor = cpu_per_run(["true"], after, RUNS)
        print(f"start-up, CPU per headless replay of one step ({RUNS} runs):")
        print(f"  floor `true`            {floor:7.2f} ms")
        for label, game in folders:
            argv = [os.path.join(game, "quarzel-tool"), "replay", "data/level/main.dat", one_step.name]
            ms = cpu_per_run(argv, game, RUNS)
            print(f"  {label:6} quarzel-tool    {ms:7.2f} ms  (goal under {STARTUP_GOAL_MS:.0f} ms: "
                  f"{'met' if ms < STARTUP_GOAL_MS else 'NOT met'})")
        jobs = shipped_replays(after)
        floor_cpu = cpu_per_run(["true"], after, len(jobs)) * len(jobs)
        print(f"replay of all {len(jobs)} shipped solutions, best of 3:")
        print(f"  floor {len(jobs)} x `true`      {floor_cpu:7.1f} ms CPU")
        figures = {}
        for label, game in folders:
            cpu, wall = replay_all(game, jobs)
            figures[label] = cpu
            print(f"  {label:6} quarzel-tool    {cpu:7.1f} ms CPU  {wall:7.1f} ms wall")
        if before:
            speedup = figures["before"] / figures["after"]
            print(f"  speed-up {speedup:.2f}x (goal {SPEEDUP_GOAL:.0f}x: {'met' if speedup >= SPEEDUP_GOAL else 'NOT met'})")
    finally:
        os.unlink(one_step.name)


if __name__ == "__main__":
    main()
