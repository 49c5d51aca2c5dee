#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# check_spdx.sh [SOURCE_DIR]: every source file of the tree (C and C++ sources and headers,
# their templates, shell, Python and CMake files, the CI script) names the project's licence
# in its first three lines; the files that do not are listed, and the exit status is 1.
set -u
cd "${1:-$(dirname "$0")/..}" || exit 2
licence='SPDX-License-Identifier: GPL-3.0-or-later'
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  files=$(git ls-files --cached --others --exclude-standard)
else
  files=$(find . -path ./build -prune -o -path './build-*' -prune -o -type f -print | sed 's|^\./||')
fi
missing=0
while IFS= read -r f; do
  case $f in
    *.cpp|*.h|*.c|*.h.in|*.sh|*.bash|*.py|*.cmake|CMakeLists.txt|*/CMakeLists.txt|.ci/run) ;;
    *) continue ;;
  esac
  [ -f "$f" ] || continue
  head -n 3 "$f" | grep -qF "$licence" && continue
  echo "$f"
  missing=$((missing + 1))
done <<<"$files"
[ "$missing" -eq 0 ] || { echo "$missing source file(s) without '$licence' in their first three lines"; exit 1; }
echo "spdx: every source file names the licence"
