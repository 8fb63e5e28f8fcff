# Turns a program's --help text into manual page markup.
#   level=page     usage -> SYNOPSIS, text -> DESCRIPTION, options -> OPTIONS,
#                  a short line ending in ':' -> a section of its own
#   level=command  one subcommand inside a section: usage as a literal block,
#                  options as a tagged list, headings as subsections
# Lines starting "example:" become indented literal blocks. Every character
# of the help text is escaped, so the text can say anything.

function esc(s,    out, i, c, bold) {
    out = ""
    bold = 0
    for (i = 1; i <= length(s); ++i) {
        c = substr(s, i, 1)
        if (c == "\\") out = out "\\e"
        else if (c == "-") out = out "\\-"
        else if (c == "`") { out = out (bold ? "\\fR" : "\\fB"); bold = !bold }
        else out = out c
    }
    if (bold) out = out "\\fR"
    if (out ~ /^[.']/) out = "\\&" out
    return out
}

# "--output FILE" -> bold option names, italic values.
function term(s,    n, parts, i, out, p, tail) {
    n = split(s, parts, / /)
    out = ""
    for (i = 1; i <= n; ++i) {
        p = parts[i]
        tail = ""
        if (p ~ /,$/) { tail = ","; p = substr(p, 1, length(p) - 1) }
        if (i == 1 || p ~ /^-/) out = out "\\fB" esc(p) "\\fR" tail
        else out = out "\\fI" esc(p) "\\fR" tail
        if (i < n) out = out " "
    }
    return out
}

function indent(s) { match(s, /^ */); return RLENGTH }
function trim(s) { sub(/^ +/, "", s); sub(/ +$/, "", s); return s }

function close_usage() { if (state == "usage") print ".fi"; }

function paragraph() {
    close_usage()
    if (state != "text" || blank) print ".PP"
    state = "text"
}

BEGIN { state = "start"; blank = 0; described = 0; options = 0 }

{ sub(/\r$/, "") }

/^ *$/ { close_usage(); if (state == "usage") state = "text"; blank = 1; next }

/^[Uu]sage: / {
    close_usage()
    line = substr($0, 8)
    if (level == "page") print ".SH SYNOPSIS"
    else print ".PP"
    print ".nf"
    print esc(line)
    state = "usage"; blank = 0
    next
}

state == "usage" && /^ / { print esc(substr($0, 8)); next }

/^[Ee]xample: */ {
    close_usage()
    line = $0; sub(/^[Ee]xample: */, "", line)
    print ".PP"
    print "Example:"
    print ".RS 4"
    print ".nf"
    print esc(line)
    print ".fi"
    print ".RE"
    state = "example"; blank = 0
    next
}

# A heading: short, at the margin, ending in a colon.
/^[A-Za-z][^:]*:$/ && length($0) < 40 {
    close_usage()
    head = substr($0, 1, length($0) - 1)
    if (level == "page") print ".SH \"" toupper(esc(head)) "\""
    else print ".SS \"" esc(head) "\""
    state = "heading"; blank = 0; described = 1
    next
}

# Continuation of an item's description: indented deeper than the item.
state == "item" && indent($0) > itemIndent + 1 { print esc(trim($0)); blank = 0; next }

# An item: indented, a term, then two spaces or more and its description
# (or a lone option, whose description follows on the next lines).
/^  *[^ ]/ && (/^ +[^ ]+( [^ ]+)*  +[^ ]/ || /^ +[-\/]/) {
    close_usage()
    if (level == "page" && !options && !described) { print ".SH OPTIONS"; options = 1 }
    itemIndent = indent($0)
    line = trim($0)
    gap = match(line, /  +/)
    print ".TP"
    if (gap) {
        print term(substr(line, 1, gap - 1))
        print esc(trim(substr(line, gap)))
    } else {
        print term(line)
    }
    state = "item"; blank = 0
    next
}

{
    if (level == "page" && state == "usage") { close_usage(); print ".SH DESCRIPTION"; state = "desc" }
    if (state == "desc" && !blank) { print esc(trim($0)); next }
    paragraph()
    print esc(trim($0))
    blank = 0
}

END { close_usage() }
