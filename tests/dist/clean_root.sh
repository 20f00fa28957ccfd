# shellcheck shell=sh
# Sourced by the clean-root tests: a fresh copy of a clean Debian root of
# this machine's own release, from its own apt sources, with /proc and the
# folders named bind-mounted into it:
#   clean_root CACHE NAME [FOLDER...]
# CACHE keeps the bootstrapped root between runs (made once, by one test at
# a time); the copy is CACHE/NAME, set as $root, and goes with its mounts
# however the test ends. `inside COMMAND...` runs a command in it as root;
# `fail MESSAGE` ends the test.

# Root, or sudo without a password: it bootstraps, mounts and chroots.
if [ "$(id -u)" -ne 0 ]; then
  sudo -n true 2>/dev/null && exec sudo -n "$0" "$@"
  echo "skipped: needs root or sudo without a password"
  exit 77
fi

fail() {
  echo "FAIL: $*"
  exit 1
}

# What is mounted under DIR (debootstrap mounts /proc while it works, the
# tests other folders), deepest first.
mounts_under() { awk -v dir="$1/" 'index($2, dir) == 1 { print $2 }' /proc/self/mounts | sort -r; }

# Removes DIR, after unmounting what is mounted under it; never through a
# mount, which would reach into the machine's own /proc or X sockets.
remove_root() {
  for point in $(mounts_under "$1"); do umount "$point" || umount -l "$point"; done
  if [ -n "$(mounts_under "$1")" ]; then
    echo "FAIL: still mounted under $1, so it is left in place"
    return 1
  fi
  rm -rf "$1"
}

inside() { chroot "$root" env DEBIAN_FRONTEND=noninteractive LC_ALL=C.UTF-8 "$@"; }

clean_root() {
  cache=$1
  name=$2
  shift 2
  codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
  # The tests that source this file sit beside it.
  archive=$("$(dirname "$0")/../../scripts/debian-archive") || fail "no Debian archive in this machine's apt sources"
  read -r uri key sources <<EOF
$archive
EOF
  mkdir -p "$cache"
  cache=$(cd "$cache" && pwd -P)
  base=$cache/$codename
  root=$cache/$name
  # The copy goes, with its mounts, however the test ends; so does a root
  # that this test's debootstrap did not finish.
  bootstrapping=""
  trap 'remove_root "$root" || exit 1; [ -z "$bootstrapping" ] || remove_root "$base" || exit 1' EXIT
  trap 'exit 1' INT TERM HUP

  # One test bootstraps; one beside it waits, then copies.
  exec 9>"$cache/bootstrap.lock"
  flock 9
  if [ ! -f "$base.done" ]; then
    remove_root "$base" || exit 1
    bootstrapping=yes
    debootstrap --variant=minbase --keyring="$key" "$codename" "$base" "$uri" >"$cache/debootstrap.log" 2>&1 ||
      { tail -20 "$cache/debootstrap.log"; fail "debootstrap of $codename from $uri failed"; }
    # The machine's own apt sources, updates and security included.
    rm -f "$base/etc/apt/sources.list"
    cp "$sources" "$base/etc/apt/sources.list.d/"
    touch "$base.done"
    bootstrapping=""
  fi
  remove_root "$root" || exit 1
  cp -a "$base" "$root" || fail "could not copy the clean root"
  exec 9>&-

  for point in /proc "$@"; do
    mkdir -p "$root$point"
    mount --bind "$point" "$root$point" || fail "could not bind-mount $point"
  done
}
