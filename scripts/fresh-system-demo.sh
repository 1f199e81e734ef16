#!/usr/bin/env bash
# The README's first command on a fresh machine: makes a minimal Debian 12
# with debootstrap, puts a clone of the commit under test into it, and runs
# `bash scripts/demo.sh` there as root, exactly as README.md says. Fails when
# the demo fails. Undoes its mounts and removes the system afterwards, also
# when something failed. Needs root; without it, says so and is skipped.
#
# The new system gets nothing of this machine but the way to the Debian
# mirror: the mirror of this machine's apt sources, its apt settings for
# fetching (Acquire::...), and its name resolution. Nothing is cached across
# runs. The commit under test is HEAD: changes not committed are not in it.
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir="$PWD"

if [ "$(id -u)" -ne 0 ]; then
  echo "fresh-system demo: skipped: it needs root (debootstrap, chroot and mounts)"
  exit 0
fi
if ! command -v debootstrap >/dev/null 2>&1; then
  echo "fresh-system demo: debootstrap is missing: bash scripts/install-deps.sh tests" >&2
  exit 1
fi

suite=bookworm
default_mirror=http://deb.debian.org/debian

# The first Debian mirror that this machine's apt takes $suite from.
machine_mirror() {
  local mirror=""
  if compgen -G '/etc/apt/sources.list.d/*.sources' >/dev/null; then
    mirror="$(awk -v suite="$suite" '
      function take() {
        if (uri != "" && (" " suites " ") ~ (" " suite " ") && found == "") found = uri
        uri = ""; suites = ""
      }
      FNR == 1 || /^[[:space:]]*$/ { take() }
      tolower($1) == "uris:" { uri = $2 }
      tolower($1) == "suites:" { $1 = ""; suites = $0 }
      END { take(); print found }' /etc/apt/sources.list.d/*.sources)"
  fi
  if [ -z "$mirror" ]; then
    mirror="$(cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
      sed 's/\[[^]]*\]//' |
      awk -v suite="$suite" '$1 == "deb" && $3 == suite { print $2; exit }')"
  fi
  echo "${mirror:-$default_mirror}"
}

# Undoes every mount below a work folder, deepest first, then removes the
# folder; rm stays on this file system, so a mount that would not go is
# left alone.
remove_work_folder() {
  local folder="$1" target
  awk '{ print $2 }' /proc/mounts | while read -r target; do
    target="$(printf '%b' "$target")"
    case "$target" in "$folder"/*) echo "$target" ;; esac
  done | sort -r | while read -r target; do
    umount "$target" 2>/dev/null || umount -l "$target" || true
  done
  rm -rf --one-file-system "$folder" || true
}

mkdir -p build
# What a run that was killed left behind.
for old in build/fresh-system.*; do
  [ -d "$old" ] && remove_work_folder "$source_dir/$old"
done
work="$(mktemp -d "$source_dir/build/fresh-system.XXXXXX")"
root="$work/root"
trap 'remove_work_folder "$work"' EXIT
trap 'exit 130' INT TERM

mirror="$(machine_mirror)"
echo "fresh-system demo: a minimal Debian 12 from $mirror in $root"
if ! debootstrap --variant=minbase "$suite" "$root" "$mirror" >"$work/debootstrap.log" 2>&1; then
  tail -n 30 "$work/debootstrap.log" >&2
  echo "fresh-system demo: debootstrap failed" >&2
  exit 1
fi

cat >"$root/etc/apt/sources.list" <<EOF
deb $mirror $suite main
deb $mirror $suite-updates main
EOF
for settings in /etc/apt/apt.conf /etc/apt/apt.conf.d/*; do
  [ -f "$settings" ] && grep -qi '^[[:space:]]*Acquire' "$settings" &&
    cp "$settings" "$root/etc/apt/apt.conf.d/"
done
for resolution in /etc/resolv.conf /etc/hosts; do
  [ -e "$resolution" ] && cp -L "$resolution" "$root/etc/"
done

commit="$(git rev-parse HEAD)"
git clone --quiet --no-hardlinks "$source_dir" "$root/root/hardware_VORN"
git -C "$root/root/hardware_VORN" checkout --quiet --detach "$commit"
if [ -n "$(git status --porcelain --untracked-files=no)" ]; then
  echo "fresh-system demo: note: changes not committed are not in the clone"
fi

mount -t proc proc "$root/proc"
mount --bind /dev/pts "$root/dev/pts"

echo "fresh-system demo: commit $commit, as root: bash scripts/demo.sh"
# A login's environment, not this one's.
if ! chroot "$root" /usr/bin/env -i HOME=/root TERM="${TERM:-dumb}" \
       PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
       /bin/bash -c 'cd /root/hardware_VORN && bash scripts/demo.sh'; then
  echo "fresh-system demo: bash scripts/demo.sh failed on the fresh system" >&2
  exit 1
fi
echo "fresh-system demo: passed"
