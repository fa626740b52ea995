# Included for every test program under tests/engine/media/.
target_link_libraries(${_target} PRIVATE tl_engine_media tl_engine_audio tl_engine_http)
# stb's writer (libstb-dev) makes JPEG and grey PNG samples in the picture tests.
find_path(TL_STB_INCLUDE_DIR stb/stb_image_write.h REQUIRED)
if(NOT TL_STB_INCLUDE_DIR STREQUAL "/usr/include")
  target_include_directories(${_target} SYSTEM PRIVATE ${TL_STB_INCLUDE_DIR})
endif()
