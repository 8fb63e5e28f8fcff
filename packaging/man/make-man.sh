#!/bin/sh
# Builds a compressed manual page from a template and the program's own
# --help texts, so the page always says what the program says.
#   make-man.sh PROGRAM TEMPLATE OUTPUT.gz VERSION DATE
# Template lines replaced by generated markup:
#   @HELP@         the whole `PROGRAM --help` (synopsis, description, options)
#   @SYNOPSIS@     the usage line of `PROGRAM --help`
#   @COMMANDS@     one subsection per command listed under "commands:",
#                  from `PROGRAM COMMAND --help`
#   @EXIT_STATUS@  the "exit codes:" paragraph as a list
#   @EXAMPLES@     every command's example
# and @VERSION@, @DATE@ anywhere.
set -eu
program=$1 template=$2 output=$3 version=$4 date=$5
here=$(dirname "$0")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$program" --help > "$work/help"
awk -v level=page -f "$here/help2roff.awk" "$work/help" > "$work/HELP"

awk '/^[Uu]sage: /{u=1} u&&/^ *$/{exit} u' "$work/help" |
    awk -v level=command -f "$here/help2roff.awk" > "$work/SYNOPSIS"

# "commands:" then "  name   summary" lines up to a blank line.
awk '/^commands:$/{c=1;next} c&&/^ *$/{exit} c{print $1}' "$work/help" > "$work/names"
: > "$work/COMMANDS"
: > "$work/EXAMPLES"
while read -r name; do
    summary=$(awk -v n="$name" '/^commands:$/{c=1;next} c&&$1==n{sub(/^ *[^ ]+ +/,"");print;exit}' "$work/help")
    "$program" "$name" --help > "$work/cmd"
    {
        printf '.SS %s\n' "$name"
        printf '%s\n' "$summary" | awk -v level=command -f "$here/help2roff.awk"
        awk -v level=command -f "$here/help2roff.awk" "$work/cmd"
    } >> "$work/COMMANDS"
    awk '/^[Ee]xample: /' "$work/cmd" | sed 's/^[Ee]xample: *//' | while read -r example; do
        printf '.PP\n%s:\n' "$summary" | sed 's/^./\u&/; s/-/\\-/g'
        printf '.RS 4\n.nf\n%s\n.fi\n.RE\n' "$(printf '%s' "$example" | sed 's/\\/\\e/g; s/-/\\-/g')"
    done >> "$work/EXAMPLES"
done < "$work/names"

# "exit codes:" then "0 done, 1 operation failed, ..." over several lines.
awk '/^exit codes:$/{c=1;next} c&&/^ *$/{exit} c{printf "%s ", $0}' "$work/help" |
    sed 's/^ *//; s/ *$//; s/  */ /g; s/, \([0-9][0-9]* \)/\n\1/g' |
    awk 'NF{code=$1; sub(/^[0-9]+ /, ""); print ".TP\n.B " code; gsub(/-/, "\\-"); print}' > "$work/EXIT_STATUS"

awk -v dir="$work" -v version="$version" -v date="$date" '
    /^@[A-Z_]+@$/ {
        f = dir "/" substr($0, 2, length($0) - 2)
        while ((getline line < f) > 0) print line
        close(f)
        next
    }
    { gsub(/@VERSION@/, version); gsub(/@DATE@/, date); print }
' "$template" > "$work/page"

# Whole or not at all: a page cut short never replaces a good one.
gzip -9n -c "$work/page" > "$output.part"
mv -f "$output.part" "$output"
