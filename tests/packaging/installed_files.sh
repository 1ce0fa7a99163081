# What an install puts in place, for the install and package tests; source it from bash.
#
#   installed_files APP_ID [debian]   prints the files, one a line, sorted, under the prefix /usr;
#                                     with "debian", also the copyright and changelog that only
#                                     the package holds
installed_files() {
    local app_id=$1
    {
        printf '%s\n' \
            usr/bin/chromoring \
            usr/lib/chromoring/modules/chromoring-atk.so \
            usr/share/applications/chromoring.desktop \
            usr/share/icons/hicolor/16x16/apps/chromoring.png \
            usr/share/icons/hicolor/32x32/apps/chromoring.png \
            usr/share/icons/hicolor/48x48/apps/chromoring.png \
            "usr/share/metainfo/$app_id.metainfo.xml" \
            usr/share/man/man1/chromoring.1.gz
        if [ "${2:-}" = debian ]; then
            printf '%s\n' usr/share/doc/chromoring/copyright usr/share/doc/chromoring/changelog.gz
        fi
    } | sort
}

# The files under ROOT, one a line, sorted, as installed_files prints them: files_under ROOT
files_under() {
    (cd "$1" && find . \( -type f -o -type l \) | sed 's|^\./||' | sort)
}
