# Reads a Markdown file, or with -v man=1 a manual page's roff source, and
# prints its blocks for readme-plan.awk, each as
#   B <tab> FILE <tab> LINE <tab> LANG <tab> MARK
#   L <tab> TEXT        (each line of the block, in order)
#   E
# A Markdown block is a fenced one (``` or ~~~, indented or not); LANG is its
# info string. A manual page's block is one between .nf and .fi, LANG "man",
# its text decoded from roff. MARK is the text of the test mark that ends on
# the line just before the block, without its delimiters: an HTML comment
# "<!-- test: ... -->" in Markdown, ".\" test: ..." lines in roff; empty
# where there is none. What cannot be read is printed as
#   X <tab> FILE <tab> LINE <tab> WHAT

BEGIN { OFS = "\t"; file = ARGV[1] }

function trim(s) {
  sub(/^[ \t]+/, "", s)
  sub(/[ \t]+$/, "", s)
  return s
}

# The text of a manual page's line as a reader sees it; only the escapes the
# examples need are known.
function decode(s,    out, c, two) {
  out = ""
  while (s != "") {
    c = substr(s, 1, 1)
    if (c != "\\") {
      out = out c
      s = substr(s, 2)
      continue
    }
    two = substr(s, 2, 1)
    if (two == "e" || two == "\\") { out = out "\\"; s = substr(s, 3) }
    else if (two == "-") { out = out "-"; s = substr(s, 3) }
    else if (two == "&") { s = substr(s, 3) }
    else if (substr(s, 2, 3) == "(aq") { out = out "'"; s = substr(s, 5) }
    else if (substr(s, 2, 3) == "(dq") { out = out "\""; s = substr(s, 5) }
    else {
      print "X", file, FNR, "an escape the README tests cannot read: " substr(s, 1, 4)
      return out s
    }
  }
  return out
}

# --- Markdown ----------------------------------------------------------------

!man && in_block {
  line = $0
  if (match(line, "^[ ]*" fence_char fence_char fence_char)) {
    rest = substr(line, RLENGTH + 1)
    run = 3
    while (substr(rest, 1, 1) == fence_char) { rest = substr(rest, 2); run++ }
    if (run >= fence_length && trim(rest) == "") {
      print "E"
      in_block = 0
      next
    }
  }
  # The fence's indentation is not part of the text.
  for (i = 0; i < indent && substr(line, 1, 1) == " "; i++) line = substr(line, 2)
  print "L", line
  next
}

!man && in_comment {
  text = $0
  if (index(text, "-->")) {
    sub(/-->.*/, "", text)
    in_comment = 0
    comment_end = FNR
  }
  comment = comment " " trim(text)
  next
}

!man && /^[ ]*<!--[ ]*test:/ {
  text = $0
  sub(/^[ ]*<!--[ ]*test:/, "", text)
  comment = ""
  if (index(text, "-->")) {
    sub(/-->.*/, "", text)
    comment_end = FNR
  } else {
    in_comment = 1
  }
  comment = trim(text)
  next
}

!man && /^[ ]*(```|~~~)/ {
  line = $0
  indent = 0
  while (substr(line, 1, 1) == " ") { line = substr(line, 2); indent++ }
  fence_char = substr(line, 1, 1)
  fence_length = 0
  while (substr(line, 1, 1) == fence_char) { line = substr(line, 2); fence_length++ }
  split(trim(line), words, /[ \t]+/)
  mark = (comment_end == FNR - 1) ? trim(comment) : ""
  print "B", file, FNR, words[1], mark
  in_block = 1
  next
}

# --- roff ----------------------------------------------------------------------

man && in_block {
  if ($0 == ".fi") {
    print "E"
    in_block = 0
    next
  }
  if ($0 ~ /^[.']/) print "X", file, FNR, "a request inside an example: " $0
  print "L", decode($0)
  next
}

man && /^\.\\"[ ]*test:/ {
  text = $0
  sub(/^\.\\"[ ]*test:/, "", text)
  comment = trim(text)
  comment_end = FNR
  next
}

# A mark may go on over several comment lines.
man && /^\.\\"/ && comment_end == FNR - 1 && comment != "" {
  text = $0
  sub(/^\.\\"/, "", text)
  comment = comment " " trim(text)
  comment_end = FNR
  next
}

man && $0 == ".nf" {
  mark = (comment_end == FNR - 1) ? comment : ""
  print "B", file, FNR, "man", mark
  in_block = 1
  next
}

END {
  if (in_block) print "X", file, FNR, "a block that is never closed"
  if (in_comment) print "X", file, FNR, "a test mark that is never closed"
}
