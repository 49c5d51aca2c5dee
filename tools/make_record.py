# SPDX-License-Identifier: GPL-3.0-or-later
"""make_record.py LEVEL_FILE LEVEL_NAME STEPS SOLUTION: a best run as the game writes it,
on standard output: the comment lines (the level as its list names it, the FNV-1a hash of
the level file's bytes, the steps, a date) and the solution's runs up to STEPS, the step
that solves the level (as `quarzel-tool replay` reports it)."""
import sys

FNV_OFFSET = 14695981039346656037
FNV_PRIME = 1099511628211
DATE = "2027-01-03 12:00"


def fnv1a(data):
    h = FNV_OFFSET
    for b in data:
        h = ((h ^ b) * FNV_PRIME) % (1 << 64)
    return h


def main():
    level_file, name, steps, solution = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
    with open(level_file, "rb") as f:
        print(f"# level {name}\n# hash {fnv1a(f.read()):016x}\n# steps {steps}\n# date {DATE}")
    left = steps
    with open(solution) as f:
        for line in f:
            words = line.split()
            if not words or words[0].startswith("#") or left == 0:
                continue
            count = min(int(words[0]), left)
            left -= count
            print(count, words[1])


if __name__ == "__main__":
    main()
