#!/usr/bin/env bash
# Installs the build as a user does (`make install`) into a temporary prefix and uses the
# installed set as a user would: the example program built against it with pkg-config and with
# find_package(Tlxcore), each run on the installed samples and simulator with VORN_WINDIR alone
# set. Checks on the way that `make install` builds and configures nothing; that only
# libtlxcore is in the library folder and the rest in the private one; that no RUNPATH, in
# the build tree or the installed one, has an empty entry (the working directory) or the build
# folder; that the installed objects resolve their libraries inside the prefix; and that the
# desktop entries validate and find their icons, PNGs of the hicolor sizes among them.
#
#   install_test.sh BUILD SOURCE CMAKE CC GENERATOR SANITIZE_FLAGS LIBDIR PRIVATE_LIBDIR DATADIR
#                   "PROGRAMS"
#
# Output is written to files and read back rather than piped into `grep -q`: under pipefail
# the writer of such a pipe may die of SIGPIPE once grep has its match, failing a good run.
set -euo pipefail
build=$1 source=$2 cmake=$3 cc=$4 generator=$5 sanflags=$6 libdir=$7 privdir=$8 datadir=$9
read -r -a programs <<< "${10//;/ }"

work=$(mktemp -d "${TMPDIR:-/tmp}/vorn-install.XXXXXX")
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
fail() { echo "install_test: $*" >&2; exit 1; }

# Nothing of the environment may point into the build or source tree, and the make that ran
# the tests (if any) does not lend its jobs to ours.
while read -r name; do unset "$name"; done < <(compgen -e | grep -E '^VORN_' || true)
unset LD_LIBRARY_PATH PKG_CONFIG_PATH CMAKE_PREFIX_PATH MAKEFLAGS MFLAGS MAKELEVEL DESTDIR
export XDG_CONFIG_HOME=$work/config HOME=$work/home
mkdir -p "$XDG_CONFIG_HOME" "$HOME"

# Runs the project's Makefile on this build folder.
project_make() {
    make --no-print-directory -C "$source" CMAKE="$cmake" BUILD="$build" "$@"
}

# The build's products and build files: a build or a configure changes some of them.
snapshot() {
    stat -c '%n %s %y' "$build/CMakeCache.txt" "$build/build.ninja" "$build"/.ninja_log \
        "$build"/bin/lib*.so* "${programs[@]/#/$build/bin/}" 2> /dev/null || true
}

echo "== make install"
dry=$(project_make -n install PREFIX="$prefix")
for word in --build install-deps ' -S ' ninja ctest; do
    [[ $dry != *"$word"* ]] || { echo "$dry"; fail "make install would run '$word'"; }
done
before=$(snapshot)
touch "$work/stamp"
project_make install PREFIX="$prefix" > "$work/install.log" 2>&1 || {
    cat "$work/install.log"; fail "make install failed"; }
[ "$(snapshot)" = "$before" ] || fail "make install changed the build"
written=$(find "$build/packaging" -newer "$work/stamp")
[ -z "$written" ] || fail "make install wrote into the build folder: $written"
mkdir "$work/unbuilt"
if project_make install BUILD="$work/unbuilt" PREFIX="$work/never" > "$work/unbuilt.log" 2>&1; then
    fail "make install of an empty build folder succeeded"
fi
grep -q "build first" "$work/unbuilt.log" || { cat "$work/unbuilt.log"; fail "no advice to build"; }
[ ! -e "$work/never" ] || fail "make install of an empty build folder installed something"

lib=$prefix/$libdir
private=$prefix/$privdir
for f in include/tlxcore.h include/tlxcore_errors.h include/vorn/bufrec.h \
         "$libdir/libtlxcore.so" "$privdir/libqbx72drv.so" "$privdir/libvorndm32.so" \
         "$libdir/pkgconfig/tlxcore.pc" "$libdir/cmake/Tlxcore/TlxcoreConfig.cmake" \
         "$datadir/vorn/samples/Vorn-Kit.con" "$datadir/doc/vorn/LICENSE"; do
    [ -e "$prefix/$f" ] || fail "$f is not installed"
done
# The libraries that are linked carry a SONAME of their major version.
for name in "$libdir/libtlxcore" "$privdir/libtlxgrm" "$privdir/libvornplatform"; do
    real=$(realpath "$prefix/$name.so.1")
    dynamic=$(readelf -d "$real")
    soname=$(sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p' <<< "$dynamic")
    [ "$soname" = "${name##*/}.so.1" ] || fail "$name.so.1 has SONAME '$soname'"
done

echo "== library folders"
# Only what applications link is in the library folder; the private folder holds our own
# libraries and nothing else (a device name there must never reach a system library).
for f in "$lib"/lib*.so*; do
    [[ ${f##*/} == libtlxcore.so* ]] || fail "${f##*/} is in the library folder"
done
expected=(libvornplatform.so.1 libtlxgrm.so.1 libqbx72drv.so libvorndm32.so)
[ ! -e "$build/bin/libkurvocalc.so" ] || expected+=(libkurvocalc.so)
for f in "${expected[@]}"; do [ -e "$private/$f" ] || fail "$privdir/$f is not installed"; done
for f in "$private"/*; do
    case ${f##*/} in
    libvornplatform.so.1* | libtlxgrm.so.1* | libqbx72drv.so | libvorndm32.so | libkurvocalc.so) ;;
    *) fail "$privdir holds ${f##*/}" ;;
    esac
done

echo "== RUNPATHs"
# The RUNPATH (or RPATH) of an ELF object; nothing for another file.
runpath_of() {
    local dynamic
    dynamic=$(readelf -d "$1" 2> /dev/null) || return 0
    sed -n 's/.*(R\(UN\)\{0,1\}PATH).*\[\(.*\)\]$/\2/p' <<< "$dynamic"
}
# No empty entry (the loader reads it as the working directory) and no relative one.
check_runpath() {
    local object=$1 path entry
    path=$(runpath_of "$object")
    [ -n "$path" ] || return 0
    [[ $path != :* && $path != *: && $path != *::* ]] ||
        fail "$object has an empty RUNPATH entry: '$path'"
    IFS=: read -r -a entries <<< "$path"
    for entry in "${entries[@]}"; do
        [[ $entry == /* || $entry == '$ORIGIN'* ]] ||
            fail "$object has a relative RUNPATH entry: '$path'"
    done
}
for object in "$build"/bin/*; do
    [ -f "$object" ] && check_runpath "$object"
done
installed=("$lib"/lib*.so* "$private"/lib*.so* "${programs[@]/#/$prefix/bin/}")
for object in "${installed[@]}"; do
    [ -e "$object" ] || fail "$object is not installed"
    check_runpath "$object"
    path=$(runpath_of "$object")
    [[ $path != *"$build"* && $path != *"$source"* ]] ||
        fail "$object keeps the build or source folder in its RUNPATH: '$path'"
done

# Every installed object resolves our libraries inside the prefix: Tlxcore in the library
# folder, the rest in the private one.
reallib=$(realpath "$lib") realprivate=$(realpath "$private")
for object in "${installed[@]}"; do
    ldd "$object" > "$work/ldd.txt"
    if grep -q 'not found' "$work/ldd.txt"; then
        cat "$work/ldd.txt"; fail "$object misses a library"
    fi
    while read -r needed path; do
        folder=$reallib
        [[ $needed == libtlxcore.* ]] || folder=$realprivate
        [ "$(dirname "$(realpath "$path")")" = "$folder" ] || fail "$object takes $needed from $path"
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
    ldd "$exe" > "$work/ldd.txt"
    grep -qF "$lib/libtlxcore.so" "$work/ldd.txt" || {
        cat "$work/ldd.txt"; fail "$exe does not use the installed Tlxcore"; }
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

echo "== desktop entries and icons"
# "<width>x<height>" of a PNG file, from its header; nothing for another file.
png_size() {
    local -a b
    b=($(od -An -v -tu1 -N24 "$1"))
    [ ${#b[@]} -eq 24 ] && [ "${b[*]:0:8}" = "137 80 78 71 13 10 26 10" ] || return 0
    echo "$(((b[16] << 24) | (b[17] << 16) | (b[18] << 8) | b[19]))x$(((b[20] << 24) | (b[21] << 16) | (b[22] << 8) | b[23]))"
}
icons=$prefix/$datadir/icons/hicolor
for program in "${programs[@]}"; do
    entry=$prefix/$datadir/applications/$program.desktop
    desktop-file-validate "$entry" || fail "$entry does not validate"
    [ "$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")" = "$program" ] || fail "$entry runs another"
    icon=$(sed -n 's/^Icon=//p' "$entry")
    [ -e "$icons/scalable/apps/$icon.svg" ] || fail "no scalable icon $icon"
    for size in 16 22 24 32 48 64 128 256; do
        png=$icons/${size}x$size/apps/$icon.png
        [ -e "$png" ] || fail "no ${size}x$size icon $icon"
        [ "$(png_size "$png")" = "${size}x$size" ] || fail "$png is not a ${size}x$size PNG"
    done
done

echo "== make install DESTDIR=... PREFIX=/usr"
project_make install PREFIX=/usr DESTDIR="$work/stage" > "$work/stage.log" 2>&1 || {
    cat "$work/stage.log"; fail "make install into a staging folder failed"; }
pc=$work/stage/usr/$libdir/pkgconfig/tlxcore.pc
[ -e "$pc" ] || fail "no $pc"
grep -qx 'prefix=/usr' "$pc" || { cat "$pc"; fail "$pc does not name the prefix /usr"; }
[ -e "$work/stage/usr/$privdir/libvornplatform.so.1" ] || fail "nothing staged in $privdir"
echo "install_test: passed"
