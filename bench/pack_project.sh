#!/usr/bin/env bash
# Wall time and peak memory of `lumenkite pack` on a generated project of N files (default
# 2000): tables, templates that refer to tables and pictures, and pictures, in 20 bundles.
#   bench/pack_project.sh [FILES] [LUMENKITE] [PICTURE_KIB]
# LUMENKITE defaults to the optimised build of scripts/bench (build/bench). With PICTURE_KIB
# every tenth file is a picture of that many KiB of random bytes (large files) instead of a
# small PNG. PACK_INSTALL=1 also installs into a per-user folder inside the generated project
# (the default run of pack), instead of --no-install.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
files=${1:-2000}
lumenkite=${2:-$root/build/bench/apps/lumenkite/lumenkite}
picture_kib=${3:-}
if [ ! -x "$lumenkite" ]; then
  echo "no lumenkite at $lumenkite: run scripts/bench first, or name the binary" >&2
  exit 2
fi
project=$(mktemp -d)
trap 'rm -rf "$project"' EXIT
picture="$root/tests/engine/data/asset_project/Assets/Art/UI/pic.png"

layout='{"name":"pack-bench","bundles":['
for b in $(seq 0 19); do
  [ "$b" -gt 0 ] && layout+=','
  layout+="{\"name\":\"part$b\",\"include\":[\"Assets/AssetBundle/Part$b/\"]}"
done
layout+=']}'
mkdir -p "$project/ProjectSettings"
echo "$layout" > "$project/ProjectSettings/project.json"

row=$(printf '{"ID":%%d,"Name":"item %%d","Cost":%%d,"Text":"%s"}' "$(head -c 600 /dev/zero | tr '\0' 'x')")
for i in $(seq 0 $((files - 1))); do
  b=$((i % 20))
  dir="$project/Assets/AssetBundle/Part$b"
  mkdir -p "$dir"
  case $((i % 10)) in
    0) if [ -n "$picture_kib" ]; then head -c "$((picture_kib * 1024))" /dev/urandom > "$dir/pic$i.png"
       else cp "$picture" "$dir/pic$i.png"; fi ;;
    1|2)
      # Templates of the first ten bundles refer to a table of a later bundle and to a picture
      # of Part10; the others to a table of their own bundle: dependencies without a cycle.
      if [ "$b" -lt 10 ]; then table=$((i + 12)); else table=$((i + 2)); fi
      pic=$(( (i / 20) * 20 + 10 ))
      printf '{"format":"lumenkite-template","version":1,"objects":[{"name":"T%d","components":[]}],"uses":["Assets/AssetBundle/Part%d/table%d.json","Assets/AssetBundle/Part10/pic%d.png"]}' \
        "$i" "$((table % 20))" "$table" "$pic" > "$dir/t$i.template" ;;
    *)
      { printf '['
        for r in 0 1 2; do [ $r -gt 0 ] && printf ','; printf "$row" $((i * 3 + r)) $r $r; done
        printf ']'; } > "$dir/table$i.json" ;;
  esac
done
install="--no-install"
if [ "${PACK_INSTALL:-0}" = 1 ]; then install="--user-data $project/user"; fi
echo "project: $files files in 20 bundles ($(du -sh "$project/Assets" | cut -f1))"
/usr/bin/time -o "$project/time.txt" -f "wall %e s, peak memory %M KiB" \
  "$lumenkite" pack "$project" $install > "$project/pack.log"
tail -n 1 "$project/pack.log"
cat "$project/time.txt"
