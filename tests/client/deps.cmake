# Client tests that need the host's answers (ads, internet, remote switches, audio focus) run
# against the embedded Java VM of the host bridge tests.
if(_name MATCHES "_jvm_test$")
  include(${CMAKE_CURRENT_SOURCE_DIR}/engine/jni_test_jvm.cmake)
endif()
# The screenshot tests draw the screens with the headless renderer.
if(_name MATCHES "screenshot")
  target_link_libraries(${_target} PRIVATE tl_engine_render)
endif()
# The shipped sounds are decoded by SDL2_mixer itself, through the engine's mixer.
if(_name STREQUAL "shipped_sounds_test")
  find_package(SDL2 REQUIRED CONFIG)
  find_package(SDL2_mixer REQUIRED CONFIG)
  target_link_libraries(${_target} PRIVATE tl_engine_audio SDL2::SDL2 SDL2_mixer::SDL2_mixer)
endif()
