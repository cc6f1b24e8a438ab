# Third-party libraries of the Windows cross build, as the same deps:: targets the Linux build defines.
#
# Boost headers come from the host's Debian package through a private folder that holds only a `boost` link, so
# the cross compiler never sees the host's /usr/include. Boost.Regex, Boost.Iostreams and the protobuf lite
# runtime are compiled from Debian's source packages (apt-get source; scripts/setup adds the deb-src entry).
# Everything lands in one cache folder under build/, shared by every build folder of the checkout and guarded
# by a lock, so a second configure, of this or another build folder, reuses it. protoc is the host's.

set(KESTRUNE_WINDOWS_DEPS_CACHE "${CMAKE_SOURCE_DIR}/build/.cache/windows-deps"
    CACHE PATH "Downloaded sources and compiled libraries of the Windows cross build")
set(_cache "${KESTRUNE_WINDOWS_DEPS_CACHE}")
set(_triplet_dir "${_cache}/${KESTRUNE_MINGW_TRIPLET}")
set(_jobs 4)

if(NOT KESTRUNE_MINGW_TRIPLET)
  message(FATAL_ERROR "The Windows build needs the toolchain file cmake/mingw-i686.cmake or mingw-x86_64.cmake")
endif()

# Runs one step of the dependency build quietly; its output is shown only when it fails.
function(_kestrune_deps_run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "Windows dependencies: ${what} failed (${rc}):\n${out}")
  endif()
endfunction()

file(MAKE_DIRECTORY "${_cache}")
file(LOCK "${_cache}/.lock" GUARD FILE TIMEOUT 1800)

set(_boost_include "${_cache}/boost-include")
if(NOT EXISTS "${_boost_include}/boost")
  file(MAKE_DIRECTORY "${_boost_include}")
  file(CREATE_LINK /usr/include/boost "${_boost_include}/boost" SYMBOLIC)
endif()

# Debian's source packages, fetched and unpacked once: only the library sources of Boost that are compiled,
# and the protobuf tree.
set(_sources "${_cache}/sources")
if(NOT EXISTS "${_sources}/done")
  message(STATUS "Windows dependencies: fetching Debian's boost1.74 and protobuf sources")
  file(REMOVE_RECURSE "${_sources}")
  file(MAKE_DIRECTORY "${_sources}/download")
  _kestrune_deps_run("apt-get source (run scripts/setup for the deb-src entry)"
    apt-get source --download-only boost1.74 protobuf WORKING_DIRECTORY "${_sources}/download")
  file(GLOB _boost_tar "${_sources}/download/boost1.74_*.orig.tar.xz")
  file(GLOB _protobuf_tar "${_sources}/download/protobuf_*.orig.tar.gz")
  if(NOT _boost_tar OR NOT _protobuf_tar)
    message(FATAL_ERROR "Windows dependencies: apt-get source gave no boost1.74 or protobuf tarball")
  endif()
  file(MAKE_DIRECTORY "${_sources}/boost" "${_sources}/protobuf")
  _kestrune_deps_run("unpacking boost" tar -xJf "${_boost_tar}" -C "${_sources}/boost" --strip-components=1
    --wildcards "*/libs/regex/src/*" "*/libs/iostreams/src/*")
  _kestrune_deps_run("unpacking protobuf" tar -xzf "${_protobuf_tar}" -C "${_sources}/protobuf" --strip-components=1)
  file(REMOVE_RECURSE "${_sources}/download")
  file(TOUCH "${_sources}/done")
endif()

# The libraries, compiled once per target triplet with this build's toolchain file.
set(_common_args -G Ninja -DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE} -DCMAKE_BUILD_TYPE=Release)
if(NOT EXISTS "${_triplet_dir}/done")
  message(STATUS "Windows dependencies: compiling Boost.Regex, Boost.Iostreams and protobuf lite for ${KESTRUNE_MINGW_TRIPLET}")
  file(REMOVE_RECURSE "${_triplet_dir}")

  _kestrune_deps_run("configuring the Boost libraries" ${CMAKE_COMMAND} ${_common_args}
    -S "${CMAKE_CURRENT_LIST_DIR}/windows-boost" -B "${_triplet_dir}/boost-build"
    -DBOOST_SOURCE_DIR=${_sources}/boost -DBOOST_INCLUDE_DIR=${_boost_include}
    -DCMAKE_INSTALL_PREFIX=${_triplet_dir})
  _kestrune_deps_run("compiling the Boost libraries" ${CMAKE_COMMAND} --build "${_triplet_dir}/boost-build" -j ${_jobs})
  _kestrune_deps_run("installing the Boost libraries" ${CMAKE_COMMAND} --install "${_triplet_dir}/boost-build")

  _kestrune_deps_run("configuring protobuf" ${CMAKE_COMMAND} ${_common_args}
    -S "${_sources}/protobuf" -B "${_triplet_dir}/protobuf-build"
    -Dprotobuf_BUILD_TESTS=OFF -Dprotobuf_BUILD_PROTOC_BINARIES=OFF -Dprotobuf_WITH_ZLIB=OFF
    -Dprotobuf_BUILD_SHARED_LIBS=OFF -Dprotobuf_BUILD_LIBPROTOC=OFF)
  _kestrune_deps_run("compiling protobuf lite" ${CMAKE_COMMAND} --build "${_triplet_dir}/protobuf-build"
    --target libprotobuf-lite -j ${_jobs})
  file(COPY "${_triplet_dir}/protobuf-build/libprotobuf-lite.a" DESTINATION "${_triplet_dir}/lib")

  file(REMOVE_RECURSE "${_triplet_dir}/boost-build" "${_triplet_dir}/protobuf-build")
  file(TOUCH "${_triplet_dir}/done")
endif()

file(LOCK "${_cache}/.lock" RELEASE)

add_library(deps_boost INTERFACE)
target_include_directories(deps_boost SYSTEM INTERFACE "${_boost_include}")
target_compile_definitions(deps_boost INTERFACE BOOST_BIND_GLOBAL_PLACEHOLDERS BOOST_DLL_USE_STD_FS BOOST_ALL_NO_LIB)
# The UUID random generator draws from the system's random-number provider.
target_link_libraries(deps_boost INTERFACE bcrypt)
add_library(deps::boost ALIAS deps_boost)

add_library(deps_boost_regex INTERFACE)
target_link_libraries(deps_boost_regex INTERFACE deps_boost "${_triplet_dir}/lib/libboost_regex.a")
add_library(deps::boost_regex ALIAS deps_boost_regex)

add_library(deps_boost_iostreams INTERFACE)
target_link_libraries(deps_boost_iostreams INTERFACE deps_boost "${_triplet_dir}/lib/libboost_iostreams.a")
add_library(deps::boost_iostreams ALIAS deps_boost_iostreams)

add_library(deps_boost_dll INTERFACE)
target_link_libraries(deps_boost_dll INTERFACE deps_boost)
add_library(deps::boost_dll ALIAS deps_boost_dll)

# FindProtobuf over the compiled runtime and the host's protoc, so that protobuf::libprotobuf-lite,
# protobuf::protoc and protobuf_generate are the same as on Linux. Only the lite runtime exists here; the
# full-library variable names it as well, because FindProtobuf insists on one.
set(Protobuf_INCLUDE_DIR "${_sources}/protobuf/src" CACHE PATH "" FORCE)
set(Protobuf_LITE_LIBRARY "${_triplet_dir}/lib/libprotobuf-lite.a" CACHE FILEPATH "" FORCE)
set(Protobuf_LIBRARY "${Protobuf_LITE_LIBRARY}" CACHE FILEPATH "" FORCE)
set(Protobuf_PROTOC_EXECUTABLE /usr/bin/protoc CACHE FILEPATH "" FORCE)
find_package(Protobuf REQUIRED)

add_library(deps_protobuf_lite INTERFACE)
target_link_libraries(deps_protobuf_lite INTERFACE protobuf::libprotobuf-lite Threads::Threads)
add_library(deps::protobuf_lite ALIAS deps_protobuf_lite)

unset(_cache)
unset(_triplet_dir)
unset(_jobs)
unset(_boost_include)
unset(_sources)
unset(_common_args)
