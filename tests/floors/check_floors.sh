#!/usr/bin/env bash
# Fails when a ground floor of the core leans on a floor above it: core/platform/ and
# core/model/ may include only themselves, the standard library and outside libraries.
# Usage: check_floors.sh [source root]   (default: the checkout this script lives in)
set -euo pipefail
root="${1:-$(cd "$(dirname "$0")/../.." && pwd)}"
upward='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]((core/(app|radio|devices|setup|workspace|program))|gui|app)/|^[[:space:]]*#[[:space:]]*include[[:space:]]*<Q'
found=0
for floor in core/platform core/model; do
  [ -d "$root/$floor" ] || continue
  while IFS= read -r hit; do
    echo "upward include on a ground floor: ${hit#"$root"/}"
    found=1
  done < <(grep -rnE "$upward" "$root/$floor" --include='*.h' --include='*.cpp' || true)
done
if [ "$found" -ne 0 ]; then
  echo "core/platform and core/model must not include the floors above them (core/app, core/radio, core/devices, core/setup, core/workspace, core/program, gui, Qt)."
  exit 1
fi
echo "floors ok"
