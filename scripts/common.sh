# shellcheck shell=bash
# Sourced by scripts/run-example.sh and scripts/test.sh, the README's two
# set-up commands: the Debian packages the build needs, kept here once, how
# the missing ones are installed, and a build that shows only its progress.

# What the build needs (debian/control's Build-Depends say the same for the
# package, with debhelper; g++ comes there with build-essential).
# shellcheck disable=SC2034  # used by the scripts that source this file
build_packages=(cmake g++ libutf8proc-dev libunibreak-dev)
# What the tests need besides: GoogleTest and its mocks. The tests that need
# a tool more (tmux, ansilove, another user) skip without it.
# shellcheck disable=SC2034
test_packages=(libgtest-dev libgmock-dev)

# install_missing NAME PACKAGE...: installs those of the packages that are
# not installed, with apt-get, as root or through sudo. Stops with what to
# do when this user can do neither (NAME is the script's, for the message).
install_missing() {
  local script=$1 package
  shift
  local missing=()
  if ! command -v dpkg-query >/dev/null || ! command -v apt-get >/dev/null; then
    echo "$script: no apt-get here: the build needs what Debian calls $*" >&2
    return 0
  fi
  for package in "$@"; do
    [ "$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null)" = installed ] ||
      missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0

  {
    echo "$script: the build needs Debian packages that are not installed:"
    echo "    ${missing[*]}"
  } >&2
  local as_root=() why=''
  if [ "$(id -u)" -ne 0 ]; then
    # sudo without a password, or asking for it on this terminal.
    if ! command -v sudo >/dev/null; then
      why="this user is not root and sudo is not installed"
    elif sudo -n true 2>/dev/null; then
      as_root=(sudo)
    elif [ ! -t 0 ]; then
      why="this user is not root, and sudo wants a password but has no terminal to ask on"
    else
      echo "Installing them needs root: sudo asks for your password." >&2
      if sudo -v; then as_root=(sudo); else why="this user is not root and sudo refused (its message is above)"; fi
    fi
  fi
  if [ -n "$why" ]; then
    cat >&2 <<EOF
They cannot be installed from here: $why.
As root, or as a user who may use sudo, run
    apt-get update && apt-get install ${missing[*]}
then run $script again.
EOF
    exit 1
  fi
  run_quietly "Installing them with apt-get" apt_get_install "${as_root[@]}" -- "${missing[@]}"
}

# apt_get_install [sudo] -- PACKAGE...: apt-get update, then install.
apt_get_install() {
  local as_root=()
  while [ "$1" != -- ]; do as_root+=("$1"); shift; done
  shift
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq &&
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$@"
}

# run_quietly WHAT COMMAND...: runs an install or a build (a command or a
# function) with its output kept in a log. A terminal sees one line,
# "WHAT: NN%", rewritten as a build goes (the percentages of Make's or
# Ninja's lines), then "WHAT: done"; anything else sees "WHAT..." once. When the command
# fails, everything it printed but the progress lines is shown, and the
# script stops there.
run_quietly() {
  local what=$1 line shown='' percent
  shift
  # A build stopped by Ctrl-C or a hang-up leaves no log behind either: the
  # trap is set before the folder is made, and reads its name when it runs.
  trap 'rm -rf -- "${run_quietly_scratch:-}"' EXIT
  run_quietly_scratch=$(mktemp -d)
  local scratch=$run_quietly_scratch
  local terminal=false columns=80
  if [ -t 1 ]; then
    terminal=true
    # The line stays one line: cut to the terminal's width.
    columns=$(stty size 2>/dev/null </dev/tty | cut -d' ' -f2) || true
    [[ $columns =~ ^[0-9]+$ ]] && [ "$columns" -gt 10 ] || columns=80
    what=${what:0:columns-7}
  fi
  if $terminal; then printf '%s...' "$what"; else echo "$what..."; fi
  { local status=0; "$@" 2>&1 || status=$?; echo "$status" >"$scratch/status"; } | {
    while IFS= read -r line; do
      printf '%s\n' "$line" >&3
      if [[ $line =~ ^\[\ *([0-9]+)%\] ]]; then
        percent=${BASH_REMATCH[1]}
      elif [[ $line =~ ^\[([0-9]+)/([0-9]+)\]\  ]]; then
        percent=$((100 * BASH_REMATCH[1] / BASH_REMATCH[2]))
      else
        continue
      fi
      if $terminal && [ "$percent" != "$shown" ]; then
        printf '\r\033[K%s: %s%%' "$what" "$percent"
        shown=$percent
      fi
    done
  } 3>"$scratch/log"
  local status
  status=$(cat "$scratch/status")
  $terminal && printf '\r\033[K'
  if [ "$status" -ne 0 ]; then
    grep -Ev '^(\[ *[0-9]+%\]|\[[0-9]+/[0-9]+\]) ' "$scratch/log" >&2 || true
    echo "$what: failed (exit status $status)" >&2
    rm -rf "$scratch"
    exit 1
  fi
  rm -rf "$scratch"
  trap - EXIT
  if $terminal; then echo "$what: done"; fi
}

# skipped_tests LOG: "  TEST: REASON" for every test that ctest's LastTest.log
# shows skipping, in the log's order.
skipped_tests() {
  [ -f "$1" ] || return 0
  awk '
    /^[0-9]+\/[0-9]+ Testing: / { name = $3; grab = 0; reason = ""; next }
    /: Skipped$/ { grab = 1; next }
    grab && /^\[  SKIPPED \]/ { grab = 0; print "  " name ": " (reason == "" ? "(no reason given)" : reason); next }
    grab { reason = reason (reason == "" ? "" : " ") $0; next }
    /^<end of output>$/ && last ~ /: skipped$/ { sub(/: skipped$/, "", last); print "  " name ": " last }
    { last = $0 }
  ' "$1"
}
