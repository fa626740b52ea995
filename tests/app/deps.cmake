# Application-entry tests that need the host's answers run against the embedded Java VM of the
# host bridge tests.
if(_name MATCHES "_jvm_test$")
  include(${CMAKE_CURRENT_SOURCE_DIR}/engine/jni_test_jvm.cmake)
endif()
# The layout-fit test can draw each screen it judges (TL_LAYOUT_FIT_PICTURES names the folder).
if(_name STREQUAL "layout_fit_test")
  target_link_libraries(${_target} PRIVATE tl_engine_render)
endif()
