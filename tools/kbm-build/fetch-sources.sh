#!/usr/bin/env bash
# Fetches the language model's source packages that LIST declares (model-sources.txt) with apt-get download
# into CACHE and unpacks only the paths the list names in each under CACHE/root, never installing them.
# CACHE/manifest.txt tells each package's name and version and the paths read in it. The packages are
# fetched once, and again only when the list changes; the manifest is copied to COPY only when it differs,
# so that what is made from it is made again only then. Builds of several folders may share CACHE.
#
#   fetch-sources.sh LIST CACHE COPY
set -euo pipefail
export LC_ALL=C

if [ $# -ne 3 ]; then
  echo "usage: fetch-sources.sh LIST CACHE COPY" >&2
  exit 2
fi
list=$1
cache=$2
copy=$3

mkdir -p "$cache"
exec 9>"$cache/.lock"
flock 9

wanted=$(sha256sum <"$list" | cut -d' ' -f1)
if [ "$(cat "$cache/list.sha256" 2>/dev/null)" != "$wanted" ]; then
  rm -rf "$cache/root" "$cache/manifest.txt" "$cache/list.sha256" "$cache/fetch"
  fetch=$cache/fetch
  mkdir -p "$fetch/debs" "$fetch/root"
  declarations=$(sed -E 's/#.*//' "$list" | awk 'NF')
  mapfile -t packages < <(awk '{ print $1 }' <<<"$declarations" | sort -u)
  echo "fetch-sources: fetching the ${#packages[@]} source packages of the language model into $cache"
  # Root fetches into a folder that apt's download user may not be able to write to.
  (cd "$fetch/debs" && apt-get download -qq -o APT::Sandbox::User=root "${packages[@]}")
  for package in "${packages[@]}"; do
    debs=("$fetch/debs/${package}"_*.deb)
    if [ "${#debs[@]}" -ne 1 ] || [ ! -f "${debs[0]}" ]; then
      echo "fetch-sources: apt-get download gave no single package file of $package" >&2
      exit 1
    fi
    mapfile -t paths < <(awk -v p="$package" '$1 == p { for (i = 2; i <= NF; ++i) print $i }' <<<"$declarations")
    # A path the package does not hold fails the fetch: the list no longer says what is read.
    dpkg-deb --fsys-tarfile "${debs[0]}" | tar -x -C "$fetch/root" --wildcards "${paths[@]/#/./}"
    echo "$package $(dpkg-deb -f "${debs[0]}" Version) ${paths[*]}" >>"$fetch/manifest.txt"
  done
  mv "$fetch/root" "$cache/root"
  mv "$fetch/manifest.txt" "$cache/manifest.txt"
  echo "$wanted" >"$cache/list.sha256"
  rm -rf "$fetch"
fi
if ! cmp -s "$cache/manifest.txt" "$copy"; then
  mkdir -p "$(dirname "$copy")"
  cp "$cache/manifest.txt" "$copy"
fi
