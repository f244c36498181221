# Sourced by the scripts that build Mesa from Debian's own mesa source package
# (build-mesa-windows.sh, build-mesa-own.sh): the built-from stamp that keeps a
# build between runs, fetching and patching the source, and reading its meson
# options. Each script has set $folder (take_folder, lib.sh) before.
# shellcheck shell=sh
# shellcheck disable=SC2154 # $folder is the sourcing script's

# mesa_built WHAT WHERE: ends the script where FOLDER/built-from names the mesa
# source Debian's archive offers now (or apt knows of none), saying that WHAT
# is built in WHERE; otherwise says why it builds again, if it built before.
mesa_built() {
  stamp="$folder/built-from"
  [ -f "$stamp" ] || return 0
  built=$(cat "$stamp")
  # The version apt-get source would fetch now, from its .dsc's name (which
  # drops an epoch).
  offered=$(apt-get source --print-uris mesa 2>/dev/null | sed -n "s/^'[^']*' mesa_\(.*\)\.dsc .*/\1/p" | head -n 1)
  version=${built#Debian mesa }
  if [ -z "$offered" ] || [ "${version#*:}" = "$offered" ]; then
    echo "$1 is built ($built): $2"
    exit 0
  fi
  echo "$1 was built from $built; Debian's archive now has mesa $offered: building it again"
}

# mesa_stamp: written last, once the build is complete.
mesa_stamp() {
  echo "Debian mesa $version" >"$folder/built-from"
}

# mesa_tools: the environment and the tools every Mesa build needs (need and
# missing, lib.sh).
mesa_tools() {
  # Mesa's build runs python3 from PATH and needs its mako module: Debian's
  # python3, not one that comes earlier on PATH (a pyenv shim, say).
  PATH=/usr/bin:$PATH
  # Mesa's generators run from the source tree: no __pycache__ left in it.
  PYTHONDONTWRITEBYTECODE=1
  export PATH PYTHONDONTWRITEBYTECODE
  need apt-get apt
  need dpkg-source dpkg-dev
  need dpkg-parsechangelog dpkg-dev
  need patch patch
  need meson meson
  need ninja ninja-build
  need bison bison
  need flex flex
  need python3 python3
  python3 -c 'import mako' 2>/dev/null || missing "python3's mako module" python3-mako
}

# run COMMAND...: COMMAND's output goes to $log; a failure shows its end and
# stops the script. die MESSAGE: stops it with MESSAGE.
run() {
  "$@" >>"$log" 2>&1 || {
    code=$?
    tail -n 40 "$log" >&2
    echo "failed ($code): $*; the whole log is $log" >&2
    exit 1
  }
}
die() {
  echo "$*" >&2
  exit 1
}

# mesa_fetch: Debian's mesa source package, fetched into FOLDER/source (made
# anew) and patched as Debian builds it; sets $source (its tree), $version
# (Debian's) and $options_file (its meson options). Starts the log, $log.
mesa_fetch() {
  log="$folder/build.log"
  rm -rf "$folder/source"
  mkdir -p "$folder/source"
  : >"$log"
  echo "Fetching Debian's mesa source package"
  # apt checks the files against the archive's signed index.
  (cd "$folder/source" && run apt-get source mesa)
  source=$(find "$folder/source" -mindepth 1 -maxdepth 1 -type d -name 'mesa-*')
  [ -d "$source/debian" ] || die "no unpacked mesa source in $folder/source"
  version=$(cd "$source" && dpkg-parsechangelog -S Version)
  # Newer Mesa (25.0, not 22.3) wants PyYAML: say so before meson does.
  if grep -q 'PyYAML' "$source/meson.build" && ! python3 -c 'import yaml' 2>/dev/null; then
    missing "python3's yaml module (which mesa $version needs)" python3-yaml
  fi

  # Debian's patches, applied once. A 3.0 (quilt) source comes out of
  # dpkg-source patched already (it records them in .pc/applied-patches); a 1.0
  # one is patched by Debian's rules at build time, so here. A patch that does
  # not apply, or is in already, stops the build: patch would otherwise take it
  # back out. No fuzz, as dpkg-source allows none: a hunk whose context has
  # gone may land wrong.
  series="$source/debian/patches/series"
  patches=
  [ -f "$series" ] && patches=$(sed -e 's/#.*//' -e '/^[[:space:]]*$/d' "$series")
  format=1.0
  [ -f "$source/debian/source/format" ] && format=$(cat "$source/debian/source/format")
  case $format in
  '3.0 (quilt)')
    names=$(echo "$patches" | awk '{ print $1 }')
    applied=
    [ -f "$source/.pc/applied-patches" ] && applied=$(cat "$source/.pc/applied-patches")
    [ "$applied" = "$names" ] ||
      die "dpkg-source did not apply $series as it stands: applied '$(echo "$applied" | paste -s -d ' ' -)', series '$(echo "$names" | paste -s -d ' ' -)'"
    ;;
  1.0)
    echo "$patches" | while read -r patch options; do
      [ -n "$patch" ] || continue
      # shellcheck disable=SC2086 # the series line's own patch options, -p1 unless given
      if ! out=$(cd "$source" && patch --forward --batch --fuzz=0 --no-backup-if-mismatch \
        ${options:--p1} -i "debian/patches/$patch" 2>&1); then
        echo "$out" | tee -a "$log" >&2
        die "Debian patch $patch does not apply to mesa $version, or is applied already"
      fi
      echo "$out" >>"$log"
    done
    ;;
  '3.0 (native)') ;;
  *) die "$source is in source format '$format', which this script does not know" ;;
  esac

  options_file="$source/meson.options"
  [ -f "$options_file" ] || options_file="$source/meson_options.txt"
  [ -f "$options_file" ] || die "$source has no meson.options or meson_options.txt"
}

# The setting of each option this source declares, in its own spelling: on and
# off as the option's type has them, a|b the first of those it offers. Options it
# does not declare, and settings that are its defaults already, are left out
# (so a deprecated one that is off by default, like gallium-opencl, is not
# named). Prints the -D arguments, one a line. The options are read from the
# source's own option file: meson's introspection of a source tree would look
# for every compiler the project might use (Mesa 25: rustc).
meson_options() {
  python3 - "$options_file" "$@" <<'EOF'
import re, sys

# Just enough of meson's language for option() calls: strings, words, brackets.
token = re.compile(r"\s+|#[^\n]*|'''(.*?)'''|'((?:\\.|[^'\\])*)'|(\w+)|(.)", re.S)
tokens = []
for m in token.finditer(open(sys.argv[1], encoding='utf-8').read()):
    if m.group(1) is not None or m.group(2) is not None:
        tokens.append(('str', m.group(1) if m.group(1) is not None else m.group(2)))
    elif m.group(3) is not None:
        tokens.append(('word', m.group(3)))
    elif m.group(4) is not None:
        tokens.append(('punct', m.group(4)))

declared = {}
i = 0
while i < len(tokens):
    if tokens[i] == ('word', 'option') and tokens[i + 1:i + 2] == [('punct', '(')]:
        args, arg, depth, i = [], [], 0, i + 2
        while depth or tokens[i] != ('punct', ')'):
            if tokens[i][0] == 'punct' and tokens[i][1] in '([{':
                depth += 1
            elif tokens[i][0] == 'punct' and tokens[i][1] in ')]}':
                depth -= 1
            if not depth and tokens[i] == ('punct', ','):
                args.append(arg)
                arg = []
            else:
                arg.append(tokens[i])
            i += 1
        args.append(arg)
        name = args[0][0][1]
        keys = {a[0][1]: a[2:] for a in args[1:] if len(a) > 2 and a[1] == ('punct', ':')}
        strings = lambda key: [v for kind, v in keys.get(key, []) if kind == 'str']
        default = keys.get('value')
        if default and default[0] == ('punct', '['):
            default = ','.join(strings('value'))
        elif default and len(default) == 1:
            default = default[0][1]
        else:
            default = None
        declared[name] = (strings('type')[0], strings('choices'), default)
    i += 1

for wanted in sys.argv[2:]:
    name, value = wanted.split('=', 1)
    if name not in declared:
        print(f'{name}: not an option of this Mesa, left out', file=sys.stderr)
        continue
    kind, choices, default = declared[name]
    if value in ('on', 'off'):
        pairs = {'boolean': [('true', 'false')], 'feature': [('enabled', 'disabled')],
                 'combo': [p for p in (('enabled', 'disabled'), ('true', 'false'))
                           if set(p) <= set(choices)]}.get(kind)
        spellings = pairs[0] if pairs else None
        if not spellings:
            sys.exit(f'{name}: a {kind} option with no on and off')
        value = spellings[value == 'off']
    elif '|' in value:
        offered = [v for v in value.split('|') if v in choices]
        if not offered:
            sys.exit(f'{name}: offers none of {value}, only {", ".join(choices)}')
        value = offered[0]
    if value == default:
        print(f'{name}: {value} already, left out', file=sys.stderr)
        continue
    print(f'-D{name}={value}')
EOF
}

