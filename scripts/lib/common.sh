# Shared by the project's scripts: where things are, and installing what is
# missing from Debian's packages.

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
BUILD_DIR="${CORVALE_BUILD_DIR:-$ROOT/build}"
JOBS="$(nproc)"

# What building the program needs.
BUILD_PACKAGES=(cmake g++ make pkg-config qt6-base-dev libopenal-dev libpulse-dev libx11-dev libfontconfig-dev)
# What the headless demo needs besides: a private X server and sound server,
# input events, recording and screenshots.
DEMO_PACKAGES=(xvfb xauth pulseaudio pulseaudio-utils xdotool x11-apps x11-xserver-utils imagemagick x11-utils)
# The test framework, which only the tests (and the fuzz targets' replays)
# are built with.
TEST_FRAMEWORK_PACKAGES=(libgtest-dev libgmock-dev)
# PipeWire with its PulseAudio server and session manager (on a private
# session bus), for the tests that play to it.
PIPEWIRE_PACKAGES=(pipewire pipewire-pulse wireplumber dbus-daemon)
# What making the Debian package needs (cpack's dependency list comes from
# dpkg-shlibdeps), and lintian, which judges it.
PACKAGING_PACKAGES=(dpkg-dev lintian)
# What the tests need besides building: the framework, the demo's servers,
# PipeWire, a window manager, the desktop's own tools that judge the
# registration and the installed files, an SVG renderer for the scalable
# icons, the packaging tools, strace to hold a start at a chosen call,
# clang-format for the style check, clang for the fuzzing run, the
# accessibility bus and its Python client, qt6ct for a dark palette, and
# XFixes to see the cursor.
TEST_PACKAGES=("${TEST_FRAMEWORK_PACKAGES[@]}" "${DEMO_PACKAGES[@]}" "${PIPEWIRE_PACKAGES[@]}" openbox
               xdg-utils libglib2.0-bin desktop-file-utils appstream librsvg2-bin "${PACKAGING_PACKAGES[@]}"
               strace clang-format clang libclang-rt-14-dev at-spi2-core python3-pyatspi qt6ct libxfixes-dev)

missing_packages() {
    local pkg
    for pkg in "$@"; do
        dpkg-query -W -f='${Status}\n' "$pkg" 2>/dev/null | grep -q '^install ok installed$' || echo "$pkg"
    done
}

# Installs whatever of the named packages is missing: as root with apt-get,
# otherwise prints the command to run and stops.
ensure_packages() {
    local missing
    mapfile -t missing < <(missing_packages "$@")
    [ "${#missing[@]}" -eq 0 ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "Missing packages. Install them with:" >&2
        echo "  sudo apt-get install ${missing[*]}" >&2
        exit 1
    fi
    echo "Installing ${missing[*]} ..."
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# Configures the given build folder (Release); extra arguments go to cmake.
configure_tree() {
    local dir="$1"; shift
    cmake -S "$ROOT" -B "$dir" -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
}

# Configures and builds everything in the given build folder; extra
# arguments go to cmake.
build_tree() {
    configure_tree "$@"
    cmake --build "$1" --parallel "$JOBS"
}
