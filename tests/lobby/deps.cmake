# The lobby's tests talk to the real offline server with the match engine installed.
target_link_libraries(${_target} PRIVATE tl_match)
# Lobby tests that need the host's answers (internet, ads, remote switches, installed packages,
# audio focus) run against the embedded Java VM of the host bridge tests.
if(_name MATCHES "_jvm_test$")
  include(${CMAKE_CURRENT_SOURCE_DIR}/engine/jni_test_jvm.cmake)
endif()
# The screenshots of the boards draw them with the headless renderer.
if(_name MATCHES "_screenshot_test$")
  target_link_libraries(${_target} PRIVATE tl_engine_render)
endif()
