# The version and licence notice of --version, generated once for both programs.
set(VARDEK_COPYRIGHT "Copyright (C) 2026 The vardek developers")
configure_file(${CMAKE_CURRENT_LIST_DIR}/version_text.hpp.in
               ${CMAKE_CURRENT_BINARY_DIR}/generated/version_text.hpp @ONLY)
add_library(vardek_version INTERFACE)
target_include_directories(vardek_version INTERFACE ${CMAKE_CURRENT_BINARY_DIR})
target_link_libraries(vardek PRIVATE vardek_version)
target_link_libraries(vardek-sim PRIVATE vardek_version)
