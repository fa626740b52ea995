# Included for every test program under tests/engine/media/.
target_link_libraries(${_target} PRIVATE tl_engine_media tl_engine_audio tl_engine_http)
