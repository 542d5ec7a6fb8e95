#!/bin/sh
# Makes the Debian package, installs it, uses it as a person would, removes it: nothing may be left.
#
# Run as root from anywhere in the source tree, on a Debian machine that has the build's
# packages and dpkg-dev, file, man-db and lintian (tools/install-debian-packages.sh). The machine ends
# as it started: the package is purged on every way out, and the list of installed packages
# is compared before and after. It refuses to start when injgen is installed already, or when
# a file of the package is on the machine, since removing the package would then delete it.
set -eu
cd "$(dirname "$0")/.."
source_tree=$(pwd)

fail() {
  echo "package-check: $*" >&2
  exit 1
}
step() {
  echo "package-check: $*"
}

[ "$(id -u)" -eq 0 ] || fail "run as root: it installs and removes a package"
for tool in dpkg-shlibdeps file man; do
  command -v "$tool" >/dev/null || fail "$tool is missing: apt-get install dpkg-dev file man-db"
done
if dpkg-query -W -f '${db:Status-Abbrev}' injgen 2>/dev/null | grep -q '^.i'; then
  fail "injgen is installed already; remove it first (apt-get remove injgen)"
fi
# A minimal image may tell dpkg to leave manual pages or documents out of every package.
if grep -rhsE '^path-exclude[= ]+/usr/share/(man|doc)' /etc/dpkg/dpkg.cfg /etc/dpkg/dpkg.cfg.d; then
  fail "dpkg leaves manual pages or documents out (path-exclude above, in /etc/dpkg/dpkg.cfg.d)"
fi

version=$(sed -n 's/^project(injgen VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ -n "$version" ] || fail "no version in project() of CMakeLists.txt"

work=$(mktemp -d)
installed_by_us=no
finish() {
  status=$?
  if [ "$installed_by_us" = yes ]; then
    dpkg --purge injgen >/dev/null 2>&1 || true
  fi
  rm -rf "$work"
  [ "$status" -eq 0 ] && echo "package-check: passed" || echo "package-check: FAILED" >&2
}
trap finish EXIT
trap 'exit 1' HUP INT TERM

packages() {
  dpkg-query -W -f '${binary:Package} ${Version} ${db:Status-Abbrev}\n' | sort
}
packages >"$work/packages-before"

step "building the release preset and its package"
cmake --preset release >/dev/null
cmake --build --preset release >/dev/null
rm -f build/release/injgen_*.deb
(cd build/release && cpack -G DEB >/dev/null)
deb=$(ls build/release/injgen_"$version"_*.deb)
[ "$(dpkg-deb -f "$deb" Package)" = injgen ] || fail "$deb: not the package injgen"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "$deb: version $(dpkg-deb -f "$deb" Version), not $version"
[ -n "$(dpkg-deb -f "$deb" Depends)" ] || fail "$deb: no Depends field (dpkg-shlibdeps found nothing)"
echo "  $deb: Depends: $(dpkg-deb -f "$deb" Depends)"

# Debian's own check of a package, at its pedantic and informational levels too: it must have
# nothing to say (hardening, stripping, the copyright file, the manual pages).
if command -v lintian >/dev/null; then
  step "lintian -EvIL +pedantic $deb"
  lintian -EvIL +pedantic --allow-root "$deb" >"$work/lintian" 2>&1 || true
  [ ! -s "$work/lintian" ] || fail "lintian has something to say: $(cat "$work/lintian")"
else
  step "lintian is not installed: the package's own check is left out"
fi

# Nothing of the package may be on the machine already: removing it would delete that too.
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\./, "", $6); print $6 }' >"$work/package-files"
while read -r path; do
  if [ -e "$path" ] || [ -L "$path" ]; then
    fail "$path is on the machine already; the package would replace it"
  fi
done <"$work/package-files"

step "installing it: dpkg -i $deb"
installed_by_us=yes
dpkg -i "$deb" >/dev/null
dpkg -L injgen >"$work/listed"
while read -r path; do
  [ -e "$path" ] || fail "$path: listed by dpkg -L injgen, not on the disc"
done <"$work/package-files"

step "man injgen"
page=$(man -w injgen)
[ "$page" = /usr/share/man/man1/injgen.1.gz ] || fail "man -w injgen: $page"
LC_ALL=C MANPAGER=cat MANWIDTH=80 man injgen >"$work/man-injgen" 2>"$work/man-warnings"
[ ! -s "$work/man-warnings" ] || fail "man injgen: $(cat "$work/man-warnings")"
# Justified lines may hold two blanks between words.
tr -s ' ' <"$work/man-injgen" | grep -q 'injgen - write particle-injection files' || fail "man injgen: no NAME line"
head -n 8 "$work/man-injgen" | sed 's/^/  /'
man -w injplot >/dev/null || fail "man -w injplot: no page"

step "injgen --version, injgen --help"
said=$(/usr/bin/injgen --version | head -n 1)
[ "$said" = "injgen $version" ] || fail "injgen --version: $said"
echo "  $said"
/usr/bin/injgen --help | grep -q '^Usage: injgen' || fail "injgen --help: no usage"

step "the typical run from /usr/bin/injgen, beside the build tree's injgen"
mkdir "$work/installed" "$work/built"
cp /usr/share/doc/injgen/examples/params.txt "$work/installed/"
cp "$source_tree/examples/params.txt" "$work/built/"
cmp "$work/installed/params.txt" "$work/built/params.txt" || fail "the installed example differs from examples/params.txt"
(cd "$work/installed" && printf 'params.txt\n\n' | /usr/bin/injgen >console) || fail "installed injgen: status $?"
(cd "$work/built" && printf 'params.txt\n\n' | "$source_tree/build/release/injgen" >console) || fail "built injgen: status $?"
for file in console inj.dat inj_origin.dat; do
  cmp "$work/installed/$file" "$work/built/$file" || fail "$file differs between the installed and the built injgen"
done
echo "  $(grep -c '' "$work/installed/inj.dat") records in inj.dat, the same bytes in both runs"

step "injplot on the result"
(cd "$work/installed" && /usr/bin/injplot inj.dat inj_origin.dat -o run.svg >summary) || fail "installed injplot: status $?"
(cd "$work/built" && "$source_tree/build/release/injplot" inj.dat inj_origin.dat -o run.svg >summary)
for file in summary run.svg; do
  cmp "$work/installed/$file" "$work/built/$file" || fail "$file differs between the installed and the built injplot"
done
head -n 2 "$work/installed/summary" | sed 's/^/  /'

step "apt-get remove -y injgen"
apt-get remove -y injgen >/dev/null
# The package has no configuration files, so nothing should be left to purge; if dpkg still
# keeps any of it, purge it and count that as a failure below.
if dpkg-query -W -f '${db:Status-Abbrev}' injgen 2>/dev/null | grep -q '^rc'; then
  apt-get purge -y injgen >/dev/null
  fail "apt-get remove left configuration files of injgen to purge"
fi
installed_by_us=no
if dpkg-query -W -f '${db:Status-Abbrev}' injgen 2>/dev/null | grep -qv '^un'; then
  fail "dpkg still knows injgen: $(dpkg-query -W -f '${db:Status-Abbrev}' injgen)"
fi
! ls /var/lib/dpkg/info/injgen.* >/dev/null 2>&1 || fail "dpkg's records of injgen are left: $(ls /var/lib/dpkg/info/injgen.*)"
# Every file of the list is gone; a folder stays only where another package has it too.
while read -r path; do
  [ "$path" = /. ] && continue
  if [ -d "$path" ] && [ ! -L "$path" ]; then
    dpkg -S "$path" >/dev/null 2>&1 || fail "$path is left behind, and no other package has it"
  elif [ -e "$path" ] || [ -L "$path" ]; then
    fail "$path is left behind"
  fi
done <"$work/listed"
packages >"$work/packages-after"
diff "$work/packages-before" "$work/packages-after" || fail "the installed packages changed (above)"
echo "  every one of the $(grep -vc '^/\.$' "$work/listed") paths listed by dpkg -L is gone or another package's folder"
