# The cross build takes CLI11 and nlohmann/json, both header-only, from the build machine's
# Debian packages. Only their own folders go on the include path, through links in the build
# folder: /usr/include itself holds glibc's headers, which would shadow MinGW's.
set(FLUSHCFG_HOST_HEADERS "${CMAKE_BINARY_DIR}/host-headers")
file(MAKE_DIRECTORY "${FLUSHCFG_HOST_HEADERS}")
foreach(folder CLI nlohmann)
  if(NOT EXISTS "/usr/include/${folder}")
    message(FATAL_ERROR "/usr/include/${folder} is missing: install libcli11-dev and nlohmann-json3-dev")
  endif()
  file(CREATE_LINK "/usr/include/${folder}" "${FLUSHCFG_HOST_HEADERS}/${folder}" SYMBOLIC)
endforeach()
foreach(library CLI11::CLI11 nlohmann_json::nlohmann_json)
  add_library(${library} INTERFACE IMPORTED)
  set_target_properties(${library} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${FLUSHCFG_HOST_HEADERS}")
endforeach()
