# The Debian packages that building, testing and running the project need.

packages=(
    ccache clang-19 clang-format-19 clang-tidy-19 cmake dpkg-dev g++-mingw-w64-x86-64-posix libz-mingw-w64-dev lld-19
    llvm-19 mingw-w64-tools nasm ninja-build xz-utils bzip2
    fonts-liberation fonts-wine wine wine64 xvfb
    # The outside judges of the tests.
    ghostscript imagemagick libtiff-tools openssl python3 python3-olefile tzdata
)

install_packages() {
    local missing=() as_root=() log=$cache/packages.log
    command -v dpkg-query >/dev/null || fail "these scripts need Debian 12"
    mapfile -t missing < <(comm -23 <(printf '%s\n' "${packages[@]}" | sort) \
        <(dpkg-query -W -f '${db:Status-Status} ${Package}\n' | sed -n 's/^installed //p' | sort))
    ((${#missing[@]})) || return 0

    if ((EUID != 0)); then
        command -v sudo >/dev/null || fail "install these packages as root, then run this again: ${missing[*]}"
        as_root=(sudo)
    fi
    say "Installing ${missing[*]}"
    # A source that cannot be reached fails the update, but matters only if the installation needs it.
    "${as_root[@]}" apt-get update >"$log" 2>&1 || true
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}" \
        >>"$log" 2>&1 || fail "the packages could not be installed; see $log"
}
