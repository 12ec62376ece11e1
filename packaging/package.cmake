# `cpack -G DEB` in the build folder: one package "plimora" installing under /usr, its library
# dependencies computed by dpkg-shlibdeps (package dpkg-dev).
set(CPACK_PACKAGE_NAME plimora)
set(CPACK_PACKAGE_VENDOR "Plimora maintainers")
set(CPACK_PACKAGE_CONTACT "Plimora maintainers <maintainers@users.noreply.c-seed-92e86ada.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "workbench for the Numbers 3 lottery")
set(CPACK_PACKAGE_DESCRIPTION
    "Plimora generates, reduces, judges and prints purchase patterns for the\n\
Japanese three-digit lottery Numbers 3, keeps and analyses the draw history,\n\
and replays its predictions over past draws against chance. The package holds\n\
the Qt desktop application, the command-line program plimora-cli, the shipped\n\
draw history and a systemd user timer for a daily update.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# A packaging revision makes it a non-native package, whose changelog is changelog.Debian.gz.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Fonts for the Japanese texts and the mark sheets; qt6-translations-l10n gives Qt's own buttons
# their Japanese texts. Neither is a library dpkg-shlibdeps would find.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk, qt6-translations-l10n, libnotify-bin")
include(CPack)
