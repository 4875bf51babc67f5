# The version of the host's headers, which the cross build uses unchanged.
include(/usr/share/cmake/nlohmann_json/nlohmann_jsonConfigVersion.cmake)
