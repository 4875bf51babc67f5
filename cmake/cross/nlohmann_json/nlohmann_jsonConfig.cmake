# The host's header-only nlohmann/json for the cross build, seen through a folder that
# holds nothing but it, so that the host's C library headers stay out of the include path.
if(NOT TARGET nlohmann_json::nlohmann_json)
  set(_mirvane_json_root "${CMAKE_BINARY_DIR}/host-json-include")
  file(MAKE_DIRECTORY "${_mirvane_json_root}")
  if(NOT EXISTS "${_mirvane_json_root}/nlohmann")
    file(CREATE_LINK /usr/include/nlohmann "${_mirvane_json_root}/nlohmann" SYMBOLIC)
  endif()
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${_mirvane_json_root}")
endif()
set(nlohmann_json_FOUND TRUE)
