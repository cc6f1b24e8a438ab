# Third-party libraries as interface targets under deps::, the same names on both platforms.
find_package(Threads REQUIRED)

if(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/windows_deps.cmake)
else()
  find_package(Boost 1.74 REQUIRED COMPONENTS regex iostreams filesystem system)
  find_package(Protobuf REQUIRED)

  add_library(deps_boost INTERFACE)
  target_link_libraries(deps_boost INTERFACE Boost::headers)
  target_compile_definitions(deps_boost INTERFACE BOOST_BIND_GLOBAL_PLACEHOLDERS BOOST_DLL_USE_STD_FS)
  add_library(deps::boost ALIAS deps_boost)

  add_library(deps_boost_regex INTERFACE)
  target_link_libraries(deps_boost_regex INTERFACE Boost::regex)
  add_library(deps::boost_regex ALIAS deps_boost_regex)

  add_library(deps_boost_iostreams INTERFACE)
  target_link_libraries(deps_boost_iostreams INTERFACE Boost::iostreams)
  add_library(deps::boost_iostreams ALIAS deps_boost_iostreams)

  add_library(deps_boost_dll INTERFACE)
  target_link_libraries(deps_boost_dll INTERFACE deps_boost ${CMAKE_DL_LIBS})
  add_library(deps::boost_dll ALIAS deps_boost_dll)

  add_library(deps_protobuf_lite INTERFACE)
  target_link_libraries(deps_protobuf_lite INTERFACE protobuf::libprotobuf-lite)
  add_library(deps::protobuf_lite ALIAS deps_protobuf_lite)

  find_package(GTest REQUIRED)
  find_package(benchmark QUIET)
endif()
