# Every dependency comes from Debian's packages (see tools/install-deps).
find_package(PkgConfig REQUIRED)
pkg_check_modules(TINYXML REQUIRED IMPORTED_TARGET tinyxml)
pkg_check_modules(CRYPTOPP REQUIRED IMPORTED_TARGET libcrypto++)
pkg_check_modules(ENET REQUIRED IMPORTED_TARGET libenet)
# Frames drawn in software: cairo with FreeType text (the font comes from
# fonts-dejavu-core), and the pictures written as PNG.
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo cairo-ft freetype2)
# The loopback tests of the HTTP client run a real server.
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
find_package(Boost REQUIRED)
find_package(CURL REQUIRED)
find_package(Threads REQUIRED)
find_package(GTest REQUIRED)
if(VELMORA_BENCH)
  find_package(benchmark REQUIRED)
endif()
# The JNI bridge builds against the JDK's jni.h; the Java test program is
# compiled with the JDK's javac.
if(NOT DEFINED ENV{JAVA_HOME} AND EXISTS /usr/lib/jvm/java-17-openjdk-amd64)
  set(JAVA_HOME /usr/lib/jvm/java-17-openjdk-amd64)
endif()
find_package(JNI REQUIRED COMPONENTS JVM)
find_package(Java 17 REQUIRED COMPONENTS Development Runtime)
