# Shared by the project's scripts: where things are, and installing what is
# missing from Debian's packages.

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
BUILD_DIR="${CORVALE_BUILD_DIR:-$ROOT/build}"
JOBS="$(nproc)"

# What building needs.
BUILD_PACKAGES=(cmake g++ make pkg-config qt6-base-dev libopenal-dev libx11-dev libfontconfig-dev libgtest-dev libgmock-dev)
# What the tests need besides: a real X server and sound server, input
# events, recording and screenshots, and the desktop's own tools that judge
# the registration and the installed files.
TEST_PACKAGES=(xvfb xauth pulseaudio pulseaudio-utils xdotool x11-apps x11-xserver-utils imagemagick
               x11-utils clang libclang-rt-14-dev xdg-utils libglib2.0-bin desktop-file-utils appstream)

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

# Configures and builds the given build folder; extra arguments go to cmake.
build_tree() {
    local dir="$1"; shift
    cmake -S "$ROOT" -B "$dir" -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
    cmake --build "$dir" --parallel "$JOBS"
}
