#!/bin/sh
# The include check catches a wrong-way include in a small tree, naming file and line,
# and passes the same tree once the include is gone.
set -eu
tool="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir -p "$dir/src/platform" "$dir/src/data" "$dir/tests/platform"
printf 'platform:\ndata: platform\ntests/platform: platform\n' > "$dir/layers.txt"
printf '#pragma once\n' > "$dir/src/data/Row.h"
printf '#pragma once\n' > "$dir/src/platform/log.h"
printf '#include "platform/log.h"\n#include "data/Row.h"\n' > "$dir/src/platform/log.cpp"
printf '#include "data/Row.h"\n' > "$dir/src/data/Row.cpp"
printf '#include "platform/log.h"\n' > "$dir/tests/platform/log_test.cpp"
if out=$("$tool" "$dir/layers.txt" "$dir"); then
  echo "expected a failure, got: $out"; exit 1
fi
echo "$out" | grep -qx 'src/platform/log.cpp:2: platform may not include data (data/Row.h)' || { echo "wrong report: $out"; exit 1; }
echo "$out" | grep -qx '5 files, 4 includes, 1 wrong' || { echo "wrong summary: $out"; exit 1; }
printf '#include "platform/log.h"\n' > "$dir/src/platform/log.cpp"
"$tool" "$dir/layers.txt" "$dir" >/dev/null || { echo "a clean tree failed"; exit 1; }
# A room the rules do not name is an error too, so a new folder cannot slip past.
mkdir -p "$dir/src/extra" && printf '\n' > "$dir/src/extra/a.cpp"
if "$tool" "$dir/layers.txt" "$dir" >/dev/null; then echo "an unknown room passed"; exit 1; fi
echo ok
