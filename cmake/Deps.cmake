# Third-party libraries, all from Debian packages (scripts/setup-deps installs them).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

find_package(SDL2 REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)
find_package(SDL2_image REQUIRED CONFIG)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
find_package(kissfft CONFIG REQUIRED COMPONENTS SHARED float)
# The tutorial clips: WebM (VP8/VP9) decoding and, at build time, their encoding.
pkg_check_modules(FFMPEG REQUIRED IMPORTED_TARGET libavformat libavcodec libswscale libavutil)

if(QS_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(QS_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
