# Every outside library, found once: through its pkg-config file where it ships one (as an
# imported target, PkgConfig::NAME), else through CMake's own module. Targets link these names and
# nothing else, so a library is found the same way everywhere.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

# The libraries and the app.
pkg_check_modules(PLIST REQUIRED IMPORTED_TARGET libplist-2.0)
find_package(nlohmann_json REQUIRED)
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo)
pkg_check_modules(PANGOCAIRO REQUIRED IMPORTED_TARGET pangocairo)
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(JPEG REQUIRED IMPORTED_TARGET libjpeg)
# giflib ships no pkg-config file on Debian; CMake's module makes GIF::GIF.
find_package(GIF REQUIRED)
pkg_check_modules(GTK4 REQUIRED IMPORTED_TARGET gtk4)
# GL's renderer string, for the choice of GTK's renderer; cairo's xlib backend, for the memory of
# the window's paints on X11.
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(CAIRO_XLIB REQUIRED IMPORTED_TARGET cairo-xlib)
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
pkg_check_modules(OPUSENC REQUIRED IMPORTED_TARGET libopusenc)

if(STICKERS_TESTS OR STICKERS_FUZZ)
    find_package(ZLIB REQUIRED) # the fuzzers' PNG target puts chunk checksums right
endif()

if(STICKERS_TESTS)
    find_package(GTest REQUIRED)
    pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
    pkg_check_modules(GLIB REQUIRED IMPORTED_TARGET glib-2.0)
    # The display tests drive the app through X11's test and record extensions.
    pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
    pkg_check_modules(XTST REQUIRED IMPORTED_TARGET xtst)
    # The voice tests decode what the encoder wrote.
    pkg_check_modules(OPUSFILE REQUIRED IMPORTED_TARGET opusfile)
    pkg_check_modules(OGG REQUIRED IMPORTED_TARGET ogg)
    pkg_check_modules(OPUS REQUIRED IMPORTED_TARGET opus)
endif()

if(STICKERS_BENCH)
    find_package(benchmark REQUIRED)
endif()
