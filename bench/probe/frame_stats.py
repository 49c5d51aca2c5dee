#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads a frame probe file and prints the frame figures between FROM_S and TO_S seconds
after the program started: frames, mean rate, period p50/p99/max in ms, time to first frame."""
import struct, sys

path, start_s, end_s = sys.argv[1], float(sys.argv[2]), float(sys.argv[3])
data = open(path, 'rb').read()
times = [t / 1e6 for (t,) in struct.iter_unpack('<q', data[: len(data) // 8 * 8])]
if len(times) < 3:
    print('frames=0 fps=0 p50_ms=0 p99_ms=0 max_ms=0 first_frame_ms=0 early_max_ms=0')
    sys.exit(0)
born, flips = times[0], times[1:]
first = flips[0] - born
inside = [t for t in flips if born + start_s * 1000 <= t <= born + end_s * 1000]
periods = sorted(b - a for a, b in zip(inside, inside[1:])) or [0.0]
early = [b - a for a, b in zip(flips, flips[1:]) if b - born <= 3000] or [0.0]
def pct(p):
    return periods[min(len(periods) - 1, int(p * len(periods)))]
span = (inside[-1] - inside[0]) / 1000 if len(inside) > 1 else 1
print('frames=%d fps=%.1f p50_ms=%.2f p99_ms=%.2f max_ms=%.2f first_frame_ms=%.1f early_max_ms=%.1f'
      % (len(inside), (len(inside) - 1) / span, pct(0.5), pct(0.99), periods[-1], first, max(early)))
