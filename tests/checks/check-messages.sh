#!/bin/sh
# The documents quote the probe's own words: every line the probe prints, as
# its source has it (the format of each printf and fprintf in src/), is quoted
# in each document that tells what it prints (--quoting); and no document
# holds a stale copy of one, a run of words that differs from one of the
# probe's lines in one word only, a word spelt nearly alike or one word more,
# wherever it stands and however it is wrapped. Each such place is named with
# its line.
#   check-messages.sh --source SOURCE --quoting "DOCUMENT..." [--mentioning "DOCUMENT..."]
# The documents are relative to SOURCE. A roff document's macros (.B, .BI,
# ...) are read as the text they make.
set -eu
tools=$(cd "$(dirname "$0")/../tools" && pwd)
# shellcheck source=../tools/lib.sh
. "$tools/lib.sh"

source='' quoting='' mentioning=''
take_options "source quoting mentioning" "$@"
shift "$taken"
{ [ -d "$source" ] && [ -n "$quoting" ] && [ $# -eq 0 ]; } ||
  usage "check-messages.sh --source SOURCE --quoting \"DOCUMENT...\" [--mentioning \"DOCUMENT...\"]"
cd "$source"

# The formats, one a line, without their newline.
formats=$(sh "$tools/probe-formats.sh" --source .) || exit 1
messages=$(printf '%s\n' "$formats" | sed 's/\\n$//')

status=0
for document in $quoting $mentioning; do
  [ -f "$document" ] || { echo "no $document"; status=1; continue; }
  quotes=no
  case " $quoting " in *" $document "*) quotes=yes ;; esac
  printf '%s\n' "$messages" | LC_ALL=C awk -v document="$document" -v quotes=$quotes '
    # A word compared as a word: without the quotes, marks and punctuation
    # around it.
    function bare(w) {
      gsub(/^[`"'\''(\[<*|]+|^\\\(lq|^“/, "", w)
      gsub(/[`"'\''\]>)*|,.;:!?]+$|\\\(rq$|”$/, "", w)
      return w
    }
    function distance(a, b,    i, j, la, lb, d, cost, x) {
      la = length(a); lb = length(b)
      for (i = 0; i <= la; i++) d[i, 0] = i
      for (j = 0; j <= lb; j++) d[0, j] = j
      for (i = 1; i <= la; i++)
        for (j = 1; j <= lb; j++) {
          cost = substr(a, i, 1) != substr(b, j, 1)
          x = d[i - 1, j] + 1
          if (d[i, j - 1] + 1 < x) x = d[i, j - 1] + 1
          if (d[i - 1, j - 1] + cost < x) x = d[i - 1, j - 1] + cost
          d[i, j] = x
        }
      return d[la, lb]
    }
    # A roff line as the text it makes: a font macro its arguments, joined
    # with spaces (.B, .I) or without (.BI, .BR, ...); other requests nothing.
    function roff(line,    macro, args, n, i, out, sep, q) {
      gsub(/\\-/, "-", line); gsub(/\\e/, "\\", line); gsub(/\\\(aq/, "'\''", line)
      if (line !~ /^\./) return line
      macro = line; sub(/[ \t].*/, "", macro)
      if (macro !~ /^\.(B|I|R|SM|SB|BI|BR|IB|IR|RB|RI)$/) return ""
      line = substr(line, length(macro) + 1)
      sep = (macro == ".B" || macro == ".I" || macro == ".SM" || macro == ".SB") ? " " : ""
      n = 0
      while (line != "") {
        sub(/^[ \t]+/, "", line)
        if (line == "") break
        if (substr(line, 1, 1) == "\"") {
          q = index(substr(line, 2), "\"")
          if (q == 0) q = length(line)
          args[++n] = substr(line, 2, q - 1); line = substr(line, q + 2)
        } else {
          q = match(line, /[ \t]/)
          if (q == 0) { args[++n] = line; line = "" }
          else { args[++n] = substr(line, 1, q - 1); line = substr(line, q) }
        }
      }
      out = ""
      for (i = 1; i <= n; i++) out = out (i > 1 ? sep : "") args[i]
      return out
    }
    FNR == NR { format[++formats] = $0; next }
    {
      text = document ~ /\.[0-9](\.in)?$/ ? roff($0) : $0
      all = all " " text
      n = split(text, words, /[ \t]+/)
      for (i = 1; i <= n; i++) if (words[i] != "") { word[++count] = words[i]; line[count] = FNR }
    }
    END {
      for (f = 1; f <= formats; f++) {
        m = format[f]
        # As a pattern: a number or a placeholder in capitals for %d, a
        # handle or a placeholder for %s.
        re = m
        gsub(/[][\\.*+?(){}|^$]/, "\\\\&", re)
        gsub(/%d/, "(-?[0-9]+|[A-Z]+)", re)
        gsub(/%s/, "([0-9a-f]+|[A-Z]+)", re)
        if (quotes == "yes" && all !~ re) { print document ": quotes nowhere the probe'\''s \"" m "\""; bad = 1 }
        if (m ~ /%/) continue
        k = split(m, want, / /)
        for (i = 1; i + k - 1 <= count; i++) {
          # k words: one differs, spelt nearly alike; k + 1 words: one more.
          same = differ = 0
          for (j = 1; j <= k; j++) {
            got = bare(word[i + j - 1])
            if (got == want[j]) same++
            else if (tolower(got) == tolower(want[j])) differ++
            else if (length(got) - length(want[j]) <= 2 && length(want[j]) - length(got) <= 2 &&
                     distance(tolower(got), tolower(want[j])) <= 2) differ++
          }
          stale = same == k - 1 && differ == 1
          if (!stale && i + k <= count && bare(word[i]) == want[1]) {
            extra = 0; j = 1
            for (p = 0; p <= k && j <= k; p++) {
              if (bare(word[i + p]) == want[j]) j++
              else extra++
            }
            stale = j > k && extra == 1 && bare(word[i + k]) == want[k]
          }
          if (stale) {
            quoted = word[i]
            for (j = 1; j < k + (same == k - 1 && differ == 1 ? 0 : 1); j++) quoted = quoted " " word[i + j]
            print document ":" line[i] ": \"" quoted "\" is not what the probe prints: \"" m "\""
            bad = 1
          }
        }
      }
      exit bad
    }' - "$document" || status=1
done
[ $status -ne 0 ] ||
  echo "$quoting quote each of the probe's $(printf '%s\n' "$messages" | wc -l) lines as src/ has them${mentioning:+, and $mentioning no stale copy of one}"
exit $status
