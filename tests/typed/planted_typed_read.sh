#!/usr/bin/env bash
# The typed-read check must catch a dialog that reads a typed text itself, in each form it knows,
# also the answer of a prompt it asks, name the file, pass on the same copy without it, and hold
# its list both ways and kind by kind.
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
# A prompt's answer read in the window: the toolkit's input box, or a prompt hook. The last is
# planted in a file listed for a read of another kind: a prompt needs an entry of its own.
prompted=(
  '    const QString typed = QInputDialog::getText(this, title, prompt);'
  '    const int group = QInputDialog::getInt(this, title, prompt, 1, 1, 2047);'
  '    QInputDialog box(this);'
  '    const std::optional<QString> answer = AskText(title, prompt, value);'
)
plant() {  # plant <file> <line>
  cp "$tmp/$1" "$tmp/planted.keep"
  echo "$2" >> "$tmp/$1"
  if report="$(check)"; then echo "planted read not caught: $2"; exit 1; fi
  grep -qF "$1:" <<<"$report" || { echo "the report does not name $1:"; echo "$report"; exit 1; }
  mv "$tmp/planted.keep" "$tmp/$1"
}
for line in "${planted[@]}" "${prompted[@]}"; do plant "$file" "$line"; done
listedForARead=gui/devices/gateways/pcb_keyboard_page.cpp
grep -q "^$listedForARead " "$here/reads_left.txt" || { echo "$listedForARead is no longer listed: plant elsewhere"; exit 1; }
plant "$listedForARead" "${prompted[0]}"

# A listed file that reads no more, or asks no prompt any more, must leave the list.
for entry in "$file   planted entry" "$file   prompt: planted entry"; do
  echo "$entry" >> "$tmp/list.txt"
  if check >/dev/null; then echo "a stale entry of the list was not caught: $entry"; exit 1; fi
  cp "$here/reads_left.txt" "$tmp/list.txt"
done
check >/dev/null || { echo "restored copy rejected"; exit 1; }
echo "planted reads caught"
