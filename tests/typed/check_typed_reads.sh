#!/usr/bin/env bash
# Fails when a window of the program turns a typed text into a value by itself instead of through
# the typed-field binding of gui/common (TTypedFields): a text converted to a number, a core
# function that parses or takes a value fed straight from a field's text, or the old read helpers.
# A value asked in a prompt of its own goes the same road (AskTypedValue): a window that asks a
# prompt of the toolkit's input box, or through a prompt hook it keeps for its tests, reads the
# answer itself.
# Files that still do are listed in reads_left.txt, each with its reason; a prompt's entry has a
# reason beginning "prompt:" (a text taken whole: a name, a template, a macro), the others are
# texts read. The list is held to both ways: a file not on it fails, and so does a listed file
# that no longer reads, or no longer asks a prompt (take it off the list).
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
    grep -vE '(data|Data|value|property|toVariant|itemData|currentData|tabData|userData)\([^)]*\)'"$number" |
    # A prompt asked the typed road shows a field's text as its title or first answer.
    grep -vE '\bAskTypedValue\(' || true
)"

# A prompt asked of the toolkit's input box, or through a window's prompt hook (a header only
# declares them).
prompt_hits="$(
  cd "$root"
  { grep -rnE 'QInputDialog(::|[[:space:]]+[A-Za-z_]+[[:space:]]*[;({])|\b(AskText|InputQuery|InputValue|AskNumber|AskMacro)[[:space:]]*\(' \
      gui --include='*.cpp' || true; } |
    grep -vE '^[^:]+:[0-9]+:[[:space:]]*#include' || true
)"

# The files listed with a reason of the kind ("prompt" or "read").
listed() {
  { grep -vE '^[[:space:]]*(#|$)' "$list" || true; } |
    awk -v kind="$1" '{ prompt = ($2 == "prompt:"); if ((kind == "prompt") == prompt) print $1 }' | sort -u
}

status=0
# check <hits> <kind> <what to do>
check() {
  local found="$1" kind="$2" advice="$3" allowed file
  allowed="$(listed "$kind")"
  while IFS= read -r file; do
    [ -n "$file" ] || continue
    if ! grep -qxF "$file" <<<"$allowed"; then
      grep -F "$file:" <<<"$found" | sed "s/\$/  ($advice)/"
      status=1
    fi
  done < <(cut -d: -f1 <<<"$found" | sort -u)
  while IFS= read -r file; do
    [ -n "$file" ] || continue
    if ! grep -q "^$file:" <<<"$found"; then
      echo "$file: listed in $(basename "$list") as a $kind but has none any more: take the entry off the list"
      status=1
    fi
  done <<<"$allowed"
}
check "$hits" read "reads a typed text itself: bind the field with TTypedFields"
check "$prompt_hits" prompt "asks a prompt and reads its answer itself: ask it with AskTypedValue, or list a text taken whole"
exit $status
