#!/usr/bin/env bash
# Fails when a window of the program turns a typed text into a value by itself instead of through
# the typed-field binding of gui/common (TTypedFields): a text converted to a number, a core
# function that parses or takes a value fed straight from a field's text, or the old read helpers.
# Files that still read a text themselves are listed in reads_left.txt, each with its reason; the
# list is held to both ways: a file not on it fails, and so does a listed file that no longer reads
# (take it off the list).
# Usage: check_typed_reads.sh [source root] [list]   (default: this checkout and its list)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="${1:-$(cd "$here/../.." && pwd)}"
list="${2:-$here/reads_left.txt}"
[ -d "$root/gui" ] || { echo "no gui folder under $root"; exit 1; }

number='\.to(Int|UInt|Long|LongLong|ULong|ULongLong|Short|UShort|Double|Float)\('
patterns=(
  # A field's text made a number.
  "(text|displayText|cleanText)\(\)(\.trimmed\(\)|\.simplified\(\))?$number"
  # A QString made a number with its success flag (a typed text kept in a variable first).
  "^[^/]*[A-Za-z_)]$number&"
  "QLocale[^;]*$number"
  '\bstd::sto(i|l|ll|ul|ull|f|d|ld)\(|[^_A-Za-z]strto(l|ul|ll|ull|d|f|ld)\('
  # A core function that parses or takes a value, given a field's text.
  '\b[A-Za-z_]*(Apply|Take|Parse|Read|Typed|TextTo|ToValue|ToNumber|ToSeconds|ToLevel|ToTime|Convert)[A-Za-z_]*\([^;]*\b(text|displayText)\(\)'
  # The same, given a typed text kept in a variable first.
  '\b[A-Za-z_]*(Apply|Take|Parse|Typed|TextTo|ToValue|ToNumber|ToSeconds|ToLevel|ToTime|Convert|Store|InRange|StrTo)[A-Za-z_]*\([^;]*\b(text|typed)(\.trimmed\(\))?\.toStdString\(\)'
  # The program's number parsers, called in a window.
  '\b(FloatInRange|TryStrTo[A-Za-z]*|HexStrToInt[A-Za-z]*)\('
  # The old read helpers, which parse in the dialog.
  '\b(EditTextToSeconds|EditFloatInRange|EditPercentToLevel)\('
)
joined="$(IFS='|'; echo "${patterns[*]}")"

hits="$(
  cd "$root"
  { grep -rnE "$joined" gui --include='*.cpp' --include='*.h' || true; } |
    grep -vE '^gui/common/(typed_fields|typed_field_notes|validated_edits|spin_box_typing)\.' |
    # A value the program put in an item or a property is no typed text.
    grep -vE '(data|Data|value|property|toVariant|itemData|currentData|tabData|userData)\([^)]*\)'"$number" || true
)"

allowed="$({ grep -vE '^[[:space:]]*(#|$)' "$list" || true; } | awk '{print $1}' | sort -u)"
status=0
while IFS= read -r file; do
  [ -n "$file" ] || continue
  if ! grep -qxF "$file" <<<"$allowed"; then
    grep -F "$file:" <<<"$hits" | sed 's/$/  (reads a typed text itself: bind the field with TTypedFields)/'
    status=1
  fi
done < <(cut -d: -f1 <<<"$hits" | sort -u)
while IFS= read -r file; do
  [ -n "$file" ] || continue
  if ! grep -q "^$file:" <<<"$hits"; then
    echo "$file: listed in $(basename "$list") but reads no typed text any more: take it off the list"
    status=1
  fi
done <<<"$allowed"
exit $status
