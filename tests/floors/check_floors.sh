#!/usr/bin/env bash
# Fails when a file of the core leans on a floor above its own, or on another room of its own floor.
# The floors, from the ground up:
#   core/platform < core/model < core/radio, core/setup < core/devices < core/app
#   < core/workspace, core/program
# Rooms side by side on one floor (core/radio and core/setup; core/workspace and core/program)
# never include each other. Each family folder of core/devices/ includes only itself, the files
# directly in core/devices/ and the floors below; those files include no family folder. No file of
# the core includes gui/, app/ or Qt. A folder of the core that is not named here fails the check
# until it is given its floor.
# Usage: check_floors.sh [source root]   (default: the checkout this script lives in)
set -euo pipefail
root="${1:-$(cd "$(dirname "$0")/../.." && pwd)}"
[ -d "$root/core" ] || { echo "no core folder under $root"; exit 1; }

include='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]'
violations="$(
  cd "$root"
  { grep -rnE "$include" core --include='*.h' --include='*.cpp' --include='*.hpp' --include='*.inc' || true; } |
    awk '
      function floorOf(room) {
        if (room == "platform") return 0
        if (room == "model") return 1
        if (room == "radio" || room == "setup") return 2
        if (room == "devices") return 3
        if (room == "app") return 4
        if (room == "workspace" || room == "program") return 5
        return -1
      }
      {
        # grep gives "path:line:text"; the text itself may hold colons.
        file = $0; sub(/:.*/, "", file)
        rest = substr($0, length(file) + 2)
        line = rest; sub(/:.*/, "", line)
        text = substr(rest, length(line) + 2)
        target = text
        sub(/^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]/, "", target)
        sub(/[>"].*$/, "", target)

        n = split(file, from, "/")
        fromRoom = from[2]
        fromFamily = (fromRoom == "devices" && n > 3) ? from[3] : ""
        if (floorOf(fromRoom) < 0) {
          printf "%s:%s: %s  (core/%s/ has no floor: give it one in tests/floors/check_floors.sh)\n", file, line, target, fromRoom
          next
        }
        if (target ~ /^(gui|app)\// || target ~ /^Q/) {
          printf "%s:%s: %s  (above the core)\n", file, line, target
          next
        }
        if (target !~ /^core\//) next
        m = split(target, to, "/")
        toRoom = to[2]
        toFamily = (toRoom == "devices" && m > 3) ? to[3] : ""
        if (floorOf(toRoom) < 0) {
          printf "%s:%s: %s  (core/%s/ has no floor)\n", file, line, target, toRoom
        } else if (floorOf(toRoom) > floorOf(fromRoom)) {
          printf "%s:%s: %s  (core/%s/ stands above core/%s/)\n", file, line, target, toRoom, fromRoom
        } else if (floorOf(toRoom) == floorOf(fromRoom) && toRoom != fromRoom) {
          printf "%s:%s: %s  (core/%s/ and core/%s/ stand side by side)\n", file, line, target, toRoom, fromRoom
        } else if (toRoom == "devices" && fromRoom == "devices" && toFamily != "" && toFamily != fromFamily) {
          if (fromFamily == "")
            printf "%s:%s: %s  (core/devices/ itself includes no family folder)\n", file, line, target
          else
            printf "%s:%s: %s  (one device family includes another: move the shared file to core/devices/)\n", file, line, target
        }
      }'
)"
if [ -n "$violations" ]; then
  echo "$violations"
  echo "A file of the core includes only its own folder and the floors below it (see tests/floors/check_floors.sh)."
  exit 1
fi
echo "floors ok"
