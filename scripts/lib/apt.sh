# Debian packages installed when missing; source it from a bash script.
#
#   install_missing PACKAGE...   installs those of the packages that are not installed, from
#                                Debian's archive (as root, or through sudo); the package lists
#                                are refreshed only when something is missing
#   missing_packages PACKAGE...  prints those that are not installed, one a line

missing_packages() {
    local p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || echo "$p"
    done
}

install_missing() {
    local missing sudo=""
    mapfile -t missing < <(missing_packages "$@")
    [ ${#missing[@]} -gt 0 ] || return 0
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    echo "$(basename "$0"): installing ${missing[*]}" >&2
    $sudo apt-get update -qq &&
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
