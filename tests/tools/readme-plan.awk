# Reads the blocks that readme-blocks.awk printed, with their test marks, and
#   -v mode=list  checks every mark and lists every block with what becomes of
#                 it; prints what is wrong and exits 1 where anything is.
#                 -v known="NAME..." are the tests the suite registers.
#   -v mode=plan  writes into -v dir=FOLDER what test -v name=NAME runs, for
#                 readme.sh (-v root=1 inside the Debian 13 root): for each
#                 run, in order, N.sh (its commands) or N.console (a console
#                 transcript's command), N.expect.K and N.quoted.K (each
#                 output it must show, as one ERE a line and as the block has
#                 it), and the list of runs in "runs":
#                 N <tab> sh|console <tab> FILE:LINE <tab> DESTDIR or -.
# tests/README.md describes the marks.

BEGIN { FS = "\t"; problems = 0 }

function problem(where, what) {
  print where ": " what
  problems++
}

function trim(s) {
  sub(/^[ \t]+/, "", s)
  sub(/[ \t]+$/, "", s)
  return s
}

# Splits a mark into m_kind (run, root, output, console, suite, not-run),
# m_name, m_reason, m_destdir, the lines not run (m_skip[N], m_skip_count) and
# the variable parts (m_text[K] ~ m_ere[K], m_patterns); m_error says what is
# wrong with it.
function read_mark(mark,    clauses, n, i, c, kind, words) {
  m_kind = m_name = m_reason = m_error = ""
  m_destdir = m_patterns = m_skip_count = 0
  split("", m_skip)
  n = split(mark, clauses, ";")
  for (i = 1; i <= n; i++) {
    c = trim(clauses[i])
    kind = ""
    if (c ~ /^(run|root|output|console) [a-z0-9-]+$/) {
      split(c, words, " ")
      kind = words[1]
      m_name = words[2]
    } else if (c ~ /^suite(: .+)?$/) {
      kind = "suite"
      m_reason = (c == "suite") ? "the suite" : "the suite (" trim(substr(c, 7)) ")"
    } else if (c ~ /^not run: ./) {
      kind = "not-run"
      m_reason = trim(substr(c, 9))
    } else if (c == "DESTDIR") {
      m_destdir = 1
    } else if (c ~ /^line [0-9]+ (suite(: .+)?|not run: .+)$/) {
      split(c, words, " ")
      c = substr(c, length("line " words[2]) + 2)
      m_skip[words[2] + 0] = (c == "suite") ? "the suite" : (c ~ /^suite/) ? "the suite (" trim(substr(c, 7)) ")" : c
      m_skip_count++
    } else if (c ~ /^[^ ]+ ~ ./) {
      m_patterns++
      m_text[m_patterns] = substr(c, 1, index(c, " ~ ") - 1)
      m_ere[m_patterns] = trim(substr(c, index(c, " ~ ") + 3))
    } else {
      m_error = "a clause the README tests do not know: '" c "'"
      return
    }
    if (kind != "") {
      if (m_kind != "") {
        m_error = "both '" m_kind "' and '" kind "'"
        return
      }
      m_kind = kind
    }
  }
  if (m_kind == "") m_error = "says neither run, root, output, console, suite nor not run"
}

# The text as an ERE for grep -E -x: itself, with each variable part as its
# pattern.
function ere(s,    out, k, c, hit) {
  out = ""
  while (s != "") {
    hit = 0
    for (k = 1; k <= m_patterns; k++) {
      if (substr(s, 1, length(m_text[k])) == m_text[k]) {
        out = out "(" m_ere[k] ")"
        s = substr(s, length(m_text[k]) + 1)
        hit = 1
        break
      }
    }
    if (hit) continue
    c = substr(s, 1, 1)
    out = out (index("\\.[]()*+?{}|^$", c) ? "\\" c : c)
    s = substr(s, 2)
  }
  return out
}

# A command line goes on in the next one.
function continues(s) {
  sub(/[ \t]+$/, "", s)
  return s ~ /(\\|&&|\|\||\|)$/
}

$1 == "X" { problem($2 ":" $3, $4); next }
$1 == "B" {
  b_file = $2; b_line = $3; b_lang = $4; b_mark = $5
  b_count = 0
  next
}
$1 == "L" { b_text[++b_count] = substr($0, 3); next }
$1 == "E" { block(); next }

function block(    where) {
  where = b_file ":" b_line
  if (mode == "list") blocks++
  if (b_mark == "") {
    if (mode == "list") problem(where, "a " (b_lang == "" ? "plain" : b_lang) " block without a test mark (tests/README.md tells how to mark it)")
    return
  }
  read_mark(b_mark)
  if (m_error != "") {
    if (mode == "list") problem(where, "its test mark " m_error)
    return
  }
  if (mode == "list") list(where)
  else if (m_name == name) plan(where)
}

function list(where,    what, i, k, found) {
  if (m_name != "" && index(" " known " ", " " m_name " ") == 0)
    problem(where, "names readme." m_name ", which the suite does not register (tests/cases/readme.cmake)")
  if ((m_kind == "run" || m_kind == "root") && b_lang != "sh" && b_lang != "man")
    problem(where, "only sh blocks and a manual page's examples run, not " b_lang)
  if (m_kind == "output" && !((b_file SUBSEP m_name) in last_run))
    problem(where, "is the output of readme." m_name ", which runs no block before it in " b_file)
  if (m_kind == "console" && b_text[1] !~ /> ./)
    problem(where, "is no console transcript: its first line is no prompt with a command")
  if (m_patterns && m_kind != "output" && m_kind != "console" && b_lang != "man")
    problem(where, "gives variable parts, but only outputs have them")
  for (k = 1; k <= m_patterns; k++) {
    found = 0
    for (i = 1; i <= b_count; i++) if (index(b_text[i], m_text[k])) found = 1
    if (!found) problem(where, "its variable part '" m_text[k] "' is not in the block")
  }
  if (m_skip_count && m_kind != "run" && m_kind != "root")
    problem(where, "leaves lines out, but runs none")
  if (m_destdir && m_kind != "run" && m_kind != "root")
    problem(where, "says DESTDIR, but runs nothing")
  for (i in m_skip) {
    i += 0
    if (i < 1 || i > b_count) problem(where, "leaves out line " i ", but has " b_count)
    else if (i > 1 && continues(b_text[i - 1])) problem(where, "leaves out line " i ", which goes on from line " (i - 1))
  }

  if (m_kind == "run" || m_kind == "root") {
    last_run[b_file, m_name] = 1
    used[m_name] = 1
    what = (m_kind == "run" ? "run by readme." : "run only in the Debian 13 root, by readme.") m_name
    if (m_destdir) what = what ", installing under DESTDIR"
    for (i = 1; i <= b_count; i++) if (i in m_skip) what = what "; line " i ": " m_skip[i]
    count[m_kind == "run" ? "run" : "root only"]++
    skipped += m_skip_count
  } else if (m_kind == "output") {
    what = "output, compared by readme." m_name
    count["output"]++
  } else if (m_kind == "console") {
    used[m_name] = 1
    what = "console transcript, run and compared by readme." m_name
    count["console"]++
  } else {
    what = "not run: " m_reason
    count[m_kind == "suite" ? "suite" : "not run"]++
  }
  print where " " (b_lang == "" ? "plain" : b_lang) ": " what
}

# Writes file FILE in dir, line by line from the array given.
function write_lines(file, lines, n,    i) {
  printf "" >(dir "/" file)
  for (i = 1; i <= n; i++) print lines[i] >(dir "/" file)
  close(dir "/" file)
}

function new_run(where, kind) {
  runs++
  print runs "\t" kind "\t" where "\t" (m_destdir ? "DESTDIR" : "-") >(dir "/runs")
  expects[runs] = 0
  return runs
}

function add_expect(run, lines, n,    i, k, quoted, res) {
  k = ++expects[run]
  for (i = 1; i <= n; i++) {
    quoted[i] = lines[i]
    res[i] = ere(lines[i])
  }
  write_lines(run ".quoted." k, quoted, n)
  write_lines(run ".expect." k, res, n)
}

function plan(where,    i, j, n, first, run, script, outs, cmd) {
  if (m_kind == "root" && !root) {
    current = 0
    return
  }
  if (m_kind == "output") {
    if (current) add_expect(current, b_text, b_count)
    return
  }
  if (m_kind == "console") {
    run = new_run(where, "console")
    cmd = b_text[1]
    sub(/^[^>]*> */, "", cmd)
    print cmd >(dir "/" run ".console")
    close(dir "/" run ".console")
    n = 0
    for (i = 2; i <= b_count; i++) outs[++n] = b_text[i]
    add_expect(run, outs, n)
    return
  }
  if (m_kind != "run" && m_kind != "root") return

  if (b_lang == "man") {
    # "$ " starts a command, which goes on while its lines end in "\"; the
    # other lines are what it prints.
    i = 1
    while (i <= b_count) {
      if (b_text[i] !~ /^\$ /) { i++; continue }
      run = new_run(b_file ":" (b_line + i), "sh")
      first = i
      n = 0
      script[++n] = "{ " substr(b_text[i], 3)
      while (b_text[i] ~ /\\$/ && i < b_count) script[++n] = b_text[++i]
      script[++n] = "} || readme_failed " b_file ":" (b_line + first) " $?"
      write_lines(run ".sh", script, n)
      j = 0
      for (i++; i <= b_count && b_text[i] !~ /^\$ /; i++) outs[++j] = b_text[i]
      if (j) add_expect(run, outs, j)
    }
    return
  }

  # One command a line, or several lines where one goes on in the next; each
  # must succeed. Comments, blank lines and the lines left out stay as comments.
  current = run = new_run(where, "sh")
  n = 0
  for (i = 1; i <= b_count; i++) {
    if (i in m_skip) {
      script[++n] = "# not run: " b_text[i]
      continue
    }
    if (b_text[i] ~ /^[ \t]*(#.*)?$/) {
      script[++n] = b_text[i]
      continue
    }
    first = i
    script[++n] = "{ " b_text[i]
    while (continues(b_text[i]) && i < b_count) script[++n] = b_text[++i]
    script[++n] = "} || readme_failed " b_file ":" (b_line + first) " $?"
  }
  write_lines(run ".sh", script, n)
}

END {
  if (mode == "list") {
    n = split(known, names, " ")
    for (i = 1; i <= n; i++)
      if (!(names[i] in used)) problem("readme." names[i], "is registered, but no block says it runs it")
    printf "%d blocks: %d run, %d outputs compared, %d console transcripts run and compared; %d run only in the Debian 13 root; not run: %d the suite, %d others; and %d lines of run blocks not run\n", \
      blocks, count["run"], count["output"], count["console"], count["root only"], count["suite"], count["not run"], skipped
    if (problems) printf "%d problems\n", problems
    exit problems > 0
  }
  if (!runs) printf "" >(dir "/runs")
  exit problems > 0
}
