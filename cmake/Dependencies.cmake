# The system libraries we call. scripts/packages.txt names the packages that hold them.

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(ZLIB REQUIRED)
find_package(JPEG REQUIRED)
find_package(Freetype REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(XInput REQUIRED IMPORTED_TARGET x11 xi)
pkg_check_modules(Curl REQUIRED IMPORTED_TARGET libcurl)
pkg_check_modules(VorbisFile REQUIRED IMPORTED_TARGET vorbisfile)

# AGG ships as archives only, and the game is a shared library, so it takes the PIC one.
pkg_check_modules(AGG REQUIRED libagg)
find_library(AGG_PIC_ARCHIVE agg_pic HINTS ${AGG_LIBRARY_DIRS} REQUIRED)
add_library(AGG::AGG STATIC IMPORTED)
set_target_properties(AGG::AGG PROPERTIES
    IMPORTED_LOCATION "${AGG_PIC_ARCHIVE}"
    INTERFACE_INCLUDE_DIRECTORIES "${AGG_INCLUDE_DIRS}")
