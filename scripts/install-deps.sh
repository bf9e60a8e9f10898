#!/usr/bin/env bash
# Makes sure the machine has what a build needs, for one use:
#
#   install-deps.sh demo    C and C++ compilers, CMake, Ninja: the example alone (make demo)
#   install-deps.sh fuzz    those and clang with its fuzzer and sanitizer runtimes (make fuzz)
#   install-deps.sh build   those of demo and everything the build and its tests use: Qt 6,
#                           QCustomPlot, GoogleTest, Google Benchmark, pkg-config,
#                           desktop-file-validate, the LibreOffice SDK and a Calc (default)
#
# It looks for the tools and libraries themselves, so whatever installed them will do. What is
# missing is installed with apt-get, without prompting, on a Debian-family system; elsewhere
# the script names what is missing and fails. The LibreOffice SDK and Calc are optional (the
# Calc bridge is built where the SDK is found, and the Calc tests skip without Calc): outside
# Debian their absence is only noted, unless VORN_CALC=ON; VORN_CALC=OFF leaves them out.
set -euo pipefail

use=${1:-build}
case $use in demo | fuzz | build) ;; *)
    echo "usage: $0 [demo|fuzz|build]" >&2
    exit 2
    ;;
esac
calc=${VORN_CALC:-AUTO}
readonly cmake_minimum=3.25

have() { command -v "$1" > /dev/null 2>&1; }

# True when version $1 (x.y[.z...]) is at least $2 (x.y).
at_least() {
    local IFS=.
    local -a have=($1) want=($2)
    local major=${have[0]%%[!0-9]*} minor=${have[1]%%[!0-9]*}
    ((${major:-0} > want[0] || (${major:-0} == want[0] && ${minor:-0} >= want[1])))
}

cmake_new_enough() {
    have cmake || return 1
    local text
    text=$(cmake --version 2> /dev/null) || return 1
    text=${text%%$'\n'*}
    at_least "${text##* }" "$cmake_minimum"
}

compilers() { have "${CC:-cc}" && have "${CXX:-c++}"; }
ninja_found() { have ninja || have ninja-build; }
calc_found() { have soffice || have libreoffice || [ -x /usr/lib/libreoffice/program/soffice ]; }

# The LibreOffice SDK as the Calc bridge's build looks for it: cppumaker.
sdk_found() {
    have cppumaker || [ -x /usr/lib/libreoffice/sdk/bin/cppumaker ] ||
        [ -x /opt/libreoffice/sdk/bin/cppumaker ] ||
        { [ -n "${OO_SDK_HOME:-}" ] && [ -x "$OO_SDK_HOME/bin/cppumaker" ]; }
}

# clang builds and links a fuzz target with AddressSanitizer.
clang_fuzzer() {
    have clang && have clang++ || return 1
    local dir ok=1
    dir=$(mktemp -d "${TMPDIR:-/tmp}/vorn-deps.XXXXXX")
    printf '%s\n' '#include <cstddef>' '#include <cstdint>' \
        'extern "C" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) { return 0; }' \
        > "$dir/probe.cpp"
    clang++ -fsanitize=fuzzer,address "$dir/probe.cpp" -o "$dir/probe" > /dev/null 2>&1 || ok=0
    rm -rf "$dir"
    [ $ok -eq 1 ]
}

# The packages CMake looks for, found as the build finds them: one small CMake project that
# writes the names it did not find. Run once, and only when a library is asked about.
probed=0
probe_missing=" "
probe() {
    [ $probed -eq 1 ] && return
    probed=1
    if ! cmake_new_enough || ! compilers; then
        probe_missing=" GTest benchmark Qt6 QCustomPlotQt6 "
        return
    fi
    local dir
    dir=$(mktemp -d "${TMPDIR:-/tmp}/vorn-deps.XXXXXX")
    cat > "$dir/CMakeLists.txt" << 'EOF'
cmake_minimum_required(VERSION 3.25)
project(probe LANGUAGES CXX)
set(missing "")
find_package(GTest QUIET)
if(NOT TARGET GTest::gtest OR NOT TARGET GTest::gmock)
  list(APPEND missing GTest)
endif()
find_package(benchmark QUIET)
if(NOT benchmark_FOUND)
  list(APPEND missing benchmark)
endif()
find_package(Qt6 QUIET COMPONENTS Widgets PrintSupport Test)
if(NOT Qt6_FOUND)
  list(APPEND missing Qt6)
endif()
find_package(QCustomPlotQt6 QUIET)
if(NOT QCustomPlotQt6_FOUND)
  list(APPEND missing QCustomPlotQt6)
endif()
string(REPLACE ";" " " missing "${missing}")
file(WRITE ${CMAKE_BINARY_DIR}/missing.txt " ${missing} ")
EOF
    local generator=()
    if have ninja; then generator=(-G Ninja); fi
    if cmake -S "$dir" -B "$dir/build" "${generator[@]}" > "$dir/log.txt" 2>&1; then
        probe_missing=$(< "$dir/build/missing.txt")
    else
        probe_missing=" GTest benchmark Qt6 QCustomPlotQt6 "
    fi
    rm -rf "$dir"
}
library() {
    probe
    [[ $probe_missing != *" $1 "* ]]
}
gtest_found() { library GTest; }
benchmark_found() { library benchmark; }
qt6_found() { library Qt6; }
qcustomplot_found() { library QCustomPlotQt6; }

# What each use needs: a check, what to call it, and the Debian packages that provide it (an
# entry "a|b" is met by either package and installs the first: a desktop's own Calc serves the
# Calc tests as well as the headless one and is not replaced).
needs=(
    "compilers|C and C++ compilers|build-essential"
    "cmake_new_enough|CMake $cmake_minimum or later|cmake"
    "ninja_found|Ninja|ninja-build"
)
optional=()
if [ "$use" = fuzz ]; then
    needs+=("clang_fuzzer|clang with libFuzzer and the sanitizer runtimes|clang libclang-rt-14-dev")
fi
if [ "$use" = build ]; then
    needs+=(
        "have pkg-config|pkg-config|pkg-config"
        "gtest_found|GoogleTest and GoogleMock|libgtest-dev libgmock-dev"
        "benchmark_found|Google Benchmark|libbenchmark-dev"
        "qt6_found|Qt 6 (Widgets, PrintSupport, Test)|qt6-base-dev"
        "qcustomplot_found|QCustomPlot for Qt 6|libqcustomplot-dev libqcustomplot2.1-qt6"
        "have desktop-file-validate|desktop-file-validate|desktop-file-utils"
    )
    office=(
        "sdk_found|the LibreOffice SDK (cppumaker), for the Calc bridge|libreoffice-dev"
        "calc_found|LibreOffice Calc, for the Calc tests|libreoffice-calc-nogui|libreoffice-calc"
    )
    case $calc in
    ON) needs+=("${office[@]}") ;;
    OFF) ;;
    *) optional+=("${office[@]}") ;;
    esac
fi

debian=0
if have apt-get && have dpkg-query; then debian=1; fi

# True when the Debian package $1 is installed.
installed() {
    local status
    status=$(dpkg-query -W -f='${Status}' "$1" 2> /dev/null) || return 1
    [ "$status" = "install ok installed" ]
}

# True when every package of the list $1 ("a b") is installed.
all_installed() {
    local package
    for package in $1; do installed "$package" || return 1; done
}

missing=() packages=()
# Checks one entry "check|what|choice|choice...", each choice a list of packages; notes what is
# missing and the packages of the first choice that would install it.
check() {
    local check what choices choice package
    IFS='|' read -r check what choices <<< "$1"
    $check && return 0
    missing+=("$what")
    [ $debian -eq 1 ] || return 1
    IFS='|' read -r -a choices <<< "$choices"
    for choice in "${choices[@]}"; do
        # Installed, yet not found: installing again would not help.
        all_installed "$choice" && return 1
    done
    for package in ${choices[0]}; do
        installed "$package" || packages+=("$package")
    done
    return 1
}

for entry in "${needs[@]}"; do check "$entry" || true; done
if [ $debian -eq 1 ]; then
    for entry in "${optional[@]}"; do check "$entry" || true; done
else
    for entry in "${optional[@]}"; do
        IFS='|' read -r test what _ <<< "$entry"
        $test || echo "install-deps: optional, not found: $what"
    done
fi
[ ${#missing[@]} -eq 0 ] && exit 0

if [ $debian -eq 0 ] || [ -n "${VORN_DEPS_INSTALLED:-}" ]; then
    echo "install-deps: the build needs these, which were not found:" >&2
    printf '  - %s\n' "${missing[@]}" >&2
    echo "Install them with the system's package manager (or make them findable: PATH," \
        "CMAKE_PREFIX_PATH), or skip this check with SKIP_DEPS=1." >&2
    exit 1
fi
if [ ${#packages[@]} -eq 0 ]; then
    # Installed as packages, yet not found: apt-get cannot help.
    echo "install-deps: installed but not found: ${missing[*]}" >&2
    exit 1
fi

echo "Installing: ${packages[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
    if ! have sudo; then
        echo "install-deps: run as root: apt-get install ${packages[*]}" >&2
        exit 1
    fi
    sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${packages[@]}"
# Once more, to find what the packages did not bring.
VORN_DEPS_INSTALLED=1 exec "$0" "$use"
