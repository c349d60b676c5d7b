#!/usr/bin/env bash
# The floor check must catch every kind of wrong include planted in a copy of the core, name the
# file and the include it caught, and pass on the same copy without it.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
src="$(cd "$here/../.." && pwd)"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
cp -r "$src/core" "$tmp/"
"$here/check_floors.sh" "$tmp" >/dev/null || { echo "clean copy rejected"; "$here/check_floors.sh" "$tmp"; exit 1; }

# Each case: the file that gets the include, and the include. "upward": a floor leans on one above
# it; "rooms": a room leans on another of its own floor, or a device family on another family.
upward=(
  'core/model/element.h|#include "core/devices/device_template_list.h"'
  'core/model/element.h|#  include <QString>'
  'core/model/element.h|#include "gui/main/main_form.h"'
  'core/platform/ini_file.h|#include "core/model/element.h"'
  'core/radio/com_kernel.h|#include "core/app/app_setup.h"'
  'core/setup/element_setup.h|#include <core/devices/device_template_list.h>'
  'core/devices/device_template_list.h|#include "core/app/project_file.h"'
  'core/devices/dali/dali_lamp.h|#include "core/app/init_element.h"'
  'core/app/project_file.h|#include "core/workspace/main_window_core.h"'
  'core/workspace/main_window_core.h|#include "app/anything.h"'
)
rooms=(
  'core/setup/element_setup.h|#include "core/radio/com_kernel.h"'
  'core/radio/com_kernel.h|#include "core/setup/element_setup.h"'
  'core/workspace/main_window_core.h|#include "core/program/anything.h"'
  'core/program/program_context_root.cpp|#include "core/workspace/main_window_core.h"'
  'core/devices/dali/dali_lamp.h|#include "core/devices/actors/element_dimm1.h"'
  'core/devices/device_template_list.h|#include "core/devices/actors/element_dimm1.h"'
)
case "${1:-upward}" in
  upward) cases=("${upward[@]}") ;;
  rooms) cases=("${rooms[@]}") ;;
  *) echo "usage: $0 [upward|rooms]"; exit 2 ;;
esac
for entry in "${cases[@]}"; do
  file="${entry%%|*}"
  planted="${entry#*|}"
  [ -f "$tmp/$file" ] || { echo "no file to plant in: $file"; exit 1; }
  cp "$tmp/$file" "$tmp/planted.keep"
  echo "$planted" >> "$tmp/$file"
  if report="$("$here/check_floors.sh" "$tmp")"; then
    echo "planted include not caught: $file: $planted"; exit 1
  fi
  target="$(sed -E 's/^[^<"]*[<"]([^>"]+)[>"].*/\1/' <<<"$planted")"
  grep -qF "$file:" <<<"$report" && grep -qF "$target" <<<"$report" ||
    { echo "the report does not name $file and $target:"; echo "$report"; exit 1; }
  mv "$tmp/planted.keep" "$tmp/$file"
done

# A new folder of the core must be given its floor before it passes.
mkdir "$tmp/core/newroom"
echo '#include "core/model/element.h"' > "$tmp/core/newroom/thing.h"
if "$here/check_floors.sh" "$tmp" >/dev/null; then echo "a folder without a floor was not caught"; exit 1; fi
rm -r "$tmp/core/newroom"
"$here/check_floors.sh" "$tmp" >/dev/null || { echo "restored copy rejected"; exit 1; }
echo "planted includes caught"
