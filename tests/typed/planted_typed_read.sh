#!/usr/bin/env bash
# The typed-read check must catch a dialog that reads a typed text itself, in each form it knows,
# name the file, pass on the same copy without it, and hold its list both ways.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
src="$(cd "$here/../.." && pwd)"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
cp -r "$src/gui" "$tmp/"
cp "$here/reads_left.txt" "$tmp/list.txt"
check() { "$here/check_typed_reads.sh" "$tmp" "$tmp/list.txt"; }
check >/dev/null || { echo "clean copy rejected"; check; exit 1; }

file=gui/devices/actors/relay_setup_form.cpp
planted=(
  '    const int group = GroupEdit->text().toInt(&ok);'
  '    const double seconds = TimeEdit->text().trimmed().toDouble();'
  '    const double value = text.toDouble(&ok);'
  '    const int n = std::stoi(text);'
  '    const TTypedOutcome o = model_.ApplyChannelEdit(byte, edit->text().toStdString());'
  '    EditTextToSeconds(TimeEdit, seconds);'
)
for line in "${planted[@]}"; do
  cp "$tmp/$file" "$tmp/planted.keep"
  echo "$line" >> "$tmp/$file"
  if report="$(check)"; then echo "planted read not caught: $line"; exit 1; fi
  grep -qF "$file:" <<<"$report" || { echo "the report does not name $file:"; echo "$report"; exit 1; }
  mv "$tmp/planted.keep" "$tmp/$file"
done

# A listed file that reads no more must leave the list.
echo "$file   planted entry" >> "$tmp/list.txt"
if check >/dev/null; then echo "a stale entry of the list was not caught"; exit 1; fi
cp "$here/reads_left.txt" "$tmp/list.txt"
check >/dev/null || { echo "restored copy rejected"; exit 1; }
echo "planted reads caught"
