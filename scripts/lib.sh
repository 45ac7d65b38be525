# shellcheck shell=bash
# Helpers the scripts share; each sources this file: . "$(dirname "$0")/lib.sh"

# Installs Debian packages with apt-get (through sudo when not root), quietly.
apt_install() {
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "$@"
}

# Installs those of the named Debian packages that are not installed yet.
install_missing() {
    local p missing=()
    for p in "$@"; do
        dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] || apt_install "${missing[@]}"
}

# Builds the engine of the tests' release build, build/test/tarnwick, when it is not there yet.
build_test_engine_if_missing() {
    local root
    root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
    [ -x "$root/build/test/tarnwick" ] && return 0
    "$root/scripts/setup" test
    cmake -S "$root" -B "$root/build/test" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$root/build/test" --target tarnwick >/dev/null
}
