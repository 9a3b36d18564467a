#!/bin/sh
# heartspell-tables end to end: a binary copy dumps exactly like its text, and a broken
# table makes dump fail with the file and line of the fault.
# usage: tables_tool_test.sh TOOL DATATABLES_DIR
set -eu
tool=$1
tables=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

for name in StoryDialog UIForm Sound Girl; do
    "$tool" encode "$tables/$name.txt" "$tmp/$name.bytes"
    "$tool" dump "$tables/$name.txt" > "$tmp/$name.text.json"
    "$tool" dump "$tmp/$name.bytes" > "$tmp/$name.bytes.json"
    cmp "$tmp/$name.text.json" "$tmp/$name.bytes.json"
    [ -s "$tmp/$name.text.json" ]
done

# An instance suffix still names the row type.
cp "$tables/Music.txt" "$tmp/Music_extra.txt"
"$tool" dump "$tmp/Music_extra.txt" | grep -q '"AssetName"'

printf '# bad\n\t1\t\tMainScene\tnone\n' > "$tmp/Scene.txt"
if "$tool" dump "$tmp/Scene.txt" > "$tmp/out" 2> "$tmp/err"; then
    echo "dump of a broken table succeeded"; exit 1
fi
grep -q 'Scene.txt:2: ' "$tmp/err" || { echo "no file:line in: $(cat "$tmp/err")"; exit 1; }

if "$tool" dump "$tmp/Nope.txt" 2> /dev/null; then
    echo "dump of an unknown row type succeeded"; exit 1
fi
echo ok
