#!/usr/bin/env bash
# Installs the build into a temporary prefix and uses the installed set as a user would: the
# example program built against it with pkg-config and with find_package(Tlxcore), each run on
# the installed samples and simulator with VORN_WINDIR alone set; the installed programs and
# libraries resolve their libraries inside the prefix; the desktop entries validate.
#
#   install_test.sh BUILD SOURCE CMAKE CC GENERATOR SANITIZE_FLAGS LIBDIR DATADIR "PROGRAMS"
set -euo pipefail
build=$1 source=$2 cmake=$3 cc=$4 generator=$5 sanflags=$6 libdir=$7 datadir=$8
read -r -a programs <<< "${9//;/ }"

work=$(mktemp -d "${TMPDIR:-/tmp}/vorn-install.XXXXXX")
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
fail() { echo "install_test: $*" >&2; exit 1; }

# Nothing of the environment may point into the build or source tree.
while read -r name; do unset "$name"; done < <(compgen -e | grep -E '^VORN_' || true)
unset LD_LIBRARY_PATH PKG_CONFIG_PATH CMAKE_PREFIX_PATH
export XDG_CONFIG_HOME=$work/config HOME=$work/home
mkdir -p "$XDG_CONFIG_HOME" "$HOME"

echo "== install into $prefix"
"$cmake" --install "$build" --prefix "$prefix" > "$work/install.log" || {
    cat "$work/install.log"; fail "cmake --install failed"; }

lib=$prefix/$libdir
for f in include/tlxcore.h include/tlxcore_errors.h include/vorn/bufrec.h \
         "$libdir/libtlxcore.so" "$libdir/libqbx72drv.so" "$libdir/libvorndm32.so" \
         "$libdir/pkgconfig/tlxcore.pc" "$libdir/cmake/Tlxcore/TlxcoreConfig.cmake" \
         "$datadir/vorn/samples/Vorn-Kit.con"; do
    [ -e "$prefix/$f" ] || fail "$f is not installed"
done
# The libraries applications link carry a SONAME of their major version.
for name in tlxcore tlxgrm vornplatform; do
    soname=$(readelf -d "$lib/lib$name.so" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
    [[ $soname == lib$name.so.[0-9]* ]] || fail "lib$name.so has SONAME '$soname'"
    [ -e "$lib/$soname" ] || fail "$soname is not installed"
done

reallib=$(realpath "$lib")
# Every installed object resolves our libraries inside the prefix and nothing in the build.
for object in "$lib"/lib*.so "${programs[@]/#/$prefix/bin/}"; do
    [ -e "$object" ] || fail "$object is not installed"
    if readelf -d "$object" | grep -E 'R(UN)?PATH' | grep -qF "$build"; then
        fail "$object keeps the build folder in its RUNPATH"
    fi
    ldd "$object" > "$work/ldd.txt"
    if grep -q 'not found' "$work/ldd.txt"; then
        cat "$work/ldd.txt"; fail "$object misses a library"
    fi
    while read -r needed path; do
        [[ $(realpath "$path") == "$reallib"/* ]] || fail "$object takes $needed from $path"
    done < <(sed -n -E 's/^\s*(lib(tlxcore|tlxgrm|vornplatform)\.so[.0-9]*) => (\S+).*/\1 \3/p' \
             "$work/ldd.txt")
done

# Runs an installed build of the example with the installed samples as the Windows directory
# and the simulator at its real-time default: four buffers, each with its line.
run() {
    local exe=$1
    (cd "$work" && VORN_WINDIR=$prefix/$datadir/vorn/samples "$exe" 4) > "$work/run.txt" 2>&1 || {
        cat "$work/run.txt"; fail "$exe failed"; }
    [ "$(grep -c '^buffer ' "$work/run.txt")" -eq 4 ] || {
        cat "$work/run.txt"; fail "$exe did not print four buffers"; }
    ! grep -qi 'error' "$work/run.txt" || { cat "$work/run.txt"; fail "$exe reported an error"; }
    ldd "$exe" | grep -qF "$lib/libtlxcore.so" || fail "$exe does not use the installed Tlxcore"
}

echo "== pkg-config"
export PKG_CONFIG_PATH=$lib/pkgconfig
read -r -a flags <<< "$(pkg-config --cflags --libs tlxcore)"
"$cc" -std=c11 -Wall -Wextra -Werror $sanflags -o "$work/acquire-pc" \
    "$source/examples/acquire.c" "${flags[@]}" \
    "-Wl,-rpath,$(pkg-config --variable=libdir tlxcore)" || fail "pkg-config build failed"
run "$work/acquire-pc"
unset PKG_CONFIG_PATH

echo "== find_package(Tlxcore)"
"$cmake" -S "$source/packaging/tests/consumer" -B "$work/consumer" -G "$generator" \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_C_COMPILER="$cc" -DCMAKE_C_FLAGS="$sanflags" \
    -DACQUIRE_SOURCE="$source/examples/acquire.c" > "$work/consumer.log" 2>&1 &&
    "$cmake" --build "$work/consumer" >> "$work/consumer.log" 2>&1 || {
    cat "$work/consumer.log"; fail "find_package build failed"; }
run "$work/consumer/acquire"

echo "== desktop entries"
for program in "${programs[@]}"; do
    entry=$prefix/$datadir/applications/$program.desktop
    desktop-file-validate "$entry" || fail "$entry does not validate"
    icon=$(sed -n 's/^Icon=//p' "$entry")
    [ -e "$prefix/$datadir/icons/hicolor/scalable/apps/$icon.svg" ] || fail "no icon $icon"
    [ "$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")" = "$program" ] || fail "$entry runs another"
done
echo "install_test: passed"
