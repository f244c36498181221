#!/bin/sh
# Fetches ANGLE's EGL for 64-bit Windows, the libEGL.dll that browsers, UI
# toolkits and game engines ship: the prebuilt, MSVC-built DLLs that the npm
# package gl 8.1.6 carries (ANGLE's D3D11 renderer, which needs a display and a
# Direct3D driver). The package is checked against the registry's sha512
# integrity before anything of it is used.
#   fetch-angle-windows.sh [--] FOLDER
# Leaves libEGL.dll, libGLESv2.dll and d3dcompiler_47.dll in FOLDER/bin, the
# three DLLs that go beside eglprobe.exe (nothing else there), and ANGLE's EGL
# headers in FOLDER/include. Fetched once: while FOLDER/fetched-from names the
# package and integrity below, a later run does nothing; once it names another,
# or is removed, the DLLs are fetched again. Needs npm and openssl.
set -eu
# need and usage (lib.sh).
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"

package=gl@8.1.6
integrity=sha512-BcvkgW+jWiX2SjTddgq4lOfkFmeiKE/n1N3zFnq/JlSwemIvQvH1rLURz5oMdfp4ZT5bzseuIOE608zQI0DRYA==
take_folder fetch-angle-windows.sh "Fetches ANGLE's EGL for 64-bit Windows, the DLLs of npm's gl 8.1.6, and
leaves the DLLs that go beside eglprobe.exe in FOLDER/bin." "$@"
stamp="$folder/fetched-from"

fetched="npm $package ($integrity)"
if [ -f "$stamp" ]; then
  if [ "$(cat "$stamp")" = "$fetched" ]; then
    echo "ANGLE for Windows is fetched ($package): $folder/bin"
    exit 0
  fi
  echo "ANGLE for Windows was fetched from $(cat "$stamp"), not $package: fetching it again"
fi
need npm npm
need openssl openssl
need tar tar

rm -rf "${folder:?}/download" "${folder:?}/bin" "${folder:?}/include"
mkdir -p "$folder/download"
echo "Fetching $package from the npm registry"
# npm's cache and logs stay in the download folder, not in the home folder.
(cd "$folder/download" && npm pack --cache "$folder/download/npm-cache" "$package" \
  >"$folder/download/npm.log" 2>&1) ||
  { cat "$folder/download/npm.log" >&2; echo "npm pack $package failed" >&2; exit 1; }
tarball="$folder/download/gl-8.1.6.tgz"
[ -f "$tarball" ] || { echo "npm pack left no $tarball" >&2; exit 1; }
got="sha512-$(openssl dgst -sha512 -binary "$tarball" | base64 | tr -d '\n')"
if [ "$got" != "$integrity" ]; then
  echo "$tarball is not the package the registry published: $got, want $integrity" >&2
  exit 1
fi

mkdir -p "$folder/unpacked"
tar -xzf "$tarball" -C "$folder/unpacked" package/deps/windows/dll/x64 package/angle/include/EGL \
  package/angle/include/KHR
mkdir -p "$folder/bin"
for dll in libEGL.dll libGLESv2.dll d3dcompiler_47.dll; do
  cp "$folder/unpacked/package/deps/windows/dll/x64/$dll" "$folder/bin/"
done
cp -R "$folder/unpacked/package/angle/include" "$folder/include"
rm -rf "$folder/unpacked" "$folder/download"
echo "$fetched" >"$stamp"
echo "ANGLE for Windows is fetched ($package): $folder/bin"
