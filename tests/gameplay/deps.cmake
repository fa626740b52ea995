# Gameplay tests that need the host's answers (ads, internet, remote switches) run against the
# embedded Java VM of the host bridge tests.
if(_name MATCHES "_jvm_test$")
  include(${CMAKE_CURRENT_SOURCE_DIR}/engine/jni_test_jvm.cmake)
endif()
# The screenshot tests draw the screens with the renderer.
if(_name MATCHES "screenshot_test$")
  target_link_libraries(${_target} PRIVATE tl_engine_render)
endif()
