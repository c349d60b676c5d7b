#!/usr/bin/env bash
# The floor check must catch an upward include planted in a copy of the ground floors,
# and pass on the same copy without it.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
src="$(cd "$here/../.." && pwd)"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/core"
cp -r "$src/core/model" "$src/core/platform" "$tmp/core/"
"$here/check_floors.sh" "$tmp" >/dev/null || { echo "clean copy rejected"; exit 1; }
for planted in '#include "core/devices/device_template_list.h"' '#  include <QString>' '#include "gui/main/main_form.h"'; do
  echo "$planted" >> "$tmp/core/model/element.h"
  if "$here/check_floors.sh" "$tmp" >/dev/null; then
    echo "planted include not caught: $planted"; exit 1
  fi
  sed -i '$d' "$tmp/core/model/element.h"
done
echo "planted includes caught"
