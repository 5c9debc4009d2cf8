# Sourced by the scripts: installs the Debian packages a step needs.
# ensure_packages PKG... installs those that are missing (apt-get as root,
# otherwise through sudo), and is quick when everything is there.

ensure_packages() {
    local missing=() p
    for p in "$@"; do
        if ! dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q '^install ok installed$'; then
            missing+=("$p")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        if command -v sudo >/dev/null 2>&1; then
            sudo=(sudo)
        else
            echo "error: these Debian packages are missing and I am not root and have no sudo: ${missing[*]}" >&2
            return 1
        fi
    fi
    echo "Installing: ${missing[*]}" >&2
    export DEBIAN_FRONTEND=noninteractive
    # Wait for another package manager run to finish rather than failing on its lock.
    local apt=(apt-get -o DPkg::Lock::Timeout=600)
    if ! "${sudo[@]}" "${apt[@]}" install -y -q "${missing[@]}" >/tmp/ringvaka-apt.$$.log 2>&1; then
        # The package lists may be stale or absent on a fresh machine.
        "${sudo[@]}" "${apt[@]}" update -q >>/tmp/ringvaka-apt.$$.log 2>&1 || true
        if ! "${sudo[@]}" "${apt[@]}" install -y -q "${missing[@]}" >>/tmp/ringvaka-apt.$$.log 2>&1; then
            echo "error: could not install: ${missing[*]}" >&2
            tail -n 20 /tmp/ringvaka-apt.$$.log >&2
            return 1
        fi
    fi
    rm -f /tmp/ringvaka-apt.$$.log
}

# Packages to build and run the Linux program.
RINGVAKA_RUN_PACKAGES=(
    build-essential cmake pkg-config
    qt6-base-dev qt6-translations-l10n libgl-dev
    libfontconfig-dev  # the program starts fontconfig on a thread of its own
    libpulse0 libpulse-dev libsndfile1 libsndfile1-dev  # the sound: PulseAudio's client library, libsndfile to decode
    xdg-utils  # xdg-open, which opens a document with the desktop's program for it
    librsvg2-bin imagemagick
    fonts-wine fonts-liberation2
)

# What the run command needs on a machine without a display: a virtual one,
# a tray host, a session bus, and the tools that find and photograph the window.
RINGVAKA_HEADLESS_PACKAGES=(
    xvfb trayer dbus dbus-x11 x11-utils xdotool procps imagemagick util-linux
)

# Everything the test command needs on top of that.
RINGVAKA_TEST_PACKAGES=(
    "${RINGVAKA_RUN_PACKAGES[@]}"
    "${RINGVAKA_HEADLESS_PACKAGES[@]}"
    libgtest-dev libgmock-dev
    libbenchmark-dev libx11-dev libpulse-dev  # the benchmarks, built with the tests
    clang libclang-rt-14-dev
    pulseaudio pulseaudio-utils sox
    pipewire pipewire-pulse wireplumber  # the sound tests' second server: PipeWire's PulseAudio service
    lame  # MP3 inside a WAV file, for the sound tests
    at-spi2-core python3-pyatspi
    xfce4-panel xfconf
    x11-xserver-utils  # xrdb, which gives the density tests a screen's Xft.dpi
    g++-mingw-w64-x86-64-posix mingw-w64-tools wine wine64
    dpkg-dev file lintian desktop-file-utils appstream util-linux nsis unzip
    # Native Wayland sessions: the compositors started headless, Qt's
    # Wayland platform, screenshots, a virtual keyboard, and what the
    # virtual pointer client is built with.
    sway weston mutter xwayland qt6-wayland grim wtype jq libwayland-dev
)
