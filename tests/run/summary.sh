#!/bin/sh
# The run's summary, from CTest's own record of it (LOGS/run.xml, JUnit): a
# line a step, with its verdict, its tests passed and failed (from the record
# of its own tests, LOGS/STEP.xml, where it has one; else the step itself
# counts as one), its time, and why it was not run; and under a step that ran
# the run again in a root (LOGS/STEP/run.xml), that run's lines, one level
# deeper; a step that passed before and was left alone (a Debian job whose
# inputs are the same) says "up to date". The last line adds up the top
# level's. Its status is 1 when a step failed.
#   summary.sh LOGS
set -u
[ -f "$1/run.xml" ] || { echo "no record of the run: $1/run.xml"; exit 1; }
LC_ALL=C
export LC_ALL

# rows LOGS DEPTH: one tab-separated line a step: depth, name, verdict,
# passed, failed, seconds, note.
rows() {
  awk -v logs="$1" -v depth="$2" '
    function attr(line, name,   s) {
      if (!match(line, " " name "=\"[^\"]*\"")) return ""
      s = substr(line, RSTART + length(name) + 3, RLENGTH - length(name) - 4)
      return s
    }
    # A step'"'"'s own tests, from their record.
    function counts(name,   file, line, passed, failed, found) {
      file = logs "/" name ".xml"
      passed = failed = found = 0
      while ((getline line < file) > 0) {
        if (line !~ /<testcase /) continue
        found = 1
        if (line ~ /status="run"/) passed++
        else if (line ~ /status="fail"/) failed++
      }
      close(file)
      return found ? passed "\t" failed : ""
    }
    # What its log says of it: not run, why (its last "not run: " line);
    # passed, whether it was left alone ("up to date").
    function note_of(name, verdict,   file, line, note) {
      file = logs "/" name ".log"
      note = ""
      while ((getline line < file) > 0)
        if (verdict == "not run" && line ~ /not run: /) { note = line; sub(/.*not run: /, "", note) }
        else if (verdict == "passed" && line ~ /^up to date: /) note = "up to date"
      close(file)
      return note
    }
    function row(   c) {
      if (name == "") return
      c = counts(name)
      if (c == "") c = (verdict == "passed") ? "1\t0" : (verdict == "failed") ? "0\t1" : "0\t0"
      printf "%d\t%s\t%s\t%s\t%d\t%s\n", depth, name, verdict, c, seconds, note
      name = ""
    }
    /<testcase / {
      row()
      name = attr($0, "name"); seconds = attr($0, "time") + 0.5; note = ""
      status = attr($0, "status")
      verdict = status == "run" ? "passed" : status == "fail" ? "failed" : "not run"
      note = note_of(name, verdict)
    }
    /<skipped / && /Fixture dependency failed/ { verdict = "failed"; note = "what it needs failed" }
    /<\/testsuite>/ { row() }
  ' "$1/run.xml" | while IFS= read -r line; do
    printf '%s\n' "$line"
    name=$(printf '%s\n' "$line" | cut -f 2)
    [ ! -f "$1/$name/run.xml" ] || rows "$1/$name" $(($2 + 1))
  done
}

rows "$1" 0 | awk 'BEGIN { FS = "\t"; printf "%-40s %-8s %6s %6s %8s\n", "step", "result", "passed", "failed", "time" }
  {
    name = sprintf("%" (2 * $1) "s%s", "", $2)
    printf "%-40s %-8s %6d %6d %4dm%02ds%s\n", name, $3, $4, $5, $6 / 60, $6 % 60, $7 == "" ? "" : "  " $7
    if ($1 == 0) { passed += $4; failed += $5 }
    if ($3 == "failed") bad = 1
  }
  END { printf "%d passed, %d failed\n", passed, failed; exit bad }'
